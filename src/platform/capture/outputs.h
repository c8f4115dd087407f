#pragma once
// What a capture writes: the chosen frames as PNG, the sound as a WAV, the video through ffmpeg,
// and a progress line; finished up to the last whole present however the capture ends (the
// program's end, a stop, Ctrl-C, a termination request or a hang-up, a failed write).
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "encoders/encoders.h"
#include "platform/capture/options.h"
#include "platform/capture/png_queue.h"
#include "platform/capture/video_pipe.h"

class Capture {
public:
    explicit Capture(Options o) : opt_(std::move(o)) {}

    // Opens the outputs (refused with status 2 where one cannot be made) and takes over Ctrl-C,
    // termination requests and hang-ups.
    void Start();
    // After the rules have drawn present n: save what is asked for and render its 1/60 s of sound.
    void Present(long n);
    // The program ended (status 0) or the capture is to stop with `status`: finishes the PNGs,
    // the WAV and the video, then leaves.
    [[noreturn]] void Finish(int status);
    // A failed write or a broken ffmpeg: the WAV is finished up to the last whole present, the
    // temporary files go, and the capture ends with status 2.
    [[noreturn]] void Fail(const std::string& message);

private:
    [[noreturn]] void Interrupted();
    void Abandon();
    void RemoveTemporaries();
    void Progress(long n);
    const std::string& WavShown() const { return wav_tmp_ ? opt_.video : wav_path_; }

    Options opt_;
    std::unique_ptr<PngQueue> pngs_;
    std::unique_ptr<VideoPipe> video_;
    std::vector<int16_t> audio_;
    WavWriter wav_;
    std::string wav_path_, video_tmp_;
    bool wav_tmp_ = false;       // the sound waits in a file of the capture's own for the video
    long done_ = 0;              // the last present whose outputs are written
    std::chrono::steady_clock::time_point started_;
    double next_report_ = 1.0;
    bool progress_shown_ = false;
};
