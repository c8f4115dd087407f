#pragma once
// The test spy: a back end of the platform contract for headless tests of the rules. Draw calls and
// sound operations are noted, keys, clicks, close requests and the start-up answer are scripted,
// the clock is a counter. Reach it through spy().
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

struct DrawCall {
    enum Kind { kImage, kPlot, kOval, kText } kind;
    const Image* image = nullptr;
    int frame = 0;
    float x = 0, y = 0, w = 0, h = 0;
    std::string text;
    int r = 255, g = 255, b = 255;
    float alpha = 1;
    Blend blend = Blend::Masked;
    float rotation = 0, scale_x = 1, scale_y = 1;
    int vx = 0, vy = 0, vw = kDisplayWidth, vh = kDisplayHeight;   // viewport when drawn
};

struct SoundCall {
    enum Kind { kPlay, kStop, kPause, kResume, kVolume, kPan } kind;
    uint32_t channel = 0;
    const Sound* sound = nullptr;
    float value = 0;
};

struct RecordedChannel {
    const Sound* sound = nullptr;
    float volume = 1, pan = 0;
    bool playing = false, paused = false;
};

struct Spy {
    // Display and drawing.
    bool display_open = false;
    bool display_fails = false;          // OpenDisplay answers false and opens nothing
    bool fullscreen = false;
    bool pointer_hidden = false;
    int display_width = kDisplayWidth, display_height = kDisplayHeight;   // a benchmark may widen the field
    std::string title;
    bool record_draws = true;            // off for long runs
    std::vector<DrawCall> draws;         // this frame's calls: cleared by Cls
    int presents = 0;
    int r = 255, g = 255, b = 255;
    float alpha = 1;
    Blend blend = Blend::Masked;
    float rotation = 0, scale_x = 1, scale_y = 1;
    int vx = 0, vy = 0, vw = kDisplayWidth, vh = kDisplayHeight;
    // Called at the end of every Present with the present count; scripts input for the next frame.
    std::function<void(int)> on_present;

    // Input.
    std::map<int, int> key_hits;
    std::map<int, bool> key_down;
    int mouse_hits = 0;
    bool close_request = false;
    int flushes = 0;

    // System.
    Answer answer = Answer::No;
    std::string asked_text, asked_caption;
    uint32_t clock_ms = 0;               // Millisecs() answers this; each Present adds 16 or 17
    int end_status = -1;

    // Audio.
    bool music_driver = false, sound_driver = false;
    bool record_sounds = true;           // off for long runs
    std::vector<SoundCall> sounds;
    std::map<uint32_t, RecordedChannel> channels;
    uint32_t next_channel = 1;
    std::map<uint32_t, bool> music_paused;   // by music channel id
    uint32_t next_music = 1;

    // Scripting helpers.
    void PressKey(int key, int times = 1) { key_hits[key] += times; }
    void HoldKey(int key, bool down) { key_down[key] = down; }
    int Count(DrawCall::Kind kind) const;
};

Spy& spy();
// A fresh spy (and nothing else: the rules' state is reset with ResetState()).
void ResetSpy();

// Thrown by EndProgram in this back end so that a test can run the program's loops to their end.
struct ProgramEnded {
    int status;
};
