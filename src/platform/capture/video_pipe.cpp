#include "platform/capture/video_pipe.h"

#include <cstdlib>
#include <vector>

#include "encoders/i420.h"
#include "platform/display.h"

#ifdef _WIN32
// The pipe carries raw frames: binary. pclose answers the exit code itself.
constexpr const char* kPipeMode = "wb";
#define WIFEXITED(status) true
#define WEXITSTATUS(status) (status)
#else
#include <fcntl.h>
#include <sys/wait.h>
// Close-on-exec: the next ffmpeg (two may overlap) must not hold this one's pipe open.
constexpr const char* kPipeMode = "we";
#endif

namespace {
// In single quotes, a quote inside them as '\'': POSIX sh's quoting, and ffmpeg's concat list's.
std::string SingleQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// One word of a command line for the shell popen and system run: POSIX sh's single quotes, or on
// Windows cmd.exe's double quotes (a Windows file name holds no double quote).
std::string Quote(const std::string& s) {
#ifdef _WIN32
    return "\"" + s + "\"";
#else
    return SingleQuoted(s);
#endif
}

// Closes an ffmpeg's pipe and waits for it: true when it ended well.
bool Ended(FILE*& pipe) {
    const int status = pclose(pipe);
    pipe = nullptr;
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

// x264's fastest preset with CABAC put back: on two cores ffmpeg alone encodes the busy intro at
// 2.3 to 3 times real time where `veryfast` managed 0.75; CABAC takes a fifth off the size for no
// time we could measure. CRF 18 keeps the rasters and the text sharp. The price is size: about
// 40 MB a minute for the attract video instead of 16. x264's output depends on its thread count:
// a fixed one gives the same bytes on every machine, whatever its cores and the capture's workers.
const char* VideoPipe::Settings() {
    return "-c:v libx264 -preset ultrafast -x264-params cabac=1 -crf 18 -threads 2 -pix_fmt yuv420p";
}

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

bool VideoPipe::JoinWithSound(const std::string& list, const std::string& sound, const std::string& out) {
    const std::string cmd = "ffmpeg -nostdin -hide_banner -loglevel error -y -f concat -safe 0 -i " + Quote(list) +
                            " -i " + Quote(sound) + " -map 0:v -map 1:a -c copy -shortest " + Quote(out);
    return std::system(cmd.c_str()) == 0;
}

std::string VideoPipe::ListEntry(const std::string& name) { return "file " + SingleQuoted(name) + "\n"; }

bool VideoPipe::Start(const std::string& path) {
    // I420 in is what the encoder works on: ffmpeg converts nothing, and takes 1.5 bytes a pixel
    // down the pipe instead of RGBA's 4. The file's length is counted in the picture's own ticks
    // (60 a second, 256 each), not in milliseconds: pieces joined end to end by their lengths
    // then keep every frame 1/60 s apart.
    const std::string cmd =
        std::string("ffmpeg -nostdin -hide_banner -loglevel error -y -f rawvideo -pix_fmt yuv420p -s 800x600 "
                    "-framerate 60 -i - ") +
        Settings() + " -movie_timescale 15360 " + Quote(path);
    pipe_ = popen(cmd.c_str(), kPipeMode);
    if (!pipe_) return false;
#ifdef F_SETPIPE_SZ
    // A frame at a time rather than the default 64 kB: ffmpeg reads a whole frame per wake-up.
    // The system's limit (pipe-max-size, 1 MB by default) may refuse it; the pipe then works as it is.
    fcntl(fileno(pipe_), F_SETPIPE_SZ, 1 << 20);
#endif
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
    std::vector<uint8_t> i420;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return closing_ || !frames_.empty(); });
        if (frames_.empty()) return;
        FramePixels f = frames_.front();
        lock.unlock();
        // Converted here, beside the drawing of the next frames rather than in its way.
        i420.resize(I420Bytes(kDisplayWidth, kDisplayHeight));
        RgbaToI420(f->data(), kDisplayWidth, kDisplayHeight, i420.data());
        f.reset();
        const bool ok = std::fwrite(i420.data(), 1, i420.size(), pipe_) == i420.size();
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
    return Ended(pipe_) && !broken_;
}

VideoPipe::~VideoPipe() {
    if (pipe_) Finish();
}

bool SoundPipe::Start(const std::string& path) {
    const std::string cmd =
        "ffmpeg -nostdin -hide_banner -loglevel error -y -f s16le -ar 44100 -ac 2 -i - -c:a aac -b:a 192k " +
        Quote(path);
    pipe_ = popen(cmd.c_str(), kPipeMode);
    return pipe_ != nullptr;
}

bool SoundPipe::Write(const int16_t* samples, size_t count) {
    // The samples as the WAV holds them, little-endian, on every CPU the capture runs on.
    if (!broken_ && std::fwrite(samples, sizeof *samples, count, pipe_) != count) broken_ = true;
    return !broken_;
}

bool SoundPipe::Finish() {
    if (!pipe_) return false;
    return Ended(pipe_) && !broken_;
}

SoundPipe::~SoundPipe() {
    if (pipe_) Finish();
}
