#include "platform/capture/outputs.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <sstream>
#include <sys/stat.h>
#ifdef _WIN32
#include <direct.h>
#endif
#include <thread>

#include "platform/audio/audio.h"
#include "platform/capture/messages.h"
#include "platform/capture/segments.h"
#include "platform/core/session/file_beside.h"
#include "platform/gl/gl_display.h"
#include "platform/host.h"

namespace {

constexpr int kRate = 44100;
constexpr int kFps = 60;

bool MakeDirs(const std::string& path) {
    std::string part(path.rfind('/', 0) == 0 ? 1 : 0, '/');   // an absolute path starts at the root
    std::stringstream ss(path);
    std::string item;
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

const char* SignalWords(int sig) {
    if (sig == SIGINT) return "interrupted";
#ifdef SIGHUP
    if (sig == SIGHUP) return "ended by a hang-up";
#endif
    return "terminated";
}

}  // namespace

void Capture::Start() {
    if (!opt_.frames.Empty() && !MakeDirs(opt_.out_dir)) Refuse("cannot make " + Shown(opt_.out_dir));
    if (!opt_.video.empty()) {
        if (!VideoPipe::Available()) Refuse(VideoPipe::Missing());
        // The pieces of the picture and the encoded sound wait in a folder of the capture's own
        // until ffmpeg joins them; a place ffmpeg cannot write to is reported by the user's name.
        if (!MakeFolderBeside(opt_.video, ".pieces-", pieces_)) {
            pieces_.clear();
            Fail("cannot write " + Shown(opt_.video));
        }
    }
    // Ctrl-C, a termination request or the terminal closed: the outputs are finished up to the
    // last whole present. The workers take the same handlers with them.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
#ifdef SIGHUP
    std::signal(SIGHUP, OnSignal);
#endif
    const int jobs = opt_.jobs ? opt_.jobs : DefaultJobs();
    const bool drawing = !opt_.video.empty() || !opt_.frames.Empty();
    if (jobs > 1 && drawing) {
        bool ok = true;
        worker_ = workers_.Fork(jobs, ok);
        if (!ok) Fail("cannot start the capture's workers");
        coordinating_ = worker_ < 0;
    }
    const int cores = (int)std::max(1u, std::thread::hardware_concurrency());
    if (!opt_.frames.Empty() && !coordinating_)
        pngs_ = std::make_unique<PngQueue>(std::max(2, cores / std::max(1, workers_.jobs())));
    if (!opt_.video.empty() && !coordinating_) video_ = std::make_unique<SegmentWriter>(pieces_, opt_.segment_presents);
    if (Worker()) piece_ = workers_.Claim();
    started_ = std::chrono::steady_clock::now();
    SkipDrawing(!Draws(1));
    if (Worker()) {
        opt_.progress = false;   // the capture's own process shows the workers' progress
        return;
    }
    wav_path_ = opt_.wav;
    if (!wav_path_.empty() && !wav_.Open(wav_path_, kRate, 2)) Fail("cannot write " + Shown(wav_path_));
    if (!opt_.video.empty()) {
        sound_ = std::make_unique<SoundPipe>();
        if (!sound_->Start(SoundName())) Fail("cannot start ffmpeg for " + Shown(opt_.video));
    }
}

std::string Capture::SoundName() const { return pieces_ + "/sound.m4a"; }

// Whether this process reads present n back: a frame nobody keeps is not even drawn.
bool Capture::Draws(long n) const {
    if (coordinating_) return false;
    if (Worker() && SegmentOf(n, opt_.segment_presents) != piece_) return false;
    return video_ || opt_.frames.Contains(n);
}

void Capture::Present(long n) {
    if (stop_signal) Interrupted();
    const long last = LastFrame(opt_.script.events);
    if (opt_.stop < 0 && last > 0 && n >= last && ScriptMayEnd(opt_.script) && !HostRunEnding()) {
        // Everything in the script has been seen and the program goes on: it will not end. (A
        // close request the intro left for the game ends it after this present.)
        if (!Worker())
            std::fprintf(stderr,
                         "%szingorbals-capture: the script ends at present %ld without ending the program; "
                         "the capture stops there (give --stop N to choose the end)\n",
                         opt_.progress && progress_shown_ ? "\n" : "", last);
        progress_shown_ = false;
        Finish(2);
    }
    if (Draws(n)) {
        auto pixels = std::make_shared<std::vector<uint8_t>>();
        ReadFramePixels(*pixels);
        FramePixels frame = std::move(pixels);
        if (opt_.frames.Contains(n)) {
            char name[64];
            std::snprintf(name, sizeof name, "/frame_%06ld.png", n);
            pngs_->Add(opt_.out_dir + name, frame);
            if (std::string failed = pngs_->Failed(); !failed.empty()) Fail("cannot write " + Shown(failed));
        }
        if (video_ && !video_->Add(n, frame)) Fail("ffmpeg stopped taking frames for " + Shown(opt_.video));
        ++drawn_;
    }
    // A worker past its piece takes the first that no worker has taken: always one further on.
    if (Worker() && SegmentOf(n + 1, opt_.segment_presents) > piece_) piece_ = workers_.Claim();
    SkipDrawing(!Draws(n + 1));
    // The frame's new sounds become audible here, once a present and before its sound is
    // rendered, so that they are heard from this present on (the tool has no audio device to
    // hand them to after the present).
    TheAudio().Commit();
    if (!wav_path_.empty() || sound_) {
        audio_.clear();
        TheAudio().RenderPresent(n, audio_);
        if (!wav_path_.empty() && !wav_.Write(audio_.data(), audio_.size())) Fail("cannot write " + Shown(wav_path_));
        if (sound_ && !sound_->Write(audio_.data(), audio_.size()))
            Fail("ffmpeg stopped taking the sound for " + Shown(opt_.video));
    } else {
        // The sound effects' channels end as they are played out, and only then: unplayed,
        // every effect of a long game would stay, and be looked through at every new one.
        TheAudio().SkipPresent(n);
    }
    done_ = n;
    if (Worker()) {
        workers_.Report(worker_, drawn_);
    } else if (coordinating_) {
        if (std::string failure; !workers_.Ended(failure) && !failure.empty()) Fail(failure);
        Progress(workers_.Drawn());
    } else {
        Progress(n);
    }
}

// The rules have run to the end here; the workers draw on.
void Capture::WaitForWorkers() {
    for (;;) {
        if (stop_signal) Interrupted();
        std::string failure;
        if (workers_.Ended(failure)) return;
        if (!failure.empty()) Fail(failure);
        Progress(workers_.Drawn());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void Capture::Finish(int status) {
    if (pngs_) {
        if (std::string failed = pngs_->Finish(); !failed.empty()) Fail("cannot write " + Shown(failed));
    }
    if (video_ && !video_->Finish()) Fail("ffmpeg failed on the video " + Shown(opt_.video));
    // A worker's files are the capture's now, whatever the program's end said.
    if (Worker()) Leave(0);
    if (coordinating_) WaitForWorkers();
    if (opt_.progress && progress_shown_) std::fputc('\n', stderr);
    progress_shown_ = false;
    if (!wav_.Close()) Fail("cannot finish " + Shown(wav_path_));
    if (sound_ && !sound_->Finish()) Fail("ffmpeg failed on the sound of " + Shown(opt_.video));
    if (!opt_.video.empty()) {
        const long pieces = done_ > 0 ? SegmentOf(done_, opt_.segment_presents) + 1 : 0;
        const bool joined = pieces > 0 && JoinSegments(pieces_, pieces, SoundName(), opt_.video);
        video_.reset();
        RemoveTemporaries();
        if (!joined) Fail("ffmpeg could not join the video and its sound into " + Shown(opt_.video));
    }
    Leave(status);
}

void Capture::Fail(const std::string& message) {
    // ffmpeg ended by the same Ctrl-C or hang-up (it shares the terminal): the signal is the news.
    if (stop_signal) Interrupted();
    if (progress_shown_) std::fputc('\n', stderr);
    std::fprintf(stderr, "zingorbals-capture: %s\n", message.c_str());
    Abandon();
    Leave(2);
}

void Capture::Interrupted() {
    const int sig = stop_signal;
    // A worker leaves the telling to the capture's own process, which it shares the signal with.
    if (!Worker()) {
        if (progress_shown_) std::fputc('\n', stderr);
        std::fprintf(stderr, "zingorbals-capture: %s after present %ld%s\n", SignalWords(sig), done_,
                     wav_path_.empty() ? "" : "; the WAV holds the sound up to there");
    }
    Abandon();
    Leave(128 + sig);
}

void Capture::Abandon() {
    if (pngs_) pngs_->Finish();   // no half-written picture stays behind
    if (video_) video_->Abandon();
    if (Worker()) return;
    workers_.Stop();
    wav_.Close();
    sound_.reset();
    RemoveTemporaries();
}

void Capture::RemoveTemporaries() {
    if (!pieces_.empty()) RemoveSegments(pieces_);
}

void Capture::Progress(long n) {
    if (!opt_.progress) return;
    auto now = std::chrono::steady_clock::now();
    double secs = std::chrono::duration<double>(now - started_).count();
    if (secs < next_report_) return;
    next_report_ = secs + (isatty(2) ? 0.5 : 5.0);
    double fps = n / std::max(secs, 1e-6);
    char left[48] = "";
    long end = opt_.stop > 0 ? opt_.stop : LastFrame(opt_.script.events);
    if (end > n) std::snprintf(left, sizeof left, ", %.0f s left", (end - n) / std::max(fps, 1e-6));
    std::fprintf(stderr, "%scapture: %ld frames, %.1f frames/s (%.1fx real time)%s%s",
                 isatty(2) ? "\r" : "", n, fps, fps / kFps, left, isatty(2) ? "   " : "\n");
    progress_shown_ = isatty(2);
}
