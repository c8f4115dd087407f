/*
 * Answers the platform's functions without a screen, a sound device or a real clock. State and
 * logged calls live in one global Recorder, which also supplies the input, the question's answer
 * and the time. Setters such as SetColor only change current state; Record copies that state into
 * each draw, so it must be set before drawing. Present moves the clock, and ResetRecorder starts
 * everything afresh.
 */
#include "platform/record/recorder.h"

#include <algorithm>
#include <memory>

namespace {
std::unique_ptr<Recorder> g_rec = std::make_unique<Recorder>();

template <class T>
T Clamp(T v, T lo, T hi) { return std::min(std::max(v, lo), hi); }

// Takes a snapshot of colour, alpha, blend, transform and viewport, so later setters leave earlier
// draws as they were. The image is kept as a bare pointer and must outlive any use of the list
// through it. Only ovals pass a size; the other kinds record 0 by 0.
void Record(DrawCall::Kind kind, const Image* img, int frame, float x, float y, float w, float h,
            const std::string* text = nullptr) {
    Recorder& r = *g_rec;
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

// Logs the call even when the channel is unknown to the recorder, so the list shows what was asked
// for, not what took effect.
void RecordSound(SoundCall::Kind kind, Channel ch, const Sound* snd = nullptr, float value = 0) {
    if (g_rec->record_sounds) g_rec->sounds.push_back(SoundCall{kind, ch.id, snd, value});
}

// Uses find rather than indexing, so asking about an unknown channel gives null and does not
// create it.
RecordedChannel* Find(Channel ch) {
    auto it = g_rec->channels.find(ch.id);
    return it == g_rec->channels.end() ? nullptr : &it->second;
}
}  // namespace

Recorder& rec() { return *g_rec; }
// The old Recorder is destroyed, so a reference taken from rec() before this dangles and must be
// fetched again.
void ResetRecorder() { g_rec = std::make_unique<Recorder>(); }

int Recorder::Count(DrawCall::Kind kind) const {
    return (int)std::count_if(draws.begin(), draws.end(), [&](const DrawCall& c) { return c.kind == kind; });
}

// Display and drawing.
void SetWindowTitle(const std::string& title) { g_rec->title = title; }
bool OpenDisplay(bool fullscreen) {
    // A failed open returns before display_open and fullscreen are touched.
    if (g_rec->display_fails) return false;
    g_rec->display_open = true;
    g_rec->fullscreen = fullscreen;
    return true;
}
void HidePointer() { g_rec->pointer_hidden = true; }
int DisplayWidth() { return kDisplayWidth; }
int DisplayHeight() { return kDisplayHeight; }
// The list holds the draws since the last Cls. Present leaves it alone, so a finished frame can
// still be examined, also from on_present.
void Cls() { g_rec->draws.clear(); }
void Present() {
    Recorder& r = *g_rec;
    ++r.presents;
    // Presents 1, 2 and 3 add 16, 16 and 17 ms, 49 in all. Nothing else here advances the clock,
    // so a loop that waits on Millisecs without presenting would not end.
    r.clock_ms += (r.presents % 3 == 0) ? 17 : 16;
    // Runs after the count and the clock have moved, so the callback sees the new time and can set
    // input for the next frame.
    if (r.on_present) r.on_present(r.presents);
}
void SetColor(int r, int g, int b) {
    g_rec->r = Clamp(r, 0, 255);
    g_rec->g = Clamp(g, 0, 255);
    g_rec->b = Clamp(b, 0, 255);
}
void SetAlpha(float a) { g_rec->alpha = Clamp(a, 0.0f, 1.0f); }
void SetBlend(Blend mode) { g_rec->blend = mode; }
void SetRotation(float degrees) { g_rec->rotation = degrees; }
void SetScale(float sx, float sy) { g_rec->scale_x = sx; g_rec->scale_y = sy; }
void SetViewport(int x, int y, int w, int h) {
    g_rec->vx = x; g_rec->vy = y; g_rec->vw = w; g_rec->vh = h;
}
void DrawImage(const Image& img, float x, float y, int frame) { Record(DrawCall::kImage, &img, frame, x, y, 0, 0); }
void Plot(float x, float y) { Record(DrawCall::kPlot, nullptr, 0, x, y, 0, 0); }
void DrawOval(float x, float y, float w, float h) { Record(DrawCall::kOval, nullptr, 0, x, y, w, h); }
void DrawText(const std::string& text, float x, float y) { Record(DrawCall::kText, nullptr, 0, x, y, 0, 0, &text); }

// Input.
int KeyHit(int key) {
    int n = g_rec->key_hits[key];
    g_rec->key_hits[key] = 0;
    return n;
}
bool KeyDown(int key) { return g_rec->key_down[key]; }
int MouseHit(int button) {
    // Only the left button has a count; asking about another one leaves it untouched.
    if (button != 1) return 0;
    int n = g_rec->mouse_hits;
    g_rec->mouse_hits = 0;
    return n;
}
bool CloseRequested() {
    bool c = g_rec->close_request;
    g_rec->close_request = false;
    return c;
}
void FlushKeys() {
    g_rec->key_hits.clear();
    g_rec->key_down.clear();
    g_rec->mouse_hits = 0;
    ++g_rec->flushes;
}

// System.
Answer AskYesNoCancel(const std::string& text, const std::string& caption) {
    g_rec->asked_text = text;
    g_rec->asked_caption = caption;
    return g_rec->answer;
}
uint32_t Millisecs() { return g_rec->clock_ms; }
void StartPlatform() {}
void EndProgram(int status) {
    g_rec->end_status = status;
    // Throwing unwinds to whoever catches ProgramEnded and still keeps the caller from running on;
    // the status is stored first, so it can be read afterwards.
    throw ProgramEnded{status};
}

// Audio.
void SelectMusicDriver() { g_rec->music_driver = true; g_rec->sound_driver = false; }
void SelectSoundDriver() { g_rec->sound_driver = true; g_rec->music_driver = false; }
Channel AllocChannel() {
    Channel ch{g_rec->next_channel++};
    g_rec->channels[ch.id] = RecordedChannel{};
    return ch;
}
// A null sound marks the channel as not playing but is still logged as a play. Sounds do not run
// out by themselves here: `playing` holds until a stop or a null play. A paused channel stays
// paused.
void PlaySound(Channel ch, const SoundRef& snd) {
    if (RecordedChannel* c = Find(ch)) {
        c->sound = snd.get();
        c->playing = snd != nullptr;
    }
    RecordSound(SoundCall::kPlay, ch, snd.get());
}
void StopChannel(Channel ch) {
    if (RecordedChannel* c = Find(ch)) c->playing = false;
    RecordSound(SoundCall::kStop, ch);
}
void PauseChannel(Channel ch) {
    // Leaves `playing` set, so ChannelPlaying still reports true for a paused sound.
    if (RecordedChannel* c = Find(ch)) c->paused = true;
    RecordSound(SoundCall::kPause, ch);
}
void ResumeChannel(Channel ch) {
    if (RecordedChannel* c = Find(ch)) c->paused = false;
    RecordSound(SoundCall::kResume, ch);
}
void ChannelVolume(Channel ch, float volume) {
    // Clamped before both uses, so a volume of 1.5 is stored and logged as 1.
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
    return c && c->playing;
}

// Music.
MusicChannel CueMusic(const MusicRef& music) {
    // Null music gives the id 0 channel, which ResumeMusic and PauseMusic ignore.
    if (!music) return MusicChannel{};
    MusicChannel ch{g_rec->next_music++};
    g_rec->music_paused[ch.id] = true;
    return ch;
}
void ResumeMusic(MusicChannel ch) { if (ch) g_rec->music_paused[ch.id] = false; }
void PauseMusic(MusicChannel ch) { if (ch) g_rec->music_paused[ch.id] = true; }
