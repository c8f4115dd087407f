#pragma once
// What a host defines: the desktop program (desktop/, on Linux and Windows), the capture tool
// (capture/) and the page (web/) each fill in every function below, bound at link time; everything
// else (the core, the display, the contract's sound and input) is the same for all of them. The
// test spy (spy/) answers the contract itself, its own Present included, and needs only the
// system and audio functions.
//
// Besides these, a host joins the display to its other halves with DisplayHooks (gl/gl_display.h:
// the frame's sounds, a capture's read-back, pausing while unseen) and makes the run's session
// (core/session/session.h: MakeSession) before the program runs.
#include <cstdint>
#include <string>

#include "platform/system.h"

class DisplaySurface;

// The window, canvas or offscreen buffer the display draws on (gl/surface.h says what each of its
// calls must do). One for the life of the process; the display makes and frees what is on it.
DisplaySurface& HostSurface();

// The program's first call, before the start-up question. Starts what the host needs: the window
// system, signal handlers, the display's hooks (SetDisplayHooks), and, where that hides a wait,
// PrepareDisplay. Where nothing can run (no display) it prints one line on standard error and ends
// the process with status 1.
void StartPlatform();

// The start-up question (Yes: full screen, No: a window, Cancel: no run), asked in the host's own
// way (a box, the page's buttons, the capture tool's option) and always through
// TheSession().Answered, which answers it beforehand where the session knows it and records it.
Answer AskYesNoCancel(const std::string& text, const std::string& caption);

// The rules' clock: TheSession().Clock of the host's own milliseconds (any start).
uint32_t Millisecs();

// Ends the process with `status`: the session closes first (a recording is kept or dropped), then
// the audio and the display. Also reached from Present when the run ends (HostFrameShown).
[[noreturn]] void EndProgram(int status);

// The audio drivers: the intro's music, then the sound effects (sound.h). The desktop and the page
// play the one audio graph through an SDL device (sdl/audio_device.h), the capture tool renders it
// a present at a time. A driver that cannot start leaves the program silent and running.
void SelectMusicDriver();
void SelectSoundDriver();

// The display's Present hands the run's side of every frame to the host, at two moments:
// The frame is drawn and about to be shown: count it in the run (TheSession().Presented(): a
// recording writes the batch of input before it, a playback feeds the next frame's events, a
// stop is reached).
void HostFrameDrawn();
// The frame is shown and the events after it are in: end the run here, with EndProgram, if the
// session says it is to end (a stop reached, a playback over or cut short).
void HostFrameShown();
// Whether the run is about to end (a close request waiting for the rules, or the session's end):
// a minimised window then stops waiting to be seen again.
bool HostRunEnding();
