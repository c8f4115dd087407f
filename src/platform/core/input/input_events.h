#pragma once
// The way every input event takes to the rules' polled state: from the window system or a game
// controller through the session (which records it, or keeps it from the rules in a playback),
// from a key script straight.
#include "platform/core/input/input_state.h"

// A new press, a release, a held key's repeat, the focus lost (every key up), a left click, a
// close request.
enum class InputKind { KeyDown, KeyUp, KeyRepeat, FocusLost, Click, Close };

// The polled state the events feed (the contract's KeyHit, KeyDown … read it).
InputState& Input();

// An event from the player (keyboard, mouse, window). A key is its virtual-key code (-1: one the
// program does not name).
void PlayerInput(InputKind kind, int key = 0);
// A key of one source (InputState::kKeyboard, or a controller's) going down or up: to the rules
// only a key's first holder going down and its last going up are events.
void SourceKey(int key, int source, bool down);
// Straight to the polled state (a key script's events).
void FeedInput(InputKind kind, int key = 0);
