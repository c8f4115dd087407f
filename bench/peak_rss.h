#pragma once
// Peak resident memory of this process so far, from /proc (MB): the benchmarks set ours beside a
// bare SDL + OpenGL program's.
#include <cstdlib>
#include <fstream>
#include <string>

inline double PeakRssMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6) / 1024.0;
    return 0;
}
