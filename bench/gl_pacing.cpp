// Start-up and pacing of the real program's intro in a window (llvmpipe under Xvfb, where the swap
// never waits for a vertical blank, so only our clock paces): the time to make the hidden window
// and context (done before the question), the time from the answer to the first intro frame, the
// longest of the first 120 frame intervals, then how steadily the swaps come: the share of
// 60-frame windows lasting 1000 +- 1 ms, the intervals' standard deviation and the main thread's
// voluntary context switches, on an idle machine, beside one niced busy process per core, beside
// one un-niced busy process per core and on a machine loaded to two and a half times its cores (two
// and a half un-niced busy processes a core: about 5 on two cores), in the intro and on the title
// screen after the hand-over.
//   ZING_PACING_SECONDS  length of each phase (default 20)
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/peak_rss.h"
#include "frame/program.h"
#include "frame/state.h"
#include "platform/gl/gl_display.h"
#include "platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

bool in_game = false;
Clock::time_point swapped;   // when the last frame's swap returned: when it was handed to the screen

void Frame() {
    if (in_game) {
        GameFrame();
        return;
    }
    if (!IntroFrame()) state().intro_running = 1;   // the intro never ends here
}

struct Phase {
    double steady_share = 0, sd_ms = 0, worst_ms = 0;
    size_t windows = 0;
    double switches = 0;   // voluntary context switches of the main thread a frame
    double load = 0;       // the one-minute load average at the end
};

long VoluntarySwitches() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}

Phase Run(int frames) {
    const long switches = VoluntarySwitches();
    std::vector<Clock::time_point> t;
    t.reserve(frames + 1);
    Frame();
    t.push_back(swapped);
    for (int i = 0; i < frames; i++) {
        Frame();
        t.push_back(swapped);
    }
    Phase p;
    p.switches = (double)(VoluntarySwitches() - switches) / frames;
    getloadavg(&p.load, 1);
    std::vector<double> iv;
    for (size_t i = 1; i < t.size(); i++) iv.push_back(Ms(t[i - 1], t[i]));
    double mean = 0;
    for (double v : iv) mean += v / iv.size();
    for (double v : iv) p.sd_ms += (v - mean) * (v - mean) / iv.size();
    p.sd_ms = std::sqrt(p.sd_ms);
    p.worst_ms = *std::max_element(iv.begin(), iv.end());
    size_t steady = 0;
    for (size_t i = 60; i < t.size(); i++, p.windows++) steady += std::fabs(Ms(t[i - 60], t[i]) - 1000) <= 1.0;
    p.steady_share = p.windows ? (double)steady / p.windows : 0;
    return p;
}

std::vector<pid_t> StartBusy(int n, int niceness) {
    std::vector<pid_t> kids;
    for (int i = 0; i < n; i++) {
        pid_t pid = fork();
        if (pid == 0) {
            // Absolute: the program may have raised its own priority, which a child inherits; under
            // chrt that is a real-time policy, and a real-time spinner per core would stall the
            // machine rather than load it.
            sched_param normal{};
            sched_setscheduler(0, SCHED_OTHER, &normal);
            setpriority(PRIO_PROCESS, 0, niceness);
            volatile unsigned long x = 0;
            for (;;) x = x + 1;
        }
        if (pid > 0) kids.push_back(pid);
    }
    return kids;
}

void StopBusy(const std::vector<pid_t>& kids) {
    for (pid_t pid : kids) kill(pid, SIGKILL);
    for (pid_t pid : kids) waitpid(pid, nullptr, 0);
}

void Print(const char* name, const Phase& p) {
    std::printf("%-36s steady 60-frame windows %5.1f %% of %zu, interval sd %.2f ms, longest %.1f ms, "
                "%.1f voluntary switches a frame, load %.1f\n",
                name, 100 * p.steady_share, p.windows, p.sd_ms, p.worst_ms, p.switches, p.load);
}

}  // namespace

int main() {
    // No sound server: the music player's stream thread would compete with the frames.
    setenv("PULSE_SERVER", "unix:/nonexistent/zing-bench", 1);
    const char* env = std::getenv("ZING_PACING_SECONDS");
    const int frames = 60 * (env ? std::max(1, std::atoi(env)) : 20);

    // The answer is followed by showing the window and the first frame; what the program loads
    // before asking (images, music) is not part of that wait and is left out of the timing.
    auto t0 = Clock::now();
    StartPlatform();   // the program does this before asking its question
    auto t1 = Clock::now();
    if (!OpenDisplay(false)) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    auto t1b = Clock::now();
    if (!StartUpAnswered(Answer::No)) return 1;   // loads, then finds the display open
    PauseMusic(state().intro_music);
    // Each frame's time is its swap's, as a player sees it, not when the program next looks up
    // (reading the window's events comes after). Set after the start-up, which sets the program's
    // own; no sound server here, so they have nothing to do.
    DisplayHooks hooks;
    hooks.frame_end = [] { swapped = Clock::now(); };
    SetDisplayHooks(std::move(hooks));
    auto t2a = Clock::now();
    Frame();
    const auto t2 = swapped;
    std::vector<double> first;
    auto last = t2;
    for (int i = 0; i < 120; i++) {
        Frame();
        first.push_back(Ms(last, swapped));
        last = swapped;
    }
    std::printf("display made before the question  %.0f ms\n", Ms(t0, t1));
    std::printf("answer to first intro frame       %.1f ms  (goal <= 100)\n", Ms(t1, t1b) + Ms(t2a, t2));
    std::printf("longest of the first 120 intervals %.1f ms  (goal <= 25)\n", *std::max_element(first.begin(), first.end()));

    const long cores = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
    for (const char* part : {"intro", "title screen"}) {
        if (in_game = std::string(part) != "intro"; in_game) HandOver();
        Phase idle = Run(frames);
        auto kids = StartBusy((int)cores, 10);
        Phase niced = Run(frames);
        StopBusy(kids);
        kids = StartBusy((int)cores, 0);
        Phase busy = Run(frames);
        StopBusy(kids);
        kids = StartBusy((int)(cores * 5 / 2), 0);
        Phase loaded = Run(frames);
        StopBusy(kids);
        std::printf("%s\n", part);
        Print("  idle:", idle);
        Print("  one niced (10) busy process per core:", niced);
        Print("  one busy process per core:", busy);
        Print("  loaded (2.5 busy processes per core):", loaded);
    }
    std::printf("goals: >= 99.5 %% idle, >= 97 %% beside niced, >= 95 %% beside busy, >= 85 %% loaded, sd <= 0.6 ms, "
                "<= 3 switches a frame\n");
    std::printf("peak RSS: %.1f MB  (goal: within 10 MB of bench_gl_bare's)\n", PeakRssMb());
    EndProgram(0);
}
