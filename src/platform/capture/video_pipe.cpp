#include "platform/capture/video_pipe.h"

#include <cstdlib>

#ifdef _WIN32
// The pipe carries raw frames: binary. pclose answers the exit code itself.
constexpr const char* kPipeMode = "wb";
#define WIFEXITED(status) true
#define WEXITSTATUS(status) (status)
#else
#include <sys/wait.h>
constexpr const char* kPipeMode = "w";
#endif

namespace {
// One word of a command line for the shell popen and system run: POSIX sh's single quotes, or on
// Windows cmd.exe's double quotes (a Windows file name holds no double quote).
std::string Quote(const std::string& s) {
#ifdef _WIN32
    return "\"" + s + "\"";
#else
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
#endif
}
}  // namespace

// x264's fastest preset with CABAC put back: on two cores ffmpeg alone encodes the busy intro at
// 2.3 to 3 times real time where `veryfast` managed 0.75; CABAC takes a fifth off the size for no
// time we could measure. CRF 18 keeps the rasters and the text sharp. The price is size: about
// 40 MB a minute for the attract video instead of 16.
const char* VideoPipe::Settings() { return "-c:v libx264 -preset ultrafast -x264-params cabac=1 -crf 18 -pix_fmt yuv420p"; }

bool VideoPipe::Available() {
#ifdef _WIN32
    // cmd.exe has no `command -v`; ffmpeg answering its version is found the way the pipe finds it.
    return std::system("ffmpeg -version >NUL 2>&1") == 0;
#else
    return std::system("command -v ffmpeg >/dev/null 2>&1") == 0;
#endif
}

std::string VideoPipe::Missing() {
#ifdef _WIN32
    return "--video needs ffmpeg on PATH, and there is none: add the folder that holds ffmpeg.exe to PATH";
#else
    return "--video needs ffmpeg on PATH, and there is none (on Debian: apt-get install ffmpeg)";
#endif
}

bool VideoPipe::AddSound(const std::string& video, const std::string& wav, const std::string& out) {
    const std::string cmd = "ffmpeg -nostdin -hide_banner -loglevel error -y -i " + Quote(video) + " -i " +
                            Quote(wav) + " -c:v copy -c:a aac -b:a 192k -shortest " + Quote(out);
    return std::system(cmd.c_str()) == 0;
}

bool VideoPipe::Start(const std::string& path) {
    const std::string cmd =
        std::string("ffmpeg -nostdin -hide_banner -loglevel error -y -f rawvideo -pix_fmt rgba -s 800x600 "
                    "-framerate 60 -i - ") +
        Settings() + " " + Quote(path);
    pipe_ = popen(cmd.c_str(), kPipeMode);
    if (!pipe_) return false;
    feeder_ = std::thread([this] { Feed(); });
    return true;
}

bool VideoPipe::Add(FramePixels rgba) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return frames_.size() < 4 || broken_; });
    if (broken_) return false;
    frames_.push_back(std::move(rgba));
    wake_.notify_one();
    return true;
}

void VideoPipe::Feed() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return closing_ || !frames_.empty(); });
        if (frames_.empty()) return;
        FramePixels f = frames_.front();
        lock.unlock();
        const bool ok = std::fwrite(f->data(), 1, f->size(), pipe_) == f->size();
        f.reset();
        lock.lock();
        frames_.pop_front();
        if (!ok) {
            broken_ = true;
            frames_.clear();
        }
        room_.notify_all();
    }
}

bool VideoPipe::Finish() {
    if (!pipe_) return false;
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_all();
    feeder_.join();
    const int status = pclose(pipe_);
    pipe_ = nullptr;
    return !broken_ && status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

VideoPipe::~VideoPipe() {
    if (pipe_) Finish();
}
