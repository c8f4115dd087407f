/*
 * Keeps the whole state of the platform in one Spy object, which the functions here read and
 * change in place of a screen, keyboard, clock or sound card. Setters such as SetColor and
 * SetViewport store the drawing state, and each draw call copies it into a DrawCall, so a setter
 * counts only for the draws after it. Input goes the other way: a test fills in hits and held
 * keys, and the program's queries take them out. Present drives time, moving the clock on and then
 * handing control to the test's hook.
 */
#include "platform/spy/spy.h"

#include <algorithm>
#include <memory>

namespace {
// Replaced as a whole by ResetSpy, so a reference got from spy() before a reset dangles after it.
std::unique_ptr<Spy> g_spy = std::make_unique<Spy>();

template <class T>
T Clamp(T v, T lo, T hi) { return std::min(std::max(v, lo), hi); }

// The text is copied, but the image is kept as a bare pointer: it must outlive the entry if a test
// looks through it.
void Record(DrawCall::Kind kind, const Image* img, int frame, float x, float y, float w, float h,
            const std::string* text = nullptr) {
    Spy& r = *g_spy;
    if (!r.record_draws) return;
    DrawCall c{};
    c.kind = kind;
    c.image = img;
    c.frame = frame;
    c.x = x; c.y = y; c.w = w; c.h = h;
    if (text) c.text = *text;
    c.r = r.r; c.g = r.g; c.b = r.b;
    c.alpha = r.alpha;
    c.blend = r.blend;
    c.rotation = r.rotation; c.scale_x = r.scale_x; c.scale_y = r.scale_y;
    c.vx = r.vx; c.vy = r.vy; c.vw = r.vw; c.vh = r.vh;
    r.draws.push_back(std::move(c));
}

void RecordSound(SoundCall::Kind kind, Channel ch, const Sound* snd = nullptr, float value = 0) {
    if (g_spy->record_sounds) g_spy->sounds.push_back(SoundCall{kind, ch.id, snd, value});
}

// Looks up without inserting, so id 0 or an unknown id gives null and leaves the map as it was.
RecordedChannel* Find(Channel ch) {
    auto it = g_spy->channels.find(ch.id);
    return it == g_spy->channels.end() ? nullptr : &it->second;
}
}  // namespace

Spy& spy() { return *g_spy; }
void ResetSpy() { g_spy = std::make_unique<Spy>(); }

int Spy::Count(DrawCall::Kind kind) const {
    return (int)std::count_if(draws.begin(), draws.end(), [&](const DrawCall& c) { return c.kind == kind; });
}

// Display and drawing.
void SetWindowTitle(const std::string& title) { g_spy->title = title; }
bool OpenDisplay(bool fullscreen) {
    if (g_spy->display_fails) return false;
    g_spy->display_open = true;
    g_spy->fullscreen = fullscreen;
    return true;
}
void HidePointer() { g_spy->pointer_hidden = true; }
int DisplayWidth() { return g_spy->display_width; }
int DisplayHeight() { return g_spy->display_height; }
void Cls() { g_spy->draws.clear(); }
void Present() {
    Spy& r = *g_spy;
    ++r.presents;
    // Steps of 16, 16 and 17 ms: from 0 the clock reads 16, 32, 49, which is close to 60 frames a
    // second in whole milliseconds.
    r.clock_ms += (r.presents % 3 == 0) ? 17 : 16;
    // Comes last, so the hook sees this frame's draws and the clock already moved on.
    if (r.on_present) r.on_present(r.presents);
}
void SetColor(int r, int g, int b) {
    g_spy->r = Clamp(r, 0, 255);
    g_spy->g = Clamp(g, 0, 255);
    g_spy->b = Clamp(b, 0, 255);
}
void SetAlpha(float a) { g_spy->alpha = Clamp(a, 0.0f, 1.0f); }
void SetBlend(Blend mode) { g_spy->blend = mode; }
void SetRotation(float degrees) { g_spy->rotation = degrees; }
void SetScale(float sx, float sy) { g_spy->scale_x = sx; g_spy->scale_y = sy; }
void SetViewport(int x, int y, int w, int h) {
    g_spy->vx = x; g_spy->vy = y; g_spy->vw = w; g_spy->vh = h;
}
void DrawImage(const Image& img, float x, float y, int frame) { Record(DrawCall::kImage, &img, frame, x, y, 0, 0); }
void Plot(float x, float y) { Record(DrawCall::kPlot, nullptr, 0, x, y, 0, 0); }
void DrawOval(float x, float y, float w, float h) { Record(DrawCall::kOval, nullptr, 0, x, y, w, h); }
void DrawText(const std::string& text, float x, float y) { Record(DrawCall::kText, nullptr, 0, x, y, 0, 0, &text); }

// Input.
int KeyHit(int key) {
    // Reading takes the hits: after two presses the first call gives 2 and the next 0.
    int n = g_spy->key_hits[key];
    g_spy->key_hits[key] = 0;
    return n;
}
bool KeyDown(int key) { return g_spy->key_down[key]; }
int MouseHit(int button) {
    if (button != 1) return 0;
    int n = g_spy->mouse_hits;
    g_spy->mouse_hits = 0;
    return n;
}
bool CloseRequested() {
    bool c = g_spy->close_request;
    g_spy->close_request = false;
    return c;
}
// Held keys are let go as well, but a pending close request stays.
void FlushKeys() {
    g_spy->key_hits.clear();
    g_spy->key_down.clear();
    g_spy->mouse_hits = 0;
    ++g_spy->flushes;
}

// System.
Answer AskYesNoCancel(const std::string& text, const std::string& caption) {
    g_spy->asked_text = text;
    g_spy->asked_caption = caption;
    return g_spy->answer;
}
uint32_t Millisecs() { return g_spy->clock_ms; }
void StartPlatform() {}
void EndProgram(int status) {
    // Stored before the throw, so the status can still be read from the spy once the stack has
    // unwound.
    g_spy->end_status = status;
    throw ProgramEnded{status};
}

// Audio.
void SelectMusicDriver() { g_spy->music_driver = true; g_spy->sound_driver = false; }
void SelectSoundDriver() { g_spy->sound_driver = true; g_spy->music_driver = false; }
Channel AllocChannel() {
    Channel ch{g_spy->next_channel++};
    g_spy->channels[ch.id] = RecordedChannel{};
    return ch;
}
void PlaySound(Channel ch, const SoundRef& snd) {
    if (RecordedChannel* c = Find(ch)) {
        c->sound = snd.get();
        // A null sound leaves the channel not playing, though the call is still noted. Nothing
        // ends a sound by itself: it plays until StopChannel or a null sound.
        c->playing = snd != nullptr;
    }
    RecordSound(SoundCall::kPlay, ch, snd.get());
}
void StopChannel(Channel ch) {
    if (RecordedChannel* c = Find(ch)) c->playing = false;
    RecordSound(SoundCall::kStop, ch);
}
void PauseChannel(Channel ch) {
    if (RecordedChannel* c = Find(ch)) c->paused = true;
    RecordSound(SoundCall::kPause, ch);
}
void ResumeChannel(Channel ch) {
    if (RecordedChannel* c = Find(ch)) c->paused = false;
    RecordSound(SoundCall::kResume, ch);
}
void ChannelVolume(Channel ch, float volume) {
    // Limited first, so the channel and the noted call hold the same value: 1.5 is seen as 1 in
    // both.
    volume = Clamp(volume, 0.0f, 1.0f);
    if (RecordedChannel* c = Find(ch)) c->volume = volume;
    RecordSound(SoundCall::kVolume, ch, nullptr, volume);
}
void ChannelPan(Channel ch, float pan) {
    pan = Clamp(pan, -1.0f, 1.0f);
    if (RecordedChannel* c = Find(ch)) c->pan = pan;
    RecordSound(SoundCall::kPan, ch, nullptr, pan);
}
bool ChannelPlaying(Channel ch) {
    RecordedChannel* c = Find(ch);
    // Pausing does not change this: a paused channel still counts as playing.
    return c && c->playing;
}

// Music.
MusicChannel CueMusic(const MusicRef& music) {
    if (!music) return MusicChannel{};
    MusicChannel ch{g_spy->next_music++};
    // Cued music starts paused and waits for ResumeMusic.
    g_spy->music_paused[ch.id] = true;
    return ch;
}
void ResumeMusic(MusicChannel ch) { if (ch) g_spy->music_paused[ch.id] = false; }
void PauseMusic(MusicChannel ch) { if (ch) g_spy->music_paused[ch.id] = true; }
