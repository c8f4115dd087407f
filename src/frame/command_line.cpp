/*
 * Turns the argument vector into a CommandLine value, and that value into output and an exit
 * status. Parsing is one left-to-right pass that prints nothing and opens no file; its outcome is
 * `action`, with an error text or a file name beside it. Reporting switches on `action` and writes
 * to the streams its caller passes in.
 */
#include "frame/command_line.h"

#include "version.h"

namespace {

const char* kHelp =
    "usage: zingorbals [--help] [--version]\n"
    "       zingorbals [--record FILE | --replay FILE]\n"
    "An intro, then an arcade shooter among drifting asteroids. At start it asks whether to run\n"
    "full screen (Yes), in an 800x600 window (No) or not at all (Cancel).\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "  --record FILE  write everything the game needs to play this run again into FILE (the\n"
    "             answer, the random seed, every key): zingorbals-capture --script FILE makes\n"
    "             a video of it. FILE is replaced once the first frame is shown; a run that\n"
    "             ends before that leaves it as it was\n"
    "  --replay FILE  play a recording again in the window, frame for frame; it ends where\n"
    "             the recording does, or at Escape or the close button\n"
    "\n"
    "Keys: Escape, a left click or the close button skip the intro; Enter starts a game;\n"
    "Left and Right turn, Up thrusts, Space fires; Escape quits.\n";

}  // namespace

const char* ProgramVersion() { return ZING_VERSION; }

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A fresh value is returned, so an error or file name gathered from earlier arguments is
        // dropped.
        if (a == "--help" || a == "-h") return {CommandLine::Action::Help, "", "", ""};
        if (a == "--version") return {CommandLine::Action::Version, "", "", ""};
        // Keep reading after an error: a later --help still answers.
        if (cl.action == CommandLine::Action::Error) continue;
        if (a == "--record" || a == "--replay") {
            std::string* file = a == "--record" ? &cl.record : &cl.replay;
            // An option is never taken for the file name (name a file "-x" as "./-x").
            const bool named = i + 1 < argc && argv[i + 1][0] != '\0' &&
                               !(argv[i + 1][0] == '-' && argv[i + 1][1] != '\0');
            // The order matters: once `*file` is known to be empty, a non-empty `record` or
            // `replay` must be the other option's. `--record a --replay b` gives "'--replay'
            // cannot go with '--record'".
            const char* why = !named                ? "needs a file name"
                              : !file->empty()      ? "is given twice"
                              : !cl.record.empty()  ? "cannot go with '--record'"
                              : !cl.replay.empty()  ? "cannot go with '--replay'"
                                                    : nullptr;
            // Only a real name is stepped over: in `--record --help` the second word is left for
            // the next round, which answers with the help. No error implies a name, so `argv[i]`
            // below is that name.
            if (named) ++i;
            if (why) {
                cl.action = CommandLine::Action::Error;
                cl.error = "'" + a + "' " + why;
            } else {
                *file = argv[i];
            }
            continue;
        }
        cl.action = CommandLine::Action::Error;
        // A lone "-" or an empty argument counts as unexpected, not as an option.
        cl.error = a.size() > 1 && a[0] == '-' ? "unknown option '" + a + "'"
                                                : "unexpected argument '" + a + "'";
    }
    return cl;
}

int ReportCommandLine(const CommandLine& cl, std::FILE* out, std::FILE* err) {
    switch (cl.action) {
        case CommandLine::Action::Run:
            return 0;
        case CommandLine::Action::Help:
            std::fputs(kHelp, out);
            return 0;
        case CommandLine::Action::Version:
            std::fprintf(out, "zingorbals %s\n", ProgramVersion());
            return 0;
        case CommandLine::Action::Error:
            std::fprintf(err, "zingorbals: %s (try 'zingorbals --help')\n", cl.error.c_str());
            return 2;
    }
    // Every enumerator returns above; this covers a value outside them, since running off the end
    // would be undefined.
    return 2;
}
