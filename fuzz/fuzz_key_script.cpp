// Any bytes through the key-script parser and, when they parse, through the player: a damaged
// recording is refused or played, never a crash or a hang.
#include <cstdint>
#include <string>

#include "platform/core/session/key_script.h"

namespace {
struct Sink : ScriptPlayer::Sink {
    void Feed(ScriptEvent::Kind, int) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxKeyScriptBytes) return 0;
    KeyScript script;
    std::string error, cut_short;
    // As a file is read: a last line cut short is left out rather than refused.
    if (!ParseKeyScript(std::string(reinterpret_cast<const char*>(data), size), script, error, &cut_short)) return 0;
    ScriptPlayer player(script.events);
    Sink sink;
    // Feed the stamps that occur (not every present up to a stamp of a billion).
    for (const ScriptEvent& e : script.events) player.Feed(e.frame, sink);
    player.Feed(player.LastFrame() + 1, sink);
    return 0;
}
