#pragma once
// Frames saved as PNG on worker threads while the main thread renders the next ones. Each file is
// encoded on its own with fixed settings, so the bytes do not depend on the threads.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using FramePixels = std::shared_ptr<const std::vector<uint8_t>>;   // 800 x 600 RGBA, top row first

class PngQueue {
public:
    explicit PngQueue(int threads);
    ~PngQueue();   // finishes the frames queued

    // Queues one frame for `path`; waits while the workers are a few frames behind.
    void Add(std::string path, FramePixels rgba);
    // The path of the first frame that could not be written, empty while all went well.
    std::string Failed();
    // Waits until every queued frame is written; answers Failed().
    std::string Finish();

private:
    struct Job {
        std::string path;
        FramePixels rgba;
    };
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_, room_;
    std::deque<Job> jobs_;
    size_t busy_ = 0;
    size_t limit_;
    bool stopping_ = false;
    std::string failed_;
    std::vector<std::thread> threads_;
};
