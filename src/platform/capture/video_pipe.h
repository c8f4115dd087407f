#pragma once
// ffmpeg encoding the frames to H.264, fed from a thread of its own so that the main thread can
// render the next frames while a frame goes down the pipe.
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/capture/png_queue.h"

// A word of a command line for the shell popen and system run: POSIX sh's single quotes, or on
// Windows cmd.exe's double quotes (a Windows file name holds no double quote).
std::string ShellQuote(const std::string& s);
// Whether the shell finds ffmpeg (on PATH), as the pipe and the sound step will start it; and what
// to tell the user when it does not.
bool FfmpegFound();
std::string FfmpegMissing();

class VideoPipe {
public:
    ~VideoPipe();   // stops ffmpeg if Finish was not called (its output is then incomplete)

    // Starts ffmpeg writing `path`. False when it cannot be started.
    bool Start(const std::string& path);
    // Queues a frame; waits while ffmpeg is a few frames behind. False once ffmpeg stopped taking
    // frames.
    bool Add(FramePixels rgba);
    // Sends what is queued, closes the pipe and waits for ffmpeg: true when the video is complete.
    bool Finish();

    // The encoder's settings, shown in the help and the README.
    static const char* Settings();

private:
    void Feed();

    FILE* pipe_ = nullptr;
    std::thread feeder_;
    std::mutex mutex_;
    std::condition_variable wake_, room_;
    std::deque<FramePixels> frames_;
    bool closing_ = false;
    bool broken_ = false;
};
