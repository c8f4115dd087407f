#pragma once
// Internal to the page's back end: how its system half, audio half and main loop meet.
#include <cstdint>
#include <optional>

#include "platform/system.h"

// What the page's URL and question settled before start-up.
struct PageSettings {
    Answer answer = Answer::No;         // what AskYesNoCancel answers
    std::optional<uint32_t> seed;       // set: Millisecs() is seed + 1000 / 60 ms per present
};
void SetPageSettings(const PageSettings& settings);
// Presents so far (the display's present observer counts them).
long PresentCount();
