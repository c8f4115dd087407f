// The music driver: cued modules rendered by DUMB on RtAudio's stream thread (44100 Hz, stereo,
// int16). A paused channel renders nothing and the stream plays silence; the stream is never
// stopped from the main thread, since stopStream blocks while it drains. Any failure of RtAudio
// (no API with a device, an exception anywhere) leaves the music silent and the program running.
#include <rtaudio/RtAudio.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/mixer.h"
#include "platform/core/module_renderer.h"
#include "platform/music.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/quiet_stderr.h"

namespace {

constexpr unsigned kRate = 44100;

struct MusicVoice {
    uint32_t id = 0;
    std::unique_ptr<ModuleRenderer> renderer;
    std::atomic<bool> playing{false};   // written by the main thread, read by the stream thread
};

std::mutex voices_mutex;                // guards the list, not the pause state
std::vector<std::shared_ptr<MusicVoice>> voices;
std::unique_ptr<RtAudio> stream;
// Closes the previous stream (see CloseMusicStream); joined at exit at the latest.
struct Closer : std::thread {
    using std::thread::operator=;
    ~Closer() {
        if (joinable()) join();
    }
} closer;
std::atomic<bool> stream_failed{false};
std::atomic<bool> stream_held{false};   // the window is unseen: silence, and the song waits

std::shared_ptr<MusicVoice> FindVoice(uint32_t id) {
    std::lock_guard lock(voices_mutex);
    for (auto& v : voices)
        if (v->id == id) return v;
    return nullptr;
}

int StreamCallback(void* output, void*, unsigned frames, double, RtAudioStreamStatus, void*) {
    auto* out = static_cast<int16_t*>(output);
    std::fill_n(out, 2 * size_t(frames), int16_t(0));
    if (stream_failed.load()) return 2;   // abort: the music goes silent
    if (stream_held.load(std::memory_order_acquire)) return 0;
    static thread_local std::vector<int16_t> buffer;
    if (buffer.size() < 2 * size_t(frames)) buffer.resize(2 * size_t(frames));
    std::lock_guard lock(voices_mutex);
    for (auto& v : voices) {
        if (!v->playing.load(std::memory_order_acquire)) continue;
        size_t got = v->renderer->Render(buffer.data(), frames);
        for (size_t i = 0; i < 2 * got; ++i)
            out[i] = int16_t(std::clamp(int(out[i]) + int(buffer[i]), -32768, 32767));
    }
    return 0;
}

// Without an error callback RtAudio throws from its stream thread (a lost server would end the
// process). A lost server reaches us only as a write-error warning, each time round a loop that
// then spins at full speed: any report while streaming aborts the stream from its own thread.
void StreamError(RtAudioError::Type, const std::string&) { stream_failed.store(true); }

}  // namespace

void OpenMusicStream() {
    if (stream) return;
    if (closer.joinable()) closer.join();   // the old stream's error flag must not reach the new one
    QuietStderr quiet;
    try {
        auto rt = std::make_unique<RtAudio>(RtAudio::UNSPECIFIED);
        rt->showWarnings(false);
        if (rt->getDeviceCount() == 0) return;
        RtAudio::StreamParameters params;
        params.deviceId = rt->getDefaultOutputDevice();
        params.nChannels = 2;
        params.firstChannel = 0;
        RtAudio::StreamOptions options;
        options.streamName = "ZiNgOrbals";
        unsigned frames = 1024;
        rt->openStream(&params, nullptr, RTAUDIO_SINT16, kRate, &frames, StreamCallback, nullptr,
                       &options, StreamError);
        if (!rt->isStreamOpen()) return;
        stream_failed.store(false);   // what was reported while probing does not count
        rt->startStream();
        stream = std::move(rt);
    } catch (...) {
        // RtAudioError, or anything from a back end: the music stays silent.
    }
}

void CloseMusicStream(bool wait) {
    if (stream) {
        // Aborting a PulseAudio stream takes RtAudio a quarter to three quarters of a second; the
        // channels are paused by now, so let the stream go on a thread of its own.
        if (closer.joinable()) closer.join();
        closer = std::thread([rt = std::move(stream)]() mutable {
            try {
                if (rt->isStreamRunning()) rt->abortStream();
                if (rt->isStreamOpen()) rt->closeStream();
            } catch (...) {
            }
            rt.reset();
        });
    }
    if (wait && closer.joinable()) closer.join();
    // The music driver is gone: its channels go with it.
    std::lock_guard lock(voices_mutex);
    voices.clear();
}

void HoldMusicStream(bool held) { stream_held.store(held, std::memory_order_release); }

MusicChannel CueMusic(const MusicRef& music) {
    MusicChannel ch{Mixer::NewId()};
    if (!music) return ch;
    auto voice = std::make_shared<MusicVoice>();
    voice->id = ch.id;
    voice->renderer = std::make_unique<ModuleRenderer>(music, int(kRate));
    std::lock_guard lock(voices_mutex);
    voices.push_back(std::move(voice));
    return ch;
}

void ResumeMusic(MusicChannel ch) {
    if (auto v = FindVoice(ch.id)) v->playing.store(true, std::memory_order_release);
}

void PauseMusic(MusicChannel ch) {
    if (auto v = FindVoice(ch.id)) v->playing.store(false, std::memory_order_release);
}
