#pragma once
// The tracker-module player.
#include <cstdint>
#include <memory>
#include <string>

struct Music;                               // a parsed module, owned by the platform
using MusicRef = std::shared_ptr<Music>;    // null: no music
struct MusicChannel {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
};

MusicRef LoadMusic(const std::string& name);
MusicRef ParseModule(const uint8_t* data, size_t size);
// Cues `music` for looped playback on a new channel that starts paused.
MusicChannel CueMusic(const MusicRef& music);
void ResumeMusic(MusicChannel ch);
void PauseMusic(MusicChannel ch);
