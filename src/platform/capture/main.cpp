// zingorbals-capture: runs the program's very start-up, loops and rules offline, with a virtual
// clock that advances exactly 1/60 s per present, and writes chosen frames as PNG, the sound as a
// WAV and, with ffmpeg, a video. Keys come from a script (or a recording of a live game, with its
// answer and seed), so two runs give the same bytes.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#ifdef _WIN32
#include <direct.h>
#endif
#include <thread>
#include <vector>

#include "platform/capture/capture_platform.h"
#include "platform/audio/audio.h"
#include "platform/capture/frame_set.h"
#include "platform/capture/png_queue.h"
#include "platform/capture/video_pipe.h"
#include "encoders/encoders.h"
#include "frame/command_line.h"
#include "frame/program.h"
#include "frame/state.h"
#include "platform/core/key_script.h"
#include "platform/core/session.h"
#include "platform/display.h"
#include "platform/gl/gl_display.h"
#include "platform/input.h"

namespace {

constexpr int kRate = 44100;
constexpr int kFps = 60;

const char* kUsage =
    "usage: zingorbals-capture [options]\n"
    "  --answer yes|no|cancel  the start-up question's answer (default: the script's, else no)\n"
    "  --seed N                the clock at start, which seeds the random numbers (default: the\n"
    "                          script's, else 1)\n"
    "  --script FILE           key script or recording made by zingorbals --record\n"
    "  --frames LIST           presents saved as PNG: all, none, 0-600, 1,100,5000 (default none)\n"
    "  --out DIR               where the PNG frames go (default capture/frames)\n"
    "  --wav FILE              the sound, 44100 Hz stereo 16-bit\n"
    "  --video FILE            an H.264 + AAC video at 60 fps (needs ffmpeg on PATH)\n"
    "  --stop N                end after present N (exit status 0)\n"
    "  --quiet                 no progress line\n"
    "  --version               print the version and exit\n"
    "Without --stop the script must end the program (Escape or close in the game).\n"
    "Key script lines: \"120 press KEY\" (a tap, held one frame), \"300 down KEY\", \"318 up KEY\",\n"
    "\"330 repeat KEY\", \"340 unfocus\", \"400 click\", \"500 close\"; before the first event\n"
    "optionally \"answer no\" and \"seed N\"; '#' starts a comment.\n"
    "Keys: Escape, Return (or Enter), Space, Left, Up, Right.\n";

struct Options {
    std::optional<Answer> answer;
    std::optional<uint32_t> seed;
    KeyScript script;
    std::string script_path;   // as given; empty without --script
    FrameSet frames;
    std::string out_dir = "capture/frames";
    std::string wav, video;
    long stop = -1;
    bool progress = true;
};

// Paths are shown as given, but never with control characters in them.
std::string Shown(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += (char)c;
        }
    }
    return out;
}

// Every way out ends here: the process ends at once, without running static destructors while
// the platform's objects may still be in use further up this stack.
[[noreturn]] void Leave(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

// A mistake on the command line, before anything was written.
[[noreturn]] void Refuse(const std::string& message) {
    std::fprintf(stderr, "zingorbals-capture: %s\n", message.c_str());
    Leave(2);
}

// 64 bits wide everywhere (a long is 32 on Windows, too narrow for a seed).
bool ParseLong(const char* s, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s, &end, 10);
    return s[0] && !*end && errno == 0 && out >= 0;
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    std::string error;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Refuse("missing value after " + a);
            return argv[++i];
        };
        auto named = [&](const char* what) {
            std::string v = value();
            if (v.empty()) Refuse(a + " needs " + what + ", not an empty name");
            return v;
        };
        long long n = 0;
        if (a == "--answer") {
            std::string v = value();
            if (v == "yes") o.answer = Answer::Yes;
            else if (v == "no") o.answer = Answer::No;
            else if (v == "cancel") o.answer = Answer::Cancel;
            else Refuse("--answer takes yes, no or cancel");
        } else if (a == "--seed") {
            if (!ParseLong(value().c_str(), n) || n > 0xffffffffLL) Refuse("--seed takes a number 0..4294967295");
            o.seed = (uint32_t)n;
        } else if (a == "--script") {
            const std::string path = named("a file");
            std::string text, cut_short;
            if (!ReadKeyScriptFile(path, text, error)) Refuse("cannot read the script: " + Shown(error));
            if (!ParseKeyScript(text, o.script, error, &cut_short)) Refuse(Shown(path) + ": " + error);
            if (!cut_short.empty())
                std::fprintf(stderr, "zingorbals-capture: %s ends in a line cut short, left out (%s)\n",
                             Shown(path).c_str(), cut_short.c_str());
            o.script_path = path;
        } else if (a == "--frames") {
            const std::string v = named("a frame list");
            if (!o.frames.Parse(v, error)) Refuse(Shown(error));
        } else if (a == "--out") {
            o.out_dir = named("a directory");
        } else if (a == "--wav") {
            o.wav = named("a file");
        } else if (a == "--video") {
            o.video = named("a file");
        } else if (a == "--stop") {
            if (!ParseLong(value().c_str(), n) || n < 1) Refuse("--stop takes a present count of 1 or more");
            o.stop = (long)std::min<long long>(n, LONG_MAX);   // never reached where a long is 32 bits
        } else if (a == "--quiet") {
            o.progress = false;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            Leave(0);
        } else if (a == "--version") {
            std::printf("zingorbals-capture %s\n", ProgramVersion());
            Leave(0);
        } else {
            std::fputs(kUsage, stderr);
            Refuse("unknown option " + Shown(a));
        }
    }
    // What the command line says wins over what the script says.
    if (!o.answer) o.answer = o.script.answer.value_or(Answer::No);
    if (!o.seed) o.seed = o.script.seed.value_or(kDefaultScriptSeed);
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
#ifdef _WIN32
        if (_mkdir(part.c_str()) != 0 && errno != EEXIST) return false;
#else
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
#endif
    }
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

volatile std::sig_atomic_t stop_signal = 0;
void OnSignal(int sig) { stop_signal = sig; }


// True when the script has something that may end the program: Escape or a close request.
bool MayEnd(const KeyScript& script) {
    return std::any_of(script.events.begin(), script.events.end(), [](const ScriptEvent& e) {
        return e.kind == ScriptEvent::kClose ||
               (e.key == kKeyEscape && (e.kind == ScriptEvent::kPress || e.kind == ScriptEvent::kDown));
    });
}

// The present of the script's last events (0: none).
long LastFrame(const KeyScript& script) { return script.events.empty() ? 0 : script.events.back().frame; }

class Capture {
public:
    explicit Capture(Options o) : opt_(std::move(o)) {}

    void Start() {
        if (opt_.stop < 0 && opt_.answer != Answer::Cancel && !MayEnd(opt_.script)) {
            const long last = LastFrame(opt_.script);
            const std::string what = opt_.script_path.empty()         ? "no script"
                                     : opt_.script.events.empty() ? Shown(opt_.script_path) + " holds no events"
                                                                  : "the script never ends the program";
            Refuse(what + " and no --stop: nothing would end the capture (give --stop N" +
                   (last ? ", e.g. --stop " + std::to_string(last) : std::string()) + ")");
        }
        if (!opt_.frames.Empty() && !MakeDirs(opt_.out_dir)) Refuse("cannot make " + Shown(opt_.out_dir));
        if (!opt_.frames.Empty())
            pngs_ = std::make_unique<PngQueue>((int)std::max(2u, std::thread::hardware_concurrency()));
        wav_path_ = opt_.wav;
        if (!opt_.video.empty()) {
            if (!FfmpegFound()) Refuse(FfmpegMissing());
            video_tmp_ = opt_.video + ".video.mp4";
            if (wav_path_.empty()) {
                wav_path_ = opt_.video + ".sound.wav";
                wav_tmp_ = true;
            }
        }
        if (!wav_path_.empty() && !wav_.Open(wav_path_, kRate, 2))
            Fail("cannot write " + Shown(wav_tmp_ ? opt_.video : wav_path_));
        if (!opt_.video.empty()) {
            // Made here first, so that a place ffmpeg cannot write to is reported by the user's name.
            FILE* probe = std::fopen(video_tmp_.c_str(), "wb");
            if (!probe) Fail("cannot write " + Shown(opt_.video));
            std::fclose(probe);
            video_ = std::make_unique<VideoPipe>();
            if (!video_->Start(video_tmp_)) Fail("cannot start ffmpeg for " + Shown(opt_.video));
        }
        // Ctrl-C or a termination request: the outputs are finished up to the last whole present.
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        started_ = std::chrono::steady_clock::now();
    }

    // After the rules have drawn present n: save what is asked for and render its 1/60 s of sound.
    void Present(long n) {
        if (stop_signal) Interrupted(n - 1);
        const long last = LastFrame(opt_.script);
        if (opt_.stop < 0 && last > 0 && n >= last && MayEnd(opt_.script)) {
            // Everything in the script has been seen and the program goes on: it will not end.
            std::fprintf(stderr,
                         "%szingorbals-capture: the script ends at present %ld without ending the program; "
                         "the capture stops there (give --stop N to choose the end)\n",
                         opt_.progress && progress_shown_ ? "\n" : "", last);
            progress_shown_ = false;
            Finish(2);
        }
        const bool png = opt_.frames.Contains(n);
        if (png || video_) {
            auto pixels = std::make_shared<std::vector<uint8_t>>();
            ReadFramePixels(*pixels);
            FramePixels frame = std::move(pixels);
            if (png) {
                char name[64];
                std::snprintf(name, sizeof name, "/frame_%06ld.png", n);
                pngs_->Add(opt_.out_dir + name, frame);
                if (std::string failed = pngs_->Failed(); !failed.empty()) Fail("cannot write " + Shown(failed));
            }
            if (video_ && !video_->Add(frame)) Fail("ffmpeg stopped taking frames for " + Shown(opt_.video));
        }
        if (!wav_path_.empty()) {
            TheAudio().Commit();
            audio_.clear();
            TheAudio().RenderPresent(n, audio_);
            if (!wav_.Write(audio_.data(), audio_.size())) Fail("cannot write " + Shown(wav_tmp_ ? opt_.video : wav_path_));
        }
        Progress(n);
    }

    // The program ended (status 0) or the capture is to stop with `status`: finishes the PNGs,
    // the WAV and the video, then leaves.
    [[noreturn]] void Finish(int status) {
        if (opt_.progress && progress_shown_) std::fputc('\n', stderr);
        progress_shown_ = false;
        if (pngs_) {
            if (std::string failed = pngs_->Finish(); !failed.empty()) Fail("cannot write " + Shown(failed));
        }
        if (!wav_.Close()) Fail("cannot finish " + Shown(wav_tmp_ ? opt_.video : wav_path_));
        if (video_) {
            if (!video_->Finish()) Fail("ffmpeg failed on the video " + Shown(opt_.video));
            video_.reset();
            std::string cmd = "ffmpeg -nostdin -hide_banner -loglevel error -y -i " + ShellQuote(video_tmp_) + " -i " +
                              ShellQuote(wav_path_) + " -c:v copy -c:a aac -b:a 192k -shortest " + ShellQuote(opt_.video);
            const int rc = std::system(cmd.c_str());
            RemoveTemporaries();
            if (rc != 0) Fail("ffmpeg could not add the sound to " + Shown(opt_.video));
        }
        Leave(status);
    }

    // A failed write or a broken ffmpeg: the WAV is finished up to the last whole present, the
    // temporary files go, and the capture ends with status 2.
    [[noreturn]] void Fail(const std::string& message) {
        if (progress_shown_) std::fputc('\n', stderr);
        std::fprintf(stderr, "zingorbals-capture: %s\n", message.c_str());
        Abandon();
        Leave(2);
    }

private:
    [[noreturn]] void Interrupted(long last) {
        if (progress_shown_) std::fputc('\n', stderr);
        std::fprintf(stderr, "zingorbals-capture: %s after present %ld%s\n",
                     stop_signal == SIGINT ? "interrupted" : "terminated", last,
                     wav_tmp_ || wav_path_.empty() ? "" : "; the WAV holds the sound up to there");
        const int sig = stop_signal;
        Abandon();
        Leave(128 + sig);
    }

    void Abandon() {
        if (pngs_) pngs_->Finish();   // no half-written picture stays behind
        wav_.Close();
        video_.reset();
        RemoveTemporaries();
    }

    void RemoveTemporaries() {
        if (!video_tmp_.empty()) std::remove(video_tmp_.c_str());
        if (wav_tmp_) std::remove(wav_path_.c_str());
    }

    void Progress(long n) {
        if (!opt_.progress) return;
        auto now = std::chrono::steady_clock::now();
        double secs = std::chrono::duration<double>(now - started_).count();
        if (secs < next_report_) return;
        next_report_ = secs + (isatty(2) ? 0.5 : 5.0);
        double fps = n / std::max(secs, 1e-6);
        char left[48] = "";
        long end = opt_.stop > 0 ? opt_.stop : LastFrame(opt_.script);
        if (end > n) std::snprintf(left, sizeof left, ", %.0f s left", (end - n) / std::max(fps, 1e-6));
        std::fprintf(stderr, "%scapture: %ld frames, %.1f frames/s (%.1fx real time)%s%s",
                     isatty(2) ? "\r" : "", n, fps, fps / kFps, left, isatty(2) ? "   " : "\n");
        progress_shown_ = isatty(2);
    }

    Options opt_;
    std::unique_ptr<PngQueue> pngs_;
    std::unique_ptr<VideoPipe> video_;
    std::vector<int16_t> audio_;
    WavWriter wav_;
    std::string wav_path_, video_tmp_;
    bool wav_tmp_ = false;
    std::chrono::steady_clock::time_point started_;
    double next_report_ = 1.0;
    bool progress_shown_ = false;
};

Capture* capture = nullptr;

}  // namespace

int main(int argc, char** argv) {
    Options options = ParseOptions(argc, argv);
#ifdef _WIN32
    // A window that is never shown; its frames are drawn offscreen (frame target) and read back.
    ForceFrameTarget(true);
#else
    // Offscreen OpenGL through EGL: no window is shown and no X display is needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
#endif
    // Ctrl-C stops the capture (our own handler), rather than becoming a close request that would
    // only end the intro.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A dead ffmpeg shows as a failed write, reported, not as a silent SIGPIPE.
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
    SessionSetup setup;
    setup.program = "zingorbals-capture";
    setup.answer = options.answer;
    setup.seed = options.seed;
    setup.virtual_clock = true;
    if (!options.script_path.empty()) setup.script = options.script;
    setup.stop = options.stop;
    capture = new Capture(std::move(options));   // lives until the process ends
    SetCaptureEnd([](int status) { capture->Finish(status); });
    capture->Start();
    MakeSession(std::move(setup));
    SetFramePacing(false);
    // "Yes" draws the same 800 x 600 frames as "no"; scaling each to a screen nobody sees is waste.
    SetWindowUnseen(true);
    DisplayHooks hooks;
    hooks.frame_end = [] { TheAudio().Commit(); };
    hooks.present_observer = [] { capture->Present(TheSession().presents()); };
    SetDisplayHooks(std::move(hooks));
    const int status = RunProgram();
    // Where the game stood when it ended by itself: tests compare a recorded run with its replays.
    if (std::getenv("ZINGORBALS_STATE_LINE")) std::printf("%s\n", StateLine().c_str());
    EndProgram(status);
}
