#include "platform/capture/workers.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <thread>

#ifndef _WIN32
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#endif

// Each worker's counts, in memory the processes share.
struct Workers::Shared {
    std::atomic<long> next_piece;
    std::atomic<long> drawn[kMaxJobs];
};

#ifdef _WIN32

bool WorkersAvailable() { return false; }
int DefaultJobs() { return 1; }
int Workers::Fork(int, bool& ok) {
    ok = false;
    return -1;
}
long Workers::Claim() { return 0; }
void Workers::Report(int, long) {}
long Workers::Drawn() const { return 0; }
bool Workers::Ended(std::string&) { return true; }
void Workers::Stop() {}

#else

bool WorkersAvailable() { return true; }

int DefaultJobs() {
    // The cores this process may run on (taskset), not all the machine's.
    int cores = (int)std::thread::hardware_concurrency();
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
#endif
    // Measured: each worker keeps about two cores busy, drawing and encoding; on two cores one
    // process drawing beside its encoder is as fast as workers get, in half their memory.
    return std::clamp(cores / 2, 1, 8);
}

int Workers::Fork(int jobs, bool& ok) {
    ok = true;
    jobs_ = std::clamp(jobs, 1, kMaxJobs);
    void* mem = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mem == MAP_FAILED) {
        ok = false;
        return -1;
    }
    shared_ = new (mem) Shared;
    shared_->next_piece = 0;
    for (int i = 0; i < kMaxJobs; ++i) {
        shared_->drawn[i] = 0;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t parent = getpid();
    for (int i = 0; i < jobs_; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
#ifdef __linux__
            // A capture killed outright takes its workers with it.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
            if (getppid() != parent) _exit(1);
            // llvmpipe rasterises on a thread a core, which meet for every frame: beside other
            // workers two of them draw an 800 x 600 frame faster than all (when the user has
            // not chosen).
            setenv("LP_NUM_THREADS", "2", 0);
            running_ = 0;
            return i;
        }
        if (pid < 0) {
            ok = false;
            Stop();
            return -1;
        }
        pids_[i] = pid;
        ++running_;
    }
    return -1;
}

long Workers::Claim() { return shared_->next_piece.fetch_add(1); }

void Workers::Report(int index, long drawn) { shared_->drawn[index].store(drawn, std::memory_order_relaxed); }

long Workers::Drawn() const {
    long sum = 0;
    for (int i = 0; shared_ && i < jobs_; ++i) sum += shared_->drawn[i].load(std::memory_order_relaxed);
    return sum;
}

bool Workers::Ended(std::string& failure) {
    for (int i = 0; i < jobs_; ++i) {
        if (pids_[i] <= 0) continue;
        int status = 0;
        if (waitpid(pids_[i], &status, WNOHANG) != pids_[i]) continue;
        pids_[i] = 0;
        --running_;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) continue;
        char what[96];
        if (WIFSIGNALED(status))
            std::snprintf(what, sizeof what, "worker %d of %d was ended by signal %d", i + 1, jobs_, WTERMSIG(status));
        else
            std::snprintf(what, sizeof what, "worker %d of %d failed (status %d)", i + 1, jobs_, WEXITSTATUS(status));
        if (failure.empty()) failure = what;
    }
    return running_ == 0 && failure.empty();
}

void Workers::Stop() {
    for (int i = 0; i < jobs_; ++i)
        if (pids_[i] > 0) kill(pids_[i], SIGTERM);
    for (int i = 0; i < jobs_; ++i) {
        if (pids_[i] <= 0) continue;
        int status = 0;
        while (waitpid(pids_[i], &status, 0) < 0 && errno == EINTR) {
        }
        pids_[i] = 0;
    }
    running_ = 0;
}

#endif
