#include "platform/core/session/file_beside.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <random>

#include "platform/core/session/open_flags.h"

#ifndef NAME_MAX
#define NAME_MAX 255
#endif

Beside SplitBeside(const std::string& path) {
#ifdef _WIN32
    const size_t slash = path.find_last_of("/\\:");
#else
    const size_t slash = path.rfind('/');
#endif
    Beside at;
    at.dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    at.base = path.substr(at.dir.size()).substr(0, NAME_MAX - 32);
    return at;
}

int CreateBeside(const std::string& path, const std::string& infix, const std::string& suffix, mode_t mode,
                 std::string& name) {
    const Beside at = SplitBeside(path);
    std::random_device device;
    std::mt19937_64 random(device() ^ (uint64_t)std::chrono::steady_clock::now().time_since_epoch().count());
    const char* letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int tries = 0; tries < 100; ++tries) {
        std::string x;
        for (int i = 0; i < 6; ++i) x += letters[random() % 62];
        name = at.dir + at.base + infix + x + suffix;
        const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_BINARY | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}
