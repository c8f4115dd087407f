/*
 * Reads a script file, parses it, then checks that it holds something to play; the first step to
 * fail sets the result, which later picks the refusal's wording.
 */
#include "platform/core/session/replay_loader.h"

std::string LoadedReplay::Refusal(const std::string& name) const {
    switch (result) {
        case kLoaded: return "";
        // The reader's error already names the file, so name is not put before it.
        case kUnreadable: return error;
        case kRefused: return name + ": " + error;
        case kNothingToReplay: return name + " holds no events and no answer: nothing to replay";
    }
    return error;
}

std::string LoadedReplay::CutShortWarning(const std::string& name) const {
    return name + " ends in a line cut short, left out (" + cut_short + ")";
}

LoadedReplay LoadReplay(const std::string& path, ReplayNeeds needs) {
    LoadedReplay out;
    std::string text;
    if (!ReadKeyScriptFile(path, text, out.error)) {
        out.result = LoadedReplay::kUnreadable;
    } else if (!ParseKeyScript(text, out.script, out.error, &out.cut_short)) {
        out.result = LoadedReplay::kRefused;
    } else if (needs == ReplayNeeds::kSomething && out.script.events.empty() && !out.script.answer) {
        // A script holding only "seed 1234" parses but is turned down here under kSomething; under
        // kAnything it stays kLoaded.
        out.result = LoadedReplay::kNothingToReplay;
    }
    return out;
}
