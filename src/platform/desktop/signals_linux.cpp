// SIGTERM, SIGINT and SIGHUP end the program wherever it is. The three are blocked in every
// thread and taken by one watcher thread; the main thread ends the program at its next frame (or
// as the question box returns) with the audio closed. A main thread that cannot get there, stuck
// in a call to a frozen X server, does not keep the process alive: the watcher ends it.
#include <SDL.h>
#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/desktop/signals.h"
#include "platform/system.h"

namespace {

constexpr int kGraceMs = 2000;   // closing the audio streams takes up to about a second
constexpr int kKillEveryMs = 50;

std::atomic<int> pending{0};
std::atomic<bool> asking{false};

sigset_t Ended() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

// SDL shows its X11 question box from a forked child and waits for it. The child has the
// signals blocked too, so it is ended here, and the wait returns.
void EndChildren() {
    DIR* proc = opendir("/proc");
    if (!proc) return;
    const pid_t self = getpid();
    while (dirent* d = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(d->d_name, &end, 10);
        if (pid <= 0 || *end) continue;
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
        FILE* f = std::fopen(path, "r");
        if (!f) continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses; skip to the last ')'.
        char buf[512];
        const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        buf[n] = 0;
        const char* close = nullptr;
        for (const char* p = buf; *p; ++p)
            if (*p == ')') close = p;
        char state = 0;
        long ppid = 0;
        if (close && std::sscanf(close + 1, " %c %ld", &state, &ppid) == 2 && ppid == self)
            kill(pid_t(pid), SIGKILL);
    }
    closedir(proc);
}

// Every process forked from here (SDL's question box, the zenity it runs when that box fails)
// takes the program's blocked signals with it and would outlive it: in the child the mask is
// cleared and the child is ended when the program ends, however it ends. A signal already come
// means the program is ending: a box forked now is never shown.
pid_t forking_parent = 0;
void BeforeFork() { forking_parent = getpid(); }
void InChild() {
    sigset_t none;
    sigemptyset(&none);
    pthread_sigmask(SIG_SETMASK, &none, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != forking_parent || pending.load()) _exit(127);
}

void Watch() {
    const sigset_t set = Ended();
    int sig = 0;
    while (sigwait(&set, &sig) != 0) {
    }
    pending.store(sig);
    if (asking.load()) EndChildren();
    // A window waiting to be seen again wakes on an event.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // A box that was only being made a moment ago goes too, and so does the next one SDL tries
    // when one fails (its X11 box, then zenity): the question returns within moments.
    for (int waited = 0; waited < kGraceMs; waited += kKillEveryMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kKillEveryMs));
        if (asking.load()) EndChildren();
    }
    _exit(128 + sig);
}

}  // namespace

void ConnectTerminal() {}   // a Linux program has it already

void WatchSignals() {
    static bool watching = false;
    if (watching) return;
    watching = true;
    const sigset_t set = Ended();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    pthread_atfork(BeforeFork, nullptr, InChild);
    std::thread(Watch).detach();
}

void AskingQuestion(bool now) {
    asking.store(now);
    if (now) EndOnSignal();
}

int PendingSignal() { return pending.load(); }

void EndOnSignal() {
    if (int sig = pending.load()) EndProgram(128 + sig);
}
