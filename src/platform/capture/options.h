#pragma once
// The capture tool's command line: what it asks for, checked before anything is written.
#include <optional>
#include <string>

#include "platform/capture/frame_set.h"
#include "platform/capture/segments.h"
#include "platform/core/session/key_script.h"
#include "platform/system.h"

struct Options {
    std::optional<Answer> answer;
    std::optional<uint32_t> seed;
    KeyScript script;
    std::string script_path;   // as given; empty without --script
    FrameSet frames;
    std::string out_dir = "capture/frames";
    std::string wav, video;
    long stop = -1;
    int jobs = 0;   // processes drawing the frames; 0: chosen from the cores
    // Presents in a piece of the video; ZINGORBALS_SEGMENT_PRESENTS (tests) sets another.
    long segment_presents = kSegmentPresents;
    bool progress = true;
};

// The options of the command line; what the command line says wins over what the script says.
// --help and --version are answered here, and a mistake is refused (status 2), as is a capture
// that nothing would end.
Options ParseOptions(int argc, char** argv);

// True when the script has something that may end the program: Escape or a close request.
bool ScriptMayEnd(const KeyScript& script);
