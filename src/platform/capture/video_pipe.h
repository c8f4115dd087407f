#pragma once
// ffmpeg making the video: the frames encoded to H.264, fed from a thread of its own (which also
// converts them to the encoder's I420) so that the main thread can render the next frames while a
// frame goes down the pipe; the sound encoded to AAC as it is rendered; then both joined.
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/capture/png_queue.h"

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
    // Whether the shell finds ffmpeg (on PATH), as the pipe and the sound step start it; and what to
    // tell the user when it does not.
    static bool Available();
    static std::string Missing();
    // Writes `out`: the pictures of the finished pieces that `list` names (ffmpeg's concat list,
    // in order) and the encoded `sound`, joined as they are. False when ffmpeg fails.
    static bool JoinWithSound(const std::string& list, const std::string& sound, const std::string& out);
    // One name inside ffmpeg's concat list.
    static std::string ListEntry(const std::string& name);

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

// The video's sound, 44100 Hz stereo 16-bit, encoded to AAC by an ffmpeg of its own while the
// capture runs, rather than after it.
class SoundPipe {
public:
    ~SoundPipe();
    bool Start(const std::string& path);
    bool Write(const int16_t* samples, size_t count);   // false once ffmpeg stopped taking them
    bool Finish();                                      // true when the file is complete

private:
    FILE* pipe_ = nullptr;
    bool broken_ = false;
};
