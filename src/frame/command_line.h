#pragma once
// The program's command line, read before anything else starts: no display, no sound, no state.
#include <cstdio>
#include <string>

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::string error;   // with Error: what was wrong, one line
    std::string record;  // with Run: write a recording of the game to this file
    std::string replay;  // with Run: play this recording instead of the keyboard
};

// Reads the arguments after the program name. A --help or --version anywhere wins (the first of
// them); otherwise the first argument it does not know, or a --record or --replay without a file
// name, given twice or together, makes an Error.
CommandLine ParseCommandLine(int argc, const char* const* argv);
// Prints what Help, Version or Error calls for (the help and the version on `out`, the error and a
// hint on `err`) and answers the exit status: 0, 0, 2. Prints nothing for Run and answers 0.
int ReportCommandLine(const CommandLine& cl, std::FILE* out, std::FILE* err);
// "1.0.0": the version of the build.
const char* ProgramVersion();
