#pragma once
// The page's URL parameters (tests compare the page with the capture tool frame by frame):
//   answer=yes|no|cancel   the start-up question answered instead of asked
//   seed=N                 the clock at start (0..4294967295), which seeds the random numbers; the
//                          clock then advances exactly 1000 / 60 ms per present
//   stop=N                 stop advancing after present N (1 or more), keeping that frame
//   replay=FILE            play the recording FILE, served beside the page, instead of the player
//   sound=keep             mix the sound a present at a time, as the capture tool does, and keep it
//                          for the page's tests instead of playing it; the presents then run as fast
//                          as the page can draw them
// No parameter: a normal page. Parameters of other names are ignored (links shared on social sites
// and by mail tools carry their own); these with a bad value, or given twice, are refused.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/system.h"

struct PageOptions {
    std::optional<Answer> answer;     // none: the page asks
    std::optional<uint32_t> seed;     // none: the real clock
    long stop = -1;                   // -1: never
    std::string replay;               // empty: none
    bool keep_sound = false;
};

// Parses a query string, with or without its leading '?'. False with a message for the page on one
// of the parameters above repeated, empty or out of range.
bool ParsePageOptions(const std::string& query, PageOptions& options, std::string& error);
