// Start-up and pacing of the real program's intro in a window (llvmpipe under Xvfb, where the swap
// never waits for a vertical blank, so only our clock paces): the time to make the hidden window
// and context (done before the question), the time from the answer to the first intro frame, the
// longest of the first 120 frame intervals, then how steadily the swaps come: the share of
// 60-frame windows lasting 1000 +- 1 ms, the intervals' standard deviation and the main thread's
// voluntary context switches, on an idle machine, beside one niced busy process per core, beside
// one un-niced busy process per core and on a machine loaded to two and a half times its cores (two
// and a half un-niced busy processes a core: about 5 on two cores), in the intro and on the title
// screen after the hand-over.
// Each phase is a fresh run of the program (this file again, with --phase), the load started
// before it, and is timed twice: from inside (when each present's swap returned) and from outside
// by bench/swap_shim.c preloaded, which times every SDL_GL_SwapWindow. A bare SDL + OpenGL program
// pacing itself at 60 frames a second (bench_gl_bare --paced), timed by the same shim under the
// same load, is the floor. The phases are taken in turn, ZING_PACING_RUNS times (default 3), and
// each figure is min - median - max.
//   ZING_PACING_SECONDS  length of each phase (default 20)
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <climits>
#include <fstream>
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

// The figures of a run of swap times (one more than its intervals).
Phase Stats(const std::vector<Clock::time_point>& t) {
    Phase p;
    getloadavg(&p.load, 1);
    std::vector<double> iv;
    for (size_t i = 1; i < t.size(); i++) iv.push_back(Ms(t[i - 1], t[i]));
    if (iv.empty()) return p;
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
    Phase p = Stats(t);
    p.switches = (double)(VoluntarySwitches() - switches) / frames;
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

// The last `frames` + 1 swaps the shim saw (the run's start-up before them left out).
Phase ShimStats(const std::string& path, int frames) {
    std::ifstream in(path);
    std::vector<Clock::time_point> t;
    long long ns;
    while (in >> ns) t.push_back(Clock::time_point(std::chrono::nanoseconds(ns)));
    if (t.size() > (size_t)frames + 1) t.erase(t.begin(), t.end() - (frames + 1));
    return Stats(t);
}

// One phase in this process: the program started as it starts, `part` reached, `frames` presents
// timed; the figures on standard output for the driver.
int PhaseRun(const std::string& part, int frames) {
    // No sound server: the music player's stream thread would compete with the frames.
    setenv("PULSE_SERVER", "unix:/nonexistent/zing-bench", 1);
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
    if (part != "intro") {
        in_game = true;
        HandOver();
        for (int i = 0; i < 60; i++) Frame();
    }
    const Phase p = Run(frames);
    std::printf("start %.1f %.1f %.1f\n", Ms(t0, t1), Ms(t1, t1b) + Ms(t2a, t2),
                *std::max_element(first.begin(), first.end()));
    std::printf("phase %.6f %.4f %.2f %.3f %.2f\n", p.steady_share, p.sd_ms, p.worst_ms, p.switches, PeakRssMb());
    std::fflush(stdout);
    EndProgram(0);
}

std::string Dir(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// Runs `argv` (the preloaded shim timing its swaps), its standard output returned.
std::string RunTimed(const std::vector<std::string>& argv, const std::string& times) {
    int out[2];
    if (pipe(out) != 0) return "";
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        setenv("LD_PRELOAD", (Dir(argv[0]) + "swap_shim.so").c_str(), 1);
        setenv("ZING_SWAP_TIMES", times.c_str(), 1);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, (size_t)n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "%s failed\n", argv[0].c_str());
    return text;
}

struct Figures {
    std::vector<double> ours, outside, bare, sd_ours, sd_outside, sd_bare, switches;
};

std::string Spread(std::vector<double> v, double scale, const char* format) {
    if (v.empty()) return "-";
    std::sort(v.begin(), v.end());
    char buf[128];
    std::string f = std::string(format) + " - " + format + " - " + format;
    std::snprintf(buf, sizeof buf, f.c_str(), v.front() * scale, v[(v.size() - 1) / 2] * scale, v.back() * scale);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    const char* env = std::getenv("ZING_PACING_SECONDS");
    const int frames = 60 * (env ? std::max(1, std::atoi(env)) : 20);
    if (argc == 3 && std::string(argv[1]) == "--phase") return PhaseRun(argv[2], frames);

    const char* runs_env = std::getenv("ZING_PACING_RUNS");
    const int runs = runs_env ? std::max(1, std::atoi(runs_env)) : 3;
    char self[PATH_MAX] = "";
    const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0) return 1;
    self[len] = 0;
    const std::string bare = Dir(self) + "bench_gl_bare";
    if (access((Dir(self) + "swap_shim.so").c_str(), R_OK) != 0 || access(bare.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "needs swap_shim.so and bench_gl_bare beside %s\n", self);
        return 1;
    }
    const std::string times = "/tmp/zing-pacing-" + std::to_string(getpid()) + ".times";
    const long cores = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
    struct Load {
        const char* name;
        int busy, niceness;
    };
    const Load loads[] = {{"idle", 0, 0},
                          {"one niced (10) busy process per core", (int)cores, 10},
                          {"one busy process per core", (int)cores, 0},
                          {"loaded (2.5 busy processes per core)", (int)(cores * 5 / 2), 0}};
    const char* parts[] = {"intro", "title"};
    Figures fig[2][4];
    std::vector<double> made, answer, longest, rss;
    for (int r = 0; r < runs; r++)
        for (int l = 0; l < 4; l++)
            for (int part = 0; part < 2; part++) {
                auto kids = StartBusy(loads[l].busy, loads[l].niceness);
                std::string out = RunTimed({self, "--phase", parts[part]}, times);
                Phase outside = ShimStats(times, frames);
                // The floor once per load and run, beside the intro's phase.
                Phase floor;
                bool has_floor = part == 0;
                if (has_floor) {
                    RunTimed({bare, "--paced", std::to_string(frames + 60)}, times);
                    floor = ShimStats(times, frames);
                }
                StopBusy(kids);
                double m = 0, a = 0, lg = 0, share = 0, sd = 0, worst = 0, sw = 0, mb = 0;
                if (std::sscanf(out.c_str(), "start %lf %lf %lf\nphase %lf %lf %lf %lf %lf", &m, &a, &lg, &share, &sd,
                                &worst, &sw, &mb) != 8) {
                    std::fprintf(stderr, "the %s run said: %s\n", parts[part], out.c_str());
                    continue;
                }
                if (l == 0 && part == 0) {
                    made.push_back(m);
                    answer.push_back(a);
                    longest.push_back(lg);
                }
                rss.push_back(mb);
                Figures& f = fig[part][l];
                f.ours.push_back(share);
                f.sd_ours.push_back(sd);
                f.switches.push_back(sw);
                f.outside.push_back(outside.steady_share);
                f.sd_outside.push_back(outside.sd_ms);
                if (has_floor) {
                    fig[0][l].bare.push_back(floor.steady_share);
                    fig[0][l].sd_bare.push_back(floor.sd_ms);
                    fig[1][l].bare.push_back(floor.steady_share);
                    fig[1][l].sd_bare.push_back(floor.sd_ms);
                }
            }
    std::remove(times.c_str());
    std::printf("%d runs of %d s each, taken in turn; min - median - max\n", runs, frames / 60);
    std::printf("display made before the question  %s ms\n", Spread(made, 1, "%.0f").c_str());
    std::printf("answer to first intro frame       %s ms  (goal <= 100)\n", Spread(answer, 1, "%.1f").c_str());
    std::printf("longest of the first 120 intervals %s ms  (goal <= 25)\n", Spread(longest, 1, "%.1f").c_str());
    for (int part = 0; part < 2; part++) {
        std::printf("%s: steady 60-frame windows %%, timed inside | outside (shim) | bare floor (shim); interval sd ms\n",
                    part ? "title screen" : "intro");
        for (int l = 0; l < 4; l++) {
            const Figures& f = fig[part][l];
            std::vector<double> gap;
            for (size_t i = 0; i < f.ours.size(); i++) gap.push_back(std::fabs(f.ours[i] - f.outside[i]));
            std::printf("  %-38s %s | %s | %s  (inside - outside: %s points); sd %s | %s | %s; %s switches a frame\n",
                        loads[l].name, Spread(f.ours, 100, "%.1f").c_str(), Spread(f.outside, 100, "%.1f").c_str(),
                        Spread(f.bare, 100, "%.1f").c_str(), Spread(gap, 100, "%.1f").c_str(),
                        Spread(f.sd_ours, 1, "%.2f").c_str(), Spread(f.sd_outside, 1, "%.2f").c_str(),
                        Spread(f.sd_bare, 1, "%.2f").c_str(), Spread(f.switches, 1, "%.1f").c_str());
        }
    }
    double load = 0;
    getloadavg(&load, 1);
    std::printf("goals: >= 99.5 %% idle, >= 97 %% beside niced, >= 95 %% beside busy, >= 85 %% loaded, sd <= 0.6 ms, "
                "<= 3 switches a frame; inside within 2 points of outside. Load at the end %.1f\n", load);
    std::printf("peak RSS: %s MB  (goal: within 10 MB of bench_gl_bare's)\n", Spread(rss, 1, "%.1f").c_str());
}
