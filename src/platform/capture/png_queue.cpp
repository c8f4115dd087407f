/*
 * Passes frames from the capturing thread to a pool of workers through a bounded queue; each
 * worker encodes and writes one picture at a time. One mutex guards the jobs, the busy count and
 * the first failure. Workers sleep on wake_ until there is a job or a shutdown, callers on room_
 * until a slot frees or the work is done. A failed write does not stop the queue, so the caller
 * has to ask about it.
 */
#include "platform/capture/png_queue.h"

#include <png.h>

#include "encoders/encoders.h"
#include "platform/display.h"

namespace {

// An 8-bit RGB PNG (the frame's alpha says nothing). Fast settings: a long capture saves hundreds
// of frames, and flat areas keep the pictures small anyway.
bool WriteFramePng(const std::string& path, const uint8_t* rgba, int width, int height) {
    std::vector<uint8_t> rgb((size_t)width * height * 3);
    for (size_t i = 0, n = (size_t)width * height; i < n; ++i) {
        rgb[i * 3 + 0] = rgba[i * 4 + 0];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
    PngPicture picture;
    picture.width = width;
    picture.height = height;
    picture.colour = PngColour::Rgb;
    picture.rows = rgb.data();
    PngSettings fast;
    fast.level = 1;
    fast.filters = PNG_FILTER_SUB;
    std::vector<uint8_t> png = EncodePng(picture, fast);
    return !png.empty() && WriteFile(path, png);
}

}  // namespace

// With 4 threads, 8 frames may wait while 4 more are being encoded.
PngQueue::PngQueue(int threads) : limit_(2 * (size_t)threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

PngQueue::~PngQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void PngQueue::Add(std::string path, FramePixels rgba) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return jobs_.size() < limit_; });
    jobs_.push_back({std::move(path), std::move(rgba)});
    wake_.notify_one();
}

std::string PngQueue::Failed() {
    std::lock_guard lock(mutex_);
    return failed_;
}

std::string PngQueue::Finish() {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return jobs_.empty() && busy_ == 0; });
    return failed_;
}

void PngQueue::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        // The queue is tested rather than stopping_, so the destructor's join waits for jobs still
        // queued.
        if (jobs_.empty()) return;   // stopping, and nothing left
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Counted under the same lock as the removal; otherwise Finish could see an empty queue
        // while this picture is still unwritten.
        ++busy_;
        room_.notify_all();
        lock.unlock();
        const bool ok = WriteFramePng(job.path, job.rgba->data(), kDisplayWidth, kDisplayHeight);
        job.rgba.reset();
        lock.lock();
        --busy_;
        if (!ok && failed_.empty()) failed_ = job.path;
        room_.notify_all();
    }
}
