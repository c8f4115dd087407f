#pragma once
// SDL's events for the display: keys, mouse, window and game controllers to the session, which
// feeds them to the one input state (or keeps them from it during a playback or a pause), Alt+Enter
// and F11 to the display itself, P and Pause to the session's pause, M to the sound's mute.
#include <SDL.h>

int VirtualKey(SDL_Keycode key);     // -1 for keys the program does not name
void HandleEvent(const SDL_Event& e);
// Window events of this window are not the display's (the question box's, kept hidden).
void IgnoreWindowEvents(Uint32 window_id);
// A new batch of input (one a frame): every event SDL holds.
void PumpSdlEvents();

// controllers.cpp: opens, closes and reads game controllers; false for any other event.
bool HandleControllerEvent(const SDL_Event& e);
