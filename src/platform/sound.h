#pragma once
// Sound effects: fully decoded samples, played on channels of the current audio driver.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Sound {
    int rate = 0;                  // sample frames per second
    int channels = 0;              // 1 or 2
    bool loop = false;             // repeats until its channel is stopped
    std::vector<int16_t> samples;  // interleaved
    size_t Frames() const { return channels ? samples.size() / channels : 0; }
};
using SoundRef = std::shared_ptr<Sound>;   // null: no sound

// Decodes an Ogg Vorbis or RIFF WAVE (PCM 16-bit) file from the store. Null on any failure.
SoundRef LoadSound(const std::string& name, bool loop);
SoundRef DecodeOgg(const uint8_t* data, size_t size, bool loop);
SoundRef DecodeWav(const uint8_t* data, size_t size, bool loop);

// A playing (or finished) sound. The id is unique for the life of the process, so a handle to an
// old channel never reaches a newer sound. id 0 is "no channel"; every operation on it is a no-op.
struct Channel {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Channel&) const = default;
};

// Sound-effect driver operations (the current audio driver).
Channel AllocChannel();
void PlaySound(Channel ch, const SoundRef& snd);   // starts at once on `ch`
void StopChannel(Channel ch);                      // idempotent; also on a finished channel
void PauseChannel(Channel ch);
void ResumeChannel(Channel ch);
void ChannelVolume(Channel ch, float volume);      // limited to 0..1
void ChannelPan(Channel ch, float pan);            // limited to -1..1
bool ChannelPlaying(Channel ch);

// Audio drivers: the music driver plays the intro; selecting the sound-effect driver shuts it down.
// A driver that cannot start falls back to silence.
void SelectMusicDriver();
void SelectSoundDriver();
