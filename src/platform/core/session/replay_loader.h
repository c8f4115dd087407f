#pragma once
// Loading a recording, or a key script written by hand, from its file to play it back: the one way
// every host does it (the desktop's --replay, the capture tool's --script, the page's replay), so
// that all of them read the same bytes, refuse the same files and say the same about them.
#include <string>

#include "platform/core/session/key_script.h"

struct LoadedReplay {
    enum Result {
        kLoaded,
        kUnreadable,       // not a regular file, too large, or a read failed
        kRefused,          // a line that is not a key script's (binary data, UTF-16 among them)
        kNothingToReplay,  // neither events nor an answer, where something to replay is needed
    };
    Result result = kLoaded;
    KeyScript script;
    // kUnreadable: what stopped the reading, naming the file; kRefused: the line and what is wrong
    // with it.
    std::string error;
    // Loaded: the last line, cut short (the program killed or the disk full mid-write) and left
    // out: what is wrong with it. Empty when there is none.
    std::string cut_short;

    bool ok() const { return result == kLoaded; }
    // Why it is not loaded, as a sentence about the file called `name` (the desktop's words).
    std::string Refusal(const std::string& name) const;
    // The warning for a last line cut short, about the file called `name`.
    std::string CutShortWarning(const std::string& name) const;
};

// What a script must hold to be played, besides being one.
enum class ReplayNeeds {
    kSomething,   // events or an answer: a recording of neither is nothing to replay
    kAnything,    // the capture tool plays a script of a seed alone, up to its --stop
};

// Reads `path` (ReadKeyScriptFile: a regular file of at most kMaxKeyScriptBytes, as bytes) and
// parses it (ParseKeyScript, leaving out a last line cut short).
LoadedReplay LoadReplay(const std::string& path, ReplayNeeds needs);
