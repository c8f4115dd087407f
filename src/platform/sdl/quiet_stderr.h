#pragma once
// Sends standard error to /dev/null while it lives. Opening an audio device that is not there makes
// ALSA and PulseAudio print screenfuls of diagnostics, and looking for a display where there is
// none makes the Wayland client library complain; the program says in one line what it does
// instead.
#include <cstdio>
#include <iostream>

#ifdef _WIN32
// Windows' audio and video drivers print nothing of the kind.
class QuietStderr {
public:
    QuietStderr() {}
    ~QuietStderr() {}
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
};
#else
#include <fcntl.h>
#include <unistd.h>

class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        std::cerr.flush();
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        std::cerr.flush();
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};
#endif
