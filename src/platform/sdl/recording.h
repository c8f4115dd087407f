#pragma once
// zingorbals --record and --replay: the input the rules see written to a key script as the game is
// played, or read back from one instead of the keyboard. Both are set up before RunProgram.
#include <string>

#include "platform/core/key_script.h"

// Records into a temporary file beside `path` from now on; it replaces `path` when the first frame
// is shown, and goes if the program ends before that. False with `error` when it cannot be made.
bool RecordInput(const std::string& path, std::string& error);
// Plays `script` back: its answer instead of the question, its seed (or kDefaultScriptSeed) as the
// clock at start, its input instead of the keyboard's. Escape and the close button still end the
// program; so does the end of its input, after the frame of its last events.
void ReplayInput(KeyScript script);
