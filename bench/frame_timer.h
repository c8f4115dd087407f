#pragma once
// Per-frame timing for the GL benchmarks: the machine is shared, so means are noisy; the median
// and 90th percentile of single frames, wall and whole-process CPU (llvmpipe's threads included),
// say more.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

class FrameTimer {
public:
    void Start() {
        wall0_ = std::chrono::steady_clock::now();
        cpu0_ = Cpu();
    }
    void Stop() {
        wall_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0_).count());
        cpu_.push_back(Cpu() - cpu0_);
    }
    double Median() const { return Percentile(wall_, 0.5); }
    void Report(benchmark::State& state) {
        state.counters["median_ms"] = Percentile(wall_, 0.5);
        state.counters["p90_ms"] = Percentile(wall_, 0.9);
        state.counters["cpu_median_ms"] = Percentile(cpu_, 0.5);
    }

private:
    static double Cpu() {
        timespec ts;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    }
    static double Percentile(std::vector<double> v, double p) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[(size_t)(p * (v.size() - 1))];
    }
    std::chrono::steady_clock::time_point wall0_;
    double cpu0_ = 0;
    std::vector<double> wall_, cpu_;
};
