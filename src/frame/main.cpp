#include "frame/command_line.h"
#include "frame/program.h"
#include "platform/system.h"

int main(int argc, char** argv) {
    // --help, --version and mistakes are answered before any device is touched.
    const CommandLine cl = ParseCommandLine(argc, argv);
    if (cl.action != CommandLine::Action::Run) return ReportCommandLine(cl, stdout, stderr);
    EndProgram(RunProgram());
}
