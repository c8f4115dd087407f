#pragma once
// Internal to the SDL2 program's back end: how its system and audio halves meet.
#include <cstdint>

#include "platform/system.h"

// Stops the music stream and closes the sound device (called by EndProgram).
void ShutdownAudio();

// Once per frame, after the present (the display's frame-end hook): sound effects started during
// the frame become audible together with the volume and pan set right after them, never before.
void AudioFrameEnd();

// Internal to the audio half: the music player's stream (music_player.cpp).
void OpenMusicStream();
// Closing returns at once unless `wait`; the stream is closed on a thread of its own.
void CloseMusicStream(bool wait);
// While held the stream plays silence and its songs do not advance.
void HoldMusicStream(bool held);

// The program is stopped while its window is unseen: the music and the sound effects wait too.
void HoldAudio(bool held);

// signals.cpp: SIGTERM, SIGINT and SIGHUP end the program with status 128 + the signal.
// Call WatchSignals before any other thread is made: threads inherit the blocked signals.
void WatchSignals();
// The signal that has come, or 0.
int PendingSignal();
// Ends the program if one of them has come (the main thread, between frames).
void EndOnSignal();
// The question box is up: a signal ends the box's process too, so that its wait returns.
void AskingQuestion(bool now);

// Recording and replaying (recording.cpp): the display hooks they need, the clock (the first
// reading seeds the random numbers, so it is recorded or replayed), the question's answer, and
// the recording's last batch written as the program ends.
struct DisplayHooks;
void AddRecordingHooks(DisplayHooks& hooks);
uint32_t RecordedClock(uint32_t ticks);
bool ReplayedAnswer(Answer& answer);
void RecordAnswer(Answer answer);
void EndRecording();
