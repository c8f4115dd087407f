// The real audio devices, heard through the PulseAudio null sink that scripts/with-display starts:
// its monitor is recorded with parec while a driver plays.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/music.h"
#include "platform/audio/audio.h"
#include "platform/sdl/audio_device.h"
#include "platform/sound.h"

namespace {

// Records the sink's monitor (44100 Hz stereo s16) for as long as it lives.
class SinkRecording {
public:
    explicit SinkRecording(const std::string& sink) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            std::string device = "--device=" + sink + ".monitor";
            execlp("parec", "parec", device.c_str(), "--format=s16le", "--rate=44100",
                   "--channels=2", "--raw", (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        fd_ = fds[0];
        reader_ = std::thread([this] {
            int16_t buf[4096];
            ssize_t n;
            while ((n = read(fd_, buf, sizeof buf)) > 0) samples_.insert(samples_.end(), buf, buf + n / 2);
        });
    }
    // Stops recording; the recorded interleaved samples.
    std::vector<int16_t> Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (reader_.joinable()) reader_.join();
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        return samples_;
    }
    ~SinkRecording() { Stop(); }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread reader_;
    std::vector<int16_t> samples_;
};

struct Levels { double left = 0, right = 0; size_t frames = 0; };

Levels Rms(const std::vector<int16_t>& s) {
    Levels l;
    l.frames = s.size() / 2;
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        l.left += double(s[i]) * s[i];
        l.right += double(s[i + 1]) * s[i + 1];
    }
    if (l.frames) {
        l.left = std::sqrt(l.left / l.frames);
        l.right = std::sqrt(l.right / l.frames);
    }
    return l;
}

const char* Sink() { return std::getenv("ZING_PULSE_SINK"); }

// A looping 450 Hz sine of peak 8000 (RMS about 5660).
SoundRef LoopingTone() {
    auto tone = std::make_shared<Sound>();
    tone->rate = 22050;
    tone->channels = 1;
    tone->loop = true;
    for (int i = 0; i < 2205; ++i) tone->samples.push_back(int16_t(8000 * std::sin(i * 2 * M_PI / 49.0)));
    return tone;
}

MusicRef IntroModule() {
    std::ifstream f(std::string(ZING_SOURCE_DIR) + "/assets/data/snd/wuxaintro.mod", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return ParseModule(bytes.data(), bytes.size());
}

// The null sink stalls for about a second before its monitor delivers: play for three.
void Wait(double seconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(int(seconds * 1000)));
}

TEST(AudioDevice, SoundEffectIsHeardPannedAndStops) {
    if (!Sink()) GTEST_SKIP() << "no PulseAudio null sink (run under scripts/with-display)";
    SelectSoundDriver();
    SinkRecording rec(Sink());
    Channel ch = AllocChannel();
    PlaySound(ch, LoopingTone());
    ChannelPan(ch, -1);
    ChannelVolume(ch, 1);
    TheAudio().Commit();
    Wait(3);
    EXPECT_TRUE(ChannelPlaying(ch));
    StopChannel(ch);
    EXPECT_FALSE(ChannelPlaying(ch));
    Levels l = Rms(rec.Stop());
    ShutdownAudio();
    std::printf("sound effect on the sink: %zu frames, RMS left %.0f right %.0f\n", l.frames, l.left, l.right);

    ASSERT_GT(l.frames, 22050u) << "the sink's monitor delivered under half a second";
    EXPECT_GT(l.left, 1000);   // a sine of peak 8000 has an RMS of about 5660 while it plays
    EXPECT_LT(l.right, 1);     // panned fully left
}

TEST(AudioDevice, MusicIsHeardOnceResumed) {
    if (!Sink()) GTEST_SKIP() << "no PulseAudio null sink (run under scripts/with-display)";
    MusicRef music = IntroModule();
    ASSERT_TRUE(music) << "assets/data/snd/wuxaintro.mod";

    SelectMusicDriver();
    MusicChannel ch = CueMusic(music);
    SinkRecording paused(Sink());
    Wait(2);
    Levels quiet = Rms(paused.Stop());

    SinkRecording playing(Sink());
    ResumeMusic(ch);
    Wait(3);
    PauseMusic(ch);
    Levels loud = Rms(playing.Stop());
    ShutdownAudio();
    std::printf("music on the sink: paused RMS %.0f/%.0f, playing %zu frames, RMS %.0f/%.0f\n", quiet.left,
                quiet.right, loud.frames, loud.left, loud.right);

    EXPECT_LT(quiet.left + quiet.right, 1) << "a cued channel starts paused";
    ASSERT_GT(loud.frames, 22050u) << "the sink's monitor delivered under half a second";
    EXPECT_GT(loud.left + loud.right, 200);
}

TEST(AudioDevice, HandOverWhileTheMusicPlays) {
    // The game's hand-over, with the stream thread rendering and the old stream closed on a
    // thread of its own while the sound device starts.
    if (!Sink()) GTEST_SKIP() << "no PulseAudio null sink (run under scripts/with-display)";
    MusicRef music = IntroModule();
    ASSERT_TRUE(music) << "assets/data/snd/wuxaintro.mod";
    SelectMusicDriver();
    MusicChannel mc = CueMusic(music);
    ResumeMusic(mc);
    Wait(1);
    PauseMusic(mc);
    SelectSoundDriver();
    ResumeMusic(mc);   // the music driver's channels went with it: nothing to resume
    Channel ch = AllocChannel();
    PlaySound(ch, LoopingTone());
    ChannelPan(ch, -1);
    TheAudio().Commit();
    Wait(1);   // what the server had queued of the music plays out meanwhile
    SinkRecording rec(Sink());
    Wait(3);
    EXPECT_TRUE(ChannelPlaying(ch));
    Levels l = Rms(rec.Stop());
    SelectMusicDriver();   // and back, while nothing plays
    ShutdownAudio();
    std::printf("after the hand-over: %zu frames, RMS left %.0f right %.0f\n", l.frames, l.left, l.right);

    ASSERT_GT(l.frames, 22050u) << "the sink's monitor delivered under half a second";
    EXPECT_GT(l.left, 1000);   // the effect, fully left
    EXPECT_LT(l.right, 1);     // and no music
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_) setenv(name_, old_.c_str(), 1); else unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST(AudioDevice, NoServerMeansSilenceNotFailure) {
    // With no server both drivers fall back to silence: channels still get ids, and a looping
    // sound started on one never reports playing. SDL may try only PulseAudio, so that a sound
    // card on the machine running the test cannot stand in for the missing server.
    ScopedEnv server("PULSE_SERVER", "unix:/nonexistent/zing-no-server");
    ScopedEnv driver("SDL_AUDIODRIVER", "pulseaudio");
    const SoundRef tone = LoopingTone();

    SelectMusicDriver();
    MusicChannel mc = CueMusic(nullptr);
    ResumeMusic(mc);
    SelectSoundDriver();
    Channel a = AllocChannel(), b = AllocChannel();
    EXPECT_TRUE(a && b && a.id != b.id);
    PlaySound(a, tone);
    PlaySound(b, tone);
    ChannelVolume(a, 1);
    TheAudio().Commit();
    EXPECT_FALSE(ChannelPlaying(a));
    EXPECT_FALSE(ChannelPlaying(b));
    StopChannel(a);
    ShutdownAudio();
}

}  // namespace
