#pragma once
// Internal to the SDL2 program's back end: how its system and audio halves meet.
#include <cstdint>

#include "platform/system.h"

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
