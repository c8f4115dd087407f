#pragma once
// What a capture writes: the chosen frames as PNG, the sound as a WAV, the video through ffmpeg,
// and a progress line; finished up to the last whole present however the capture ends (the
// program's end, a stop, Ctrl-C, a termination request or a hang-up, a failed write).
//
// With more than one job the frames are drawn by workers (workers.h), each writing the PNGs and
// the video's pieces of its share of the run; this process then runs the rules alone for the WAV
// and the state line, waits for the workers and joins their pieces.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "encoders/encoders.h"
#include "platform/capture/options.h"
#include "platform/capture/png_queue.h"
#include "platform/capture/segments.h"
#include "platform/capture/workers.h"

class Capture {
public:
    explicit Capture(Options o) : opt_(std::move(o)) {}

    // Opens the outputs (refused with status 2 where one cannot be made), takes over Ctrl-C,
    // termination requests and hang-ups, and starts the workers: it returns in each of them too.
    void Start();
    // This process is a worker: it writes no sound and no state line.
    bool Worker() const { return worker_ >= 0; }
    // After the rules have drawn present n: save what is asked for and render its 1/60 s of sound.
    void Present(long n);
    // The program ended (status 0) or the capture is to stop with `status`: finishes the PNGs,
    // the WAV and the video, then leaves.
    [[noreturn]] void Finish(int status);
    // A failed write or a broken ffmpeg: the WAV is finished up to the last whole present, the
    // temporary files go, and the capture ends with status 2.
    [[noreturn]] void Fail(const std::string& message);

private:
    bool Draws(long n) const;
    void WaitForWorkers();
    [[noreturn]] void Interrupted();
    void Abandon();
    void RemoveTemporaries();
    void Progress(long n);
    std::string SoundName() const;

    Options opt_;
    std::unique_ptr<PngQueue> pngs_;
    std::unique_ptr<SegmentWriter> video_;
    std::unique_ptr<SoundPipe> sound_;
    std::vector<int16_t> audio_;
    WavWriter wav_;
    std::string wav_path_;
    std::string pieces_;          // the folder of the video's pieces
    Workers workers_;
    int worker_ = -1;             // this worker's index; -1 in the capture's own process
    long piece_ = -1;             // the piece this worker draws
    bool coordinating_ = false;   // workers draw; this process runs the rules for the sound
    long drawn_ = 0;              // presents this process read back
    long done_ = 0;              // the last present whose outputs are written
    std::chrono::steady_clock::time_point started_;
    double next_report_ = 1.0;
    bool progress_shown_ = false;
};
