// zingorbals-capture: runs the program's very start-up, loops and rules offline, with a virtual
// clock that advances exactly 1/60 s per present, and writes chosen frames as PNG, the sound as a
// WAV and, with ffmpeg, a video. Keys come from a script, so two runs give the same bytes.
#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "capture/capture_platform.h"
#include "capture/frame_set.h"
#include "capture/key_script.h"
#include "capture/output_files.h"
#include "frame/command_line.h"
#include "frame/program.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/gl/gl_display.h"

namespace {

constexpr int kRate = 44100;
constexpr int kFps = 60;

const char* kUsage =
    "usage: zingorbals-capture [options]\n"
    "  --answer yes|no|cancel  the start-up question's answer (default no: a window)\n"
    "  --seed N                the clock at start, which seeds the random numbers (default 1)\n"
    "  --script FILE           key script: lines like \"120 press Escape\", \"300 down Return\",\n"
    "                          \"318 up Return\", \"400 click\", \"500 close\"\n"
    "  --frames LIST           presents saved as PNG: all, none, 0-600, 1,100,5000 (default none)\n"
    "  --out DIR               where the PNG frames go (default capture/frames)\n"
    "  --wav FILE              the sound, 44100 Hz stereo 16-bit\n"
    "  --video FILE            an H.264 + AAC video at 60 fps (needs ffmpeg)\n"
    "  --stop N                end after present N (exit status 0)\n"
    "  --quiet                 no progress line\n"
    "  --version               print the version and exit\n";

struct Options {
    Answer answer = Answer::No;
    uint32_t seed = 1;
    std::vector<ScriptEvent> script;
    FrameSet frames;
    std::string out_dir = "capture/frames";
    std::string wav, video;
    long stop = -1;
    bool progress = true;
};

std::vector<std::string> temp_files;   // removed when the capture fails half way

[[noreturn]] void Die(const std::string& message) {
    std::fprintf(stderr, "zingorbals-capture: %s\n", message.c_str());
    for (const auto& f : temp_files) std::remove(f.c_str());
    std::_Exit(2);   // not exit(): the platform's static objects may be in use on this stack
}

bool ParseLong(const char* s, long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtol(s, &end, 10);
    return s[0] && !*end && errno == 0 && out >= 0;
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    std::string error;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) Die("missing value after " + a);
            return argv[++i];
        };
        long n = 0;
        if (a == "--answer") {
            std::string v = value();
            if (v == "yes") o.answer = Answer::Yes;
            else if (v == "no") o.answer = Answer::No;
            else if (v == "cancel") o.answer = Answer::Cancel;
            else Die("--answer takes yes, no or cancel");
        } else if (a == "--seed") {
            if (!ParseLong(value(), n) || n > 0xffffffffL) Die("--seed takes a number 0..4294967295");
            o.seed = (uint32_t)n;
        } else if (a == "--script") {
            std::string path = value();
            std::ifstream in(path);
            if (!in) Die("cannot read the script " + path);
            std::stringstream text;
            text << in.rdbuf();
            if (!ParseKeyScript(text.str(), o.script, error)) Die(path + ": " + error);
        } else if (a == "--frames") {
            if (!o.frames.Parse(value(), error)) Die(error);
        } else if (a == "--out") {
            o.out_dir = value();
        } else if (a == "--wav") {
            o.wav = value();
        } else if (a == "--video") {
            o.video = value();
        } else if (a == "--stop") {
            if (!ParseLong(value(), n) || n < 1) Die("--stop takes a present count of 1 or more");
            o.stop = n;
        } else if (a == "--quiet") {
            o.progress = false;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (a == "--version") {
            std::printf("zingorbals-capture %s\n", ProgramVersion());
            std::exit(0);
        } else {
            std::fputs(kUsage, stderr);
            Die("unknown option " + a);
        }
    }
    return o;
}

bool MakeDirs(const std::string& path) {
    std::string part;
    std::stringstream ss(path);
    std::string item;
    if (!path.empty() && path[0] == '/') part = "/";
    while (std::getline(ss, item, '/')) {
        if (item.empty()) continue;
        part += item + "/";
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class Capture {
public:
    explicit Capture(Options o) : opt_(std::move(o)) {}

    void Start() {
        if (!opt_.frames.Empty() && !MakeDirs(opt_.out_dir)) Die("cannot make " + opt_.out_dir);
        wav_path_ = opt_.wav;
        if (!opt_.video.empty()) {
            if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) Die("--video needs ffmpeg");
            video_tmp_ = opt_.video + ".video.mp4";
            temp_files.push_back(video_tmp_);
            if (wav_path_.empty()) {
                wav_path_ = opt_.video + ".sound.wav";
                wav_tmp_ = true;
                temp_files.push_back(wav_path_);
            }
            std::string cmd = "ffmpeg -hide_banner -loglevel error -y -f rawvideo -pix_fmt rgba -s 800x600 "
                              "-framerate 60 -i - -c:v libx264 -preset veryfast -crf 18 -pix_fmt yuv420p " +
                              Quote(video_tmp_);
            video_ = popen(cmd.c_str(), "w");
            if (!video_) Die("cannot start ffmpeg");
        }
        if (!wav_path_.empty() && !wav_.Open(wav_path_, kRate, 2)) Die("cannot write " + wav_path_);
        started_ = std::chrono::steady_clock::now();
        ApplyScript(1);   // events stamped before the first frame
    }

    // After the rules have drawn present n: save what is asked for, render its 1/60 s of sound,
    // then feed the script's events for the next frame.
    void Present(long n) {
        SetCapturePresents(n);
        bool png = opt_.frames.Contains(n);
        if (png || video_) ReadFramePixels(pixels_);
        if (png) {
            char name[64];
            std::snprintf(name, sizeof name, "/frame_%06ld.png", n);
            if (!WritePng(opt_.out_dir + name, pixels_.data(), kDisplayWidth, kDisplayHeight))
                Die(std::string("cannot write ") + opt_.out_dir + name);
        }
        if (video_ && std::fwrite(pixels_.data(), 1, pixels_.size(), video_) != pixels_.size())
            Die("ffmpeg stopped taking frames");
        if (wav_.frames_written() || !wav_path_.empty()) {
            CommitCaptureSounds();
            // Exactly 44100 frames per 60 presents, whatever the rounding of one present.
            long target = (n * kRate) / kFps, have = (long)((n - 1) * kRate / kFps);
            audio_.resize(2 * (size_t)(target - have));
            RenderCaptureAudio(audio_.data(), (size_t)(target - have));
            if (!wav_.Write(audio_.data(), audio_.size())) Die("cannot write " + wav_path_);
        }
        Progress(n);
        if (opt_.stop >= 0 && n >= opt_.stop) EndProgram(0);
        ApplyScript(n + 1);
    }

    void Finish(int status) {
        if (opt_.progress && progress_shown_) std::fputc('\n', stderr);
        if (!wav_.Close()) Die("cannot finish " + wav_path_);
        if (video_) {
            if (pclose(video_) != 0) Die("ffmpeg failed on the video");
            video_ = nullptr;
            std::string cmd = "ffmpeg -nostdin -hide_banner -loglevel error -y -i " + Quote(video_tmp_) + " -i " +
                              Quote(wav_path_) + " -c:v copy -c:a aac -b:a 192k -shortest " + Quote(opt_.video);
            int rc = std::system(cmd.c_str());
            std::remove(video_tmp_.c_str());
            if (wav_tmp_) std::remove(wav_path_.c_str());
            if (rc != 0) Die("ffmpeg could not add the sound to " + opt_.video);
        }
        (void)status;
    }

private:
    // Feeds the events stamped up to `frame`. Present pumps the back end's own (empty) event batch
    // right after this, which would end a press and release of the same batch before the rules
    // saw the key held: so a "press" goes down now and is released with the next frame's events.
    void ApplyScript(long frame) {
        for (int key : tapped_) FeedInput(InputKind::KeyUp, key);
        tapped_.clear();
        for (; next_event_ < opt_.script.size() && opt_.script[next_event_].frame <= frame; ++next_event_) {
            const ScriptEvent& e = opt_.script[next_event_];
            switch (e.kind) {
                case ScriptEvent::kPress: FeedInput(InputKind::KeyDown, e.key); tapped_.push_back(e.key); break;
                case ScriptEvent::kDown: FeedInput(InputKind::KeyDown, e.key); break;
                case ScriptEvent::kUp: FeedInput(InputKind::KeyUp, e.key); break;
                case ScriptEvent::kClick: FeedInput(InputKind::Click); break;
                case ScriptEvent::kClose: FeedInput(InputKind::Close); break;
            }
        }
    }

    // Without --stop, a script that ends with Escape or a close request most likely ends the
    // program there (in the game; in the intro it would only end the intro): 0 if it does not.
    long ScriptEnd() const {
        if (opt_.script.empty()) return 0;
        const ScriptEvent& e = opt_.script.back();
        bool ends = e.kind == ScriptEvent::kClose ||
                    (e.key == kKeyEscape && (e.kind == ScriptEvent::kPress || e.kind == ScriptEvent::kDown));
        return ends ? e.frame - 1 : 0;
    }

    void Progress(long n) {
        if (!opt_.progress) return;
        auto now = std::chrono::steady_clock::now();
        double secs = std::chrono::duration<double>(now - started_).count();
        if (secs < next_report_) return;
        next_report_ = secs + (isatty(2) ? 0.5 : 5.0);
        double fps = n / std::max(secs, 1e-6);
        char left[48] = "";
        long end = opt_.stop > 0 ? opt_.stop : ScriptEnd();
        if (end > n) std::snprintf(left, sizeof left, ", %.0f s left", (end - n) / std::max(fps, 1e-6));
        std::fprintf(stderr, "%scapture: %ld frames, %.1f frames/s (%.1fx real time)%s%s",
                     isatty(2) ? "\r" : "", n, fps, fps / kFps, left, isatty(2) ? "   " : "\n");
        progress_shown_ = true;
    }

    Options opt_;
    std::vector<uint8_t> pixels_;
    std::vector<int16_t> audio_;
    WavWriter wav_;
    std::string wav_path_, video_tmp_;
    bool wav_tmp_ = false;
    FILE* video_ = nullptr;
    size_t next_event_ = 0;
    std::vector<int> tapped_;   // keys of "press" events, released with the next frame's events
    std::chrono::steady_clock::time_point started_;
    double next_report_ = 1.0;
    bool progress_shown_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    Options options = ParseOptions(argc, argv);
    // Offscreen OpenGL through EGL: no window is shown and no X display is needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Ctrl-C stops the capture, rather than becoming a close request that would only end the intro.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A dead ffmpeg shows as a failed write, reported, not as a silent SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    CaptureSettings settings;
    settings.answer = options.answer;
    settings.clock_start = options.seed;
    static Capture session(std::move(options));
    settings.on_end = [](int status) { session.Finish(status); };
    SetCaptureSettings(settings);
    session.Start();
    SetFramePacing(false);
    static long presents = 0;
    DisplayHooks hooks;
    hooks.frame_end = CommitCaptureSounds;
    hooks.present_observer = [] { session.Present(++presents); };
    SetDisplayHooks(std::move(hooks));
    EndProgram(RunProgram());
}
