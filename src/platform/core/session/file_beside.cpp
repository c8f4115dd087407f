/*
 * Draws random names in the folder of the given path and lets the system's own create call decide
 * whether one is free, which leaves no gap between checking a name and taking it. CreateBeside and
 * MakeFolderBeside differ in the call they hand to MakeBeside, which does the splitting, the
 * drawing and the retries.
 */
#include "platform/core/session/file_beside.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <random>
#include <sys/stat.h>
#ifdef _WIN32
#include <direct.h>
#endif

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
    // The 32 bytes kept back are room for the infix, the six random letters and the suffix; with
    // NAME_MAX at 255 the base is cut at 223.
    at.base = path.substr(at.dir.size()).substr(0, NAME_MAX - 32);
    return at;
}

namespace {

// Tries `make` on `path<infix>XXXXXX<suffix>` names until one did not exist: its answer, or -1
// with errno.
template <typename Make>
int MakeBeside(const std::string& path, const std::string& infix, const std::string& suffix, std::string& name,
               Make make) {
    const Beside at = SplitBeside(path);
    std::random_device device;
    std::mt19937_64 random(device() ^ (uint64_t)std::chrono::steady_clock::now().time_since_epoch().count());
    const char* letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int tries = 0; tries < 100; ++tries) {
        std::string x;
        for (int i = 0; i < 6; ++i) x += letters[random() % 62];
        name = at.dir + at.base + infix + x + suffix;
        const int made = make(name);
        // Only a taken name is worth another draw; a different error, such as a missing folder,
        // goes straight back with its errno.
        if (made >= 0 || errno != EEXIST) return made;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

int CreateBeside(const std::string& path, const std::string& infix, const std::string& suffix, mode_t mode,
                 std::string& name) {
    return MakeBeside(path, infix, suffix, name, [&](const std::string& n) {
        return open(n.c_str(), O_RDWR | O_CREAT | O_EXCL | O_BINARY | O_CLOEXEC, mode);
    });
}

bool MakeFolderBeside(const std::string& path, const std::string& infix, std::string& name) {
    return MakeBeside(path, infix, "", name, [](const std::string& n) {
#ifdef _WIN32
        return _mkdir(n.c_str());
#else
        return mkdir(n.c_str(), 0777);
#endif
    }) == 0;
}
