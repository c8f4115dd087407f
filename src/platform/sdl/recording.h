#pragma once
// zingorbals --record and --replay: the input the rules see written to a key script as the game is
// played, or read back from one instead of the keyboard. Both are set up before RunProgram.
#include <string>

#include "platform/core/key_script.h"

// Makes (or empties) `path` and records into it from now on. False with `error` when it cannot.
bool RecordInput(const std::string& path, std::string& error);
// Plays `script` back: its answer instead of the question, its seed as the clock at start, its
// input instead of the keyboard's. Escape and the close button still end the program.
void ReplayInput(KeyScript script);
