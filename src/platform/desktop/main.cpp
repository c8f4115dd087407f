#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/command_line.h"
#include "frame/program.h"
#include "frame/state.h"
#include "platform/core/session/recording_file.h"
#include "platform/core/session/replay_loader.h"
#include "platform/core/session/session.h"
#include "platform/desktop/signals.h"
#include "platform/system.h"

int main(int argc, char** argv) {
    ConnectTerminal();
    // --help, --version and mistakes are answered before any device is touched.
    const CommandLine cl = ParseCommandLine(argc, argv);
    if (cl.action != CommandLine::Action::Run) return ReportCommandLine(cl, stdout, stderr);
    // So is a recording that cannot be read or written.
    std::string error;
    SessionSetup setup;
    if (!cl.replay.empty()) {
        LoadedReplay replay = LoadReplay(cl.replay, ReplayNeeds::kSomething);
        if (!replay.ok()) {
            std::fprintf(stderr, "zingorbals: %s\n", replay.Refusal(cl.replay).c_str());
            return 2;
        }
        if (!replay.cut_short.empty())
            std::fprintf(stderr, "zingorbals: %s\n", replay.CutShortWarning(cl.replay).c_str());
        // Without an answer the question is asked.
        if (replay.script.events.empty() && replay.script.answer == Answer::Cancel)
            std::fprintf(stderr, "zingorbals: %s holds no events and the answer Cancel: the program ends at the "
                                 "question\n",
                         cl.replay.c_str());
        else if (replay.script.events.empty())
            std::fprintf(stderr, "zingorbals: %s holds no events: the program runs untouched until Escape or the "
                                 "close button\n",
                         cl.replay.c_str());
        setup.script = std::move(replay.script);
        setup.end_with_script = true;
    }
    MakeSession(std::move(setup));
    if (!cl.record.empty()) {
        auto file = RecordToFile(cl.record, "zingorbals", error);
        if (!file || !TheSession().Record(std::move(file), error)) {
            std::fprintf(stderr, "zingorbals: %s\n", error.c_str());
            return 2;
        }
    }
    const int status = RunProgram();
    // Where the game stood when it ended by itself: tests compare a recorded run with its replays.
    if (std::getenv("ZINGORBALS_STATE_LINE")) std::printf("%s\n", StateLine().c_str());
    EndProgram(status);
}
