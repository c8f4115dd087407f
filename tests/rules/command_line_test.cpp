// The command line: what each argument list asks for, and what is printed for it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frame/command_line.h"

namespace {

using Action = CommandLine::Action;

// Puts the program name in front as argv[0], so the cases list only what a user types after it.
// For {"-h"} the parser gets a count of 2.
CommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "zingorbals");
    return ParseCommandLine((int)args.size(), args.data());
}

// The command line as a user would type it, for the failure messages.
std::string Shown(const std::vector<const char*>& args) {
    std::string line = "zingorbals";
    for (const char* a : args) line += std::string(" ") + a;
    return line;
}

// What ReportCommandLine writes to each stream, and its status.
struct Report {
    int status;
    std::string out, err;
};
Report Print(const CommandLine& cl) {
    // Temporary files stand in for the two standard streams; each is deleted when it is closed.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // The report is written while r is being initialised, so both files are complete before the
    // loop reads them.
    Report r{ReportCommandLine(cl, out, err), "", ""};
    // Each stream is paired with a pointer to its string, so the loop fills r itself. The rewind
    // is needed to go from writing to reading.
    for (auto [f, s] : {std::pair{out, &r.out}, std::pair{err, &r.err}}) {
        std::rewind(f);
        // c is an int so that EOF stays distinct from every byte value.
        for (int c; (c = std::fgetc(f)) != EOF;) s->push_back((char)c);
        std::fclose(f);
    }
    return r;
}

TEST(CommandLineTest, EachArgumentListAsksForOneThing) {
    struct Case {
        std::vector<const char*> args;
        Action action;
        const char* error;
    };
    // Options match whole and in their exact case. The first of help and version wins, and either
    // one beats a mistake, even an earlier one. With no such option the first mistake is reported.
    // A lone dash and an empty string count as arguments, not options.
    const Case cases[] = {
        {{}, Action::Run, ""},
        {{"--help"}, Action::Help, ""},
        {{"-h"}, Action::Help, ""},
        {{"--version"}, Action::Version, ""},
        {{"--version", "--help"}, Action::Version, ""},
        {{"--help", "--version"}, Action::Help, ""},
        {{"--fullscreen"}, Action::Error, "unknown option '--fullscreen'"},
        {{"-v"}, Action::Error, "unknown option '-v'"},
        {{"--HELP"}, Action::Error, "unknown option '--HELP'"},
        {{"--help=yes"}, Action::Error, "unknown option '--help=yes'"},
        {{"save.dat"}, Action::Error, "unexpected argument 'save.dat'"},
        {{"-"}, Action::Error, "unexpected argument '-'"},
        {{""}, Action::Error, "unexpected argument ''"},
        {{"one", "--two"}, Action::Error, "unexpected argument 'one'"},   // the first is named
        {{"--bogus", "--help"}, Action::Help, ""},                     // help still answers
        {{"stray", "--version"}, Action::Version, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.args));
        CommandLine cl = Parse(c.args);
        EXPECT_EQ(cl.action, c.action);
        EXPECT_EQ(cl.error, c.error);
    }
}

TEST(CommandLineTest, RecordAndReplayTakeOneFileName) {
    struct Case {
        std::vector<const char*> args;
        Action action;
        const char* error;
        const char* record;
        const char* replay;
    };
    // The file name is the next argument. A lone dash is accepted, an empty string is not, and
    // neither is another option, so a file whose name starts with a dash is written like ./-x.
    // Only one of the two options may be given, and only once.
    const Case cases[] = {
        {{"--record", "game.keys"}, Action::Run, "", "game.keys", ""},
        {{"--replay", "game.keys"}, Action::Run, "", "", "game.keys"},
        {{"--replay", "-"}, Action::Run, "", "", "-"},
        {{"--record", "./-x"}, Action::Run, "", "./-x", ""},
        {{"--record"}, Action::Error, "'--record' needs a file name", "", ""},
        {{"--replay", ""}, Action::Error, "'--replay' needs a file name", "", ""},
        {{"--record", "--replay", "a"}, Action::Error, "'--record' needs a file name", "", ""},
        {{"--record", "a", "--record", "b"}, Action::Error, "'--record' is given twice", "a", ""},
        {{"--record", "a", "--replay", "b"}, Action::Error, "'--replay' cannot go with '--record'", "a", ""},
        {{"--replay", "a", "--record", "b"}, Action::Error, "'--record' cannot go with '--replay'", "", "a"},
        {{"--record", "a", "stray"}, Action::Error, "unexpected argument 'stray'", "a", ""},
        {{"--record", "--help"}, Action::Help, "", "", ""},   // help is never taken for a file
        {{"--record=a"}, Action::Error, "unknown option '--record=a'", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.args));
        CommandLine cl = Parse(c.args);
        EXPECT_EQ(cl.action, c.action);
        EXPECT_EQ(cl.error, c.error);
        // Checked for errors too: a name taken before the mistake stays, so --record a stray ends
        // in Error with record still "a".
        EXPECT_EQ(cl.record, c.record);
        EXPECT_EQ(cl.replay, c.replay);
    }
    // One of these errors is followed through to the printed line and the exit status.
    Report r = Print(Parse({"--replay"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "zingorbals: '--replay' needs a file name (try 'zingorbals --help')\n");
}

TEST(CommandLineTest, HelpAndVersionGoToStandardOutputWithStatusZero) {
    Report help = Print(Parse({"--help"}));
    EXPECT_EQ(help.status, 0);
    // rfind from position 0 can match only at the start, so this asks whether the output begins
    // with the usage line. The checks below look for fragments anywhere, leaving the rest of the
    // help text free to change.
    EXPECT_EQ(help.out.rfind("usage: zingorbals [--help] [--version]\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("  --version  print the version and exit\n"), std::string::npos);
    EXPECT_NE(help.out.find("  --record FILE  "), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("  --replay FILE  "), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");

    Report version = Print(Parse({"--version"}));
    EXPECT_EQ(version.status, 0);
    // Built from ProgramVersion, so a new version number needs no change here.
    EXPECT_EQ(version.out, std::string("zingorbals ") + ProgramVersion() + "\n");
    EXPECT_EQ(version.err, "");
}

TEST(CommandLineTest, AMistakeIsOneLineOnStandardErrorWithAHintAndStatusTwo) {
    Report r = Print(Parse({"--fulscreen"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // The whole stream is compared, so a second line or a missing newline fails as well.
    EXPECT_EQ(r.err, "zingorbals: unknown option '--fulscreen' (try 'zingorbals --help')\n");
}

// An Action::Run result can be passed to ReportCommandLine too: it writes to neither stream and
// gives status 0.
TEST(CommandLineTest, NoArgumentsPrintsNothing) {
    Report r = Print(Parse({}));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST(CommandLineTest, TheVersionIsThreeNumbers) {
    const std::string v = ProgramVersion();
    // %n stores how many characters were read and is not counted in the 3. For "4.5.6" used is 5,
    // the full length; with a suffix, as in "4.5.6-x", it is still 5 against a length of 7, and
    // the test fails.
    int a = -1, b = -1, c = -1, used = 0;
    ASSERT_EQ(std::sscanf(v.c_str(), "%d.%d.%d%n", &a, &b, &c, &used), 3) << v;
    EXPECT_EQ(used, (int)v.size()) << v;
}

}  // namespace
