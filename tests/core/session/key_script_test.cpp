// Key scripts: what a script and a recording's header say, which damaged scripts are refused and
// how the refusal names the line, and reading script files safely.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/core/fixtures.h"
#include "platform/core/session/key_script.h"
#include "platform/input.h"

namespace {

TEST(KeyScript, ARecordingGivesItsAnswerSeedAndEventsInOrder) {
    // Mixes CRLF and LF line ends, a comment and a blank line. Names are matched without regard to
    // case, and "return" and "Enter" give the same key. The seed is the largest that fits 32 bits.
    const KeyScript s = ParsedScript(
        "zingorbals-keys 1\r\n"
        "seed 4294967295\n"
        "answer Yes\n"
        "# comment\n\n"
        "2 press Escape\n"
        "2 down return\n"
        "7 up Enter\n"
        "7 repeat Up\n"
        "9 unfocus\n"
        "9 click\n"
        "12 close\n");
    ASSERT_TRUE(s.seed && s.answer);
    EXPECT_EQ(*s.seed, 4294967295u);
    EXPECT_EQ(*s.answer, Answer::Yes);
    // Events without a key carry key 0. Events that share a stamp must keep their order in the
    // text.
    struct Want { ScriptEvent::Kind kind; long frame; int key; };
    const Want want[] = {{ScriptEvent::kPress, 2, kKeyEscape}, {ScriptEvent::kDown, 2, kKeyEnter},
                         {ScriptEvent::kUp, 7, kKeyEnter},     {ScriptEvent::kRepeat, 7, kKeyUp},
                         {ScriptEvent::kUnfocus, 9, 0},        {ScriptEvent::kClick, 9, 0},
                         {ScriptEvent::kClose, 12, 0}};
    // Must stop the test on a mismatch, because the loop below indexes s.events by the length of
    // want.
    ASSERT_EQ(s.events.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(s.events[i].kind, want[i].kind) << i;
        EXPECT_EQ(s.events[i].frame, want[i].frame) << i;
        EXPECT_EQ(s.events[i].key, want[i].key) << i;
    }
}

TEST(KeyScript, AHandWrittenScriptNeedsNoHeader) {
    const KeyScript s = ParsedScript("120 press Escape\n");
    EXPECT_FALSE(s.seed);
    EXPECT_FALSE(s.answer);
    ASSERT_EQ(s.events.size(), 1u);
}

TEST(KeyScript, DamagedScriptsAreRefusedNamingTheLine) {
    const std::string head = "zingorbals-keys 1\nseed 5\nanswer no\n";
    struct Case {
        const char* what;
        std::string text;
        const char* error;   // the start of the message
    };
    const Case cases[] = {
        {"another version", "zingorbals-keys 2\n10 press Escape\n", "line 1: a key script of version 2"},
        {"a version that is no number", "zingorbals-keys one\n", "line 1: expected a format version"},
        {"the format line later on", "10 press Escape\nzingorbals-keys 1\n", "line 2: the format line must come first"},
        {"truncated mid-line", head + "10 press Escape\n20 do", "line 5: unknown action \"do\""},
        {"truncated after the stamp", head + "10 press Escape\n20", "line 5: expected press, down"},
        {"truncated after the verb", head + "20 down", "line 4: expected a key name"},
        {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "line 1: expected a frame number"},
        {"a NUL byte", head + std::string("10 press Escape\0\n", 17), "line 4: not a key script (binary data)"},
        {"stamps out of order", head + "20 down Up\n19 up Up\n", "line 5: stamp 19 after 20"},
        {"an unknown key", head + "10 down Tab\n", "line 4: unknown key \"Tab\""},
        {"an unknown action", head + "10 hold Up\n", "line 4: unknown action \"hold\""},
        {"a word too many", head + "10 down Up now\n", "line 4: unexpected \"now\""},
        {"a stamp of ten digits", head + "1000000000 down Up\n", "line 4: expected a frame number"},
        {"a negative stamp", head + "-5 down Up\n", "line 4: expected a frame number"},
        {"a seed over 32 bits", "seed 4294967296\n", "line 1: the seed is a number"},
        {"a seed of forty digits", "seed 1234567890123456789012345678901234567890\n", "line 1: the seed is a number"},
        {"a negative seed", "seed -1\n", "line 1: the seed is a number"},
        {"two seeds", "seed 1\nseed 2\n", "line 2: a second seed"},
        {"another answer", "answer maybe\n", "line 1: the answer is yes, no or cancel"},
        {"the seed after an event", "10 down Up\nseed 3\n", "line 2: seed must come before the first event"},
        {"a control character", head + "10 down \x1b[2J\n", "line 4: unknown key \"\\x1B[2J\""},
    };
    for (const Case& c : cases) {
        KeyScript s;
        // An event put in beforehand shows that a refused parse leaves the caller's script alone;
        // the count must still be 1 afterwards.
        s.events.push_back({ScriptEvent::kClose, 1, 0});
        std::string error;
        EXPECT_FALSE(ParseKeyScript(c.text, s, error)) << c.what;
        // With position 0, rfind can match only at the start, so this is a prefix test and the
        // rest of the message may vary.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
        // Messages quote script text, so bytes outside printable ASCII have to be escaped first:
        // the byte 0x1B appears as the four characters \x1B. The loop variable is unsigned so that
        // bytes from 0x80 up do not compare as negative.
        for (unsigned char ch : error) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << c.what << ": raw byte in " << error;
        EXPECT_EQ(s.events.size(), 1u) << c.what << ": the script given was changed";
    }
}

TEST(KeyScript, ARecordingCutShortIsReadUpToItsLastWholeLine) {
    const std::string head = "zingorbals-keys 1\nseed 5\nanswer no\n10 press Escape\n";
    struct Case {
        const char* what;
        std::string text;
        size_t events;         // when it is taken
        const char* problem;   // the start of the warning (taken) or of the error (refused)
        bool taken;
    };
    const Case cases[] = {
        {"the disk filled mid-line", head + "539 do", 1, "line 5: unknown action \"do\"", true},
        {"cut after the stamp", head + "539", 1, "line 5: expected press, down", true},
        {"zeros after a power loss", head + std::string(4096, '\0'), 1, "line 5: not a key script", true},
        {"a whole last line without its newline", head + "20 down Up", 2, "", true},
        {"a bad last line with its newline", head + "539 do\n", 0, "line 5: unknown action \"do\"", false},
        {"a bad line before the last", head + "539 do\n540 up Up", 0, "line 5: unknown action \"do\"", false},
        {"nothing whole before the cut", "zingorbals-ke", 0, "line 1: expected a frame number", false},
        {"binary data without a line end", std::string("\x7F" "ELF\x02\0\0", 7), 0, "line 1: not a key script", false},
    };
    for (const Case& c : cases) {
        KeyScript s;
        // The stale text proves that a parse with nothing cut off empties the warning.
        std::string error, cut_short = "stale";
        const bool taken = ParseKeyScript(c.text, s, error, &cut_short);
        ASSERT_EQ(taken, c.taken) << c.what << ": " << error;
        if (c.taken) {
            EXPECT_EQ(s.events.size(), c.events) << c.what;
            EXPECT_EQ(cut_short.rfind(c.problem, 0), 0u) << c.what << ": " << cut_short;
            // An empty prefix matches any string, so the check above proves nothing for the
            // undamaged row; this one requires its warning to be empty.
            EXPECT_EQ(cut_short.empty(), *c.problem == 0) << c.what << ": " << cut_short;
            EXPECT_EQ(error, "") << c.what;
        } else {
            EXPECT_EQ(error.rfind(c.problem, 0), 0u) << c.what << ": " << error;
        }
        // Without being asked to, the parser takes no damaged line.
        EXPECT_EQ(ParseKeyScript(c.text, s, error), *c.problem == 0) << c.what;
    }
}

TEST(KeyScript, AByteOrderMarkIsSkippedOnlyBeforeTheFirstLine) {
    // Kept as a separate string because a hex escape takes in every hex digit after it: written
    // together, the 10 that follows would become part of the last escape.
    const std::string bom = "\xEF\xBB\xBF";
    for (const std::string& text : {bom + "zingorbals-keys 1\r\nseed 3\r\n10 press Escape\r\n", bom + "10 press Escape\n"}) {
        const KeyScript s = ParsedScript(text);
        EXPECT_EQ(s.events.size(), 1u) << Printable(text);
    }
    KeyScript s;
    std::string error;
    EXPECT_FALSE(ParseKeyScript("10 press Escape\n" + bom + "20 press Escape\n", s, error));
    EXPECT_EQ(error.rfind("line 2: expected a frame number", 0), 0u) << error;
}

TEST(KeyScript, MessagesGiveTheLimitsThatWereCrossed) {
    KeyScript s;
    std::string error;
    EXPECT_FALSE(ParseKeyScript("1000000000 down Up\n", s, error));
    EXPECT_NE(error.find("at most 999999999"), std::string::npos) << error;
    // Leading zeros do not make a stamp too large.
    EXPECT_EQ(ParsedScript("0000000000999999999 down Up\n").events.at(0).frame, 999999999);

    // A writable array, since mkstemp replaces the X characters in place with the name it picked.
    char name[] = "/tmp/zing-big.XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    // Extends the empty file to one byte over the limit without writing the contents. The message
    // must then give both the real size and the limit.
    ASSERT_EQ(ftruncate(fd, (off_t)kMaxKeyScriptBytes + 1), 0);
    close(fd);
    std::string text;
    EXPECT_FALSE(ReadKeyScriptFile(name, text, error));
    EXPECT_NE(error.find("(" + std::to_string(kMaxKeyScriptBytes + 1) + " bytes; at most " +
                         std::to_string(kMaxKeyScriptBytes) + ")"),
              std::string::npos)
        << error;
    std::remove(name);
}

// The unknown word of 5000 characters would be quoted in the error, so the quote has to be
// shortened to keep the whole message under 200 bytes.
TEST(KeyScript, LongLinesAreCutShortInMessages) {
    KeyScript s;
    std::string error;
    EXPECT_FALSE(ParseKeyScript("10 " + std::string(5000, 'x') + "\n", s, error));
    EXPECT_LT(error.size(), 200u) << error;
}

TEST(KeyScript, OnlyRegularFilesOfSaneSizeAreRead) {
    ScratchDir dir;
    const std::string good = dir.path + "/good.keys", big = dir.path + "/big.keys", fifo = dir.path + "/fifo";
    std::ofstream(good) << "10 press Escape\n";
    {
        std::ofstream out(big);
        // Seeking to the limit and writing one byte makes the file exactly one byte too large. The
        // block closes the stream, so the size is on disk before the file is read.
        out.seekp(kMaxKeyScriptBytes);
        out << '\n';
    }
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // The reader has to refuse it without waiting, just as it must not start on /dev/zero, which
    // has no end.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string text, error;
    EXPECT_TRUE(ReadKeyScriptFile(good, text, error)) << error;
    EXPECT_EQ(text, "10 press Escape\n");

    struct Case {
        std::string path, error;
    };
    const Case cases[] = {
        {dir.path, dir.path + " is not a regular file"},
        {"/dev/zero", "/dev/zero is not a regular file"},
        {fifo, fifo + " is not a regular file"},
        {big, big + " is too large for a key script"},
        {dir.path + "/none.keys", "cannot read " + dir.path + "/none.keys"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ReadKeyScriptFile(c.path, text, error)) << c.path;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.path << ": " << error;
    }
}

// What the player hands the input state, one line a step.
struct Steps : ScriptPlayer::Sink {
    std::string log;
    void Feed(ScriptEvent::Kind kind, int key) override {
        // Indexed by the event kind, so the order here must follow the enumerators of
        // ScriptEvent::Kind.
        const char* names[] = {"press", "down", "up", "repeat", "unfocus", "click", "close"};
        // KeyName can give null, as for events without a key; the name is then left out and only
        // the action is logged.
        log += std::string(names[kind]) + (KeyName(key) ? std::string(" ") + KeyName(key) : "") + ";";
    }
};

// A press becomes a down at its own stamp and an up at the following feed. Space, pressed at 3,
// goes down in feed 3 ahead of the click and comes up in feed 4, which has no events of its own.
// Feed 2 hands over nothing, so the down at stamp 1 is not repeated.
TEST(KeyScript, ThePlayerFeedsEachStampOnceAndReleasesAPressAtTheNextFeed) {
    ScriptPlayer player(ParsedScript("1 down Up\n3 press Space\n3 click\n5 press Escape\n5 up Up\n").events);
    EXPECT_EQ(player.LastFrame(), 5);
    std::vector<std::string> fed;
    // Runs one feed past LastFrame, because Escape, pressed at 5, is released only in feed 6.
    for (long n = 1; n <= 6; ++n) {
        // A fresh sink for each feed keeps the steps of one call apart from those of the next.
        Steps s;
        player.Feed(n, s);
        fed.push_back(s.log);
    }
    const std::vector<std::string> want = {"down Up;", "", "down Space;click;", "up Space;", "down Escape;up Up;",
                                           "up Escape;"};
    EXPECT_EQ(fed, want);
    EXPECT_TRUE(player.Done());
}

}  // namespace
