#pragma once
// A key script's events given to the display's input as the live back end gives them (the
// capture tool's scripts, the program's replays).
#include "platform/core/key_script.h"

struct ScriptInputFeed : ScriptPlayer::Sink {
    void Feed(ScriptEvent::Kind kind, int key) override;
};
