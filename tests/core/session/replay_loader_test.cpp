// Loading a recording to play it back, as every host does: which files are refused, at which
// step, and the words each refusal and warning gives.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/core/fixtures.h"
#include "platform/core/session/replay_loader.h"

namespace {

using namespace std::string_literals;

// UTF-16 as an editor saves it: a byte-order mark, then every character's two bytes.
std::string Utf16(const std::string& text) {
    std::string out = "\xFF\xFE";
    for (char c : text) out += std::string{c, '\0'};
    return out;
}

TEST(ReplayLoader, RefusesWhatTheDesktopRefusesAtTheStepThatFindsIt) {
    ScratchDir dir;
    struct Case {
        const char* name;
        std::string bytes;   // written to the file NAME in the folder; none: no file made
        ReplayNeeds needs;
        LoadedReplay::Result result;
        std::string refusal;   // what Refusal says about the file, after its path
    };
    const std::string header = "zingorbals-keys 1\nseed 9\n";
    const Case cases[] = {
        {"missing.keys", "", ReplayNeeds::kSomething, LoadedReplay::kUnreadable, ": No such file"},
        {"nul.keys", header + "10 press Escape\n\0\n"s, ReplayNeeds::kSomething, LoadedReplay::kRefused,
         ": line 4: not a key script (binary data)"},
        {"utf16.keys", Utf16("10 press Escape\n"), ReplayNeeds::kSomething, LoadedReplay::kRefused,
         ": line 1: not a key script (binary data)"},
        // Each line is checked whole: one bad line refuses the file, even where a seed is enough.
        {"bad.keys", header + "10 hop Escape\n20 press Escape\n", ReplayNeeds::kAnything, LoadedReplay::kRefused,
         ": line 3: unknown action \"hop\""},
        {"empty.keys", "", ReplayNeeds::kSomething, LoadedReplay::kNothingToReplay,
         " holds no events and no answer: nothing to replay"},
        {"header.keys", header, ReplayNeeds::kSomething, LoadedReplay::kNothingToReplay,
         " holds no events and no answer: nothing to replay"},
        // The capture tool plays a seed alone up to its --stop.
        {"seed.keys", header, ReplayNeeds::kAnything, LoadedReplay::kLoaded, ""},
        // The answer alone is something to replay: the question is answered.
        {"answer.keys", header + "answer no\n", ReplayNeeds::kSomething, LoadedReplay::kLoaded, ""},
        {"game.keys", header + "10 press Escape\n", ReplayNeeds::kSomething, LoadedReplay::kLoaded, ""},
    };
    for (const Case& c : cases) {
        const std::string path = dir.path + "/" + c.name;
        if (c.result != LoadedReplay::kUnreadable) std::ofstream(path, std::ios::binary) << c.bytes;
        const LoadedReplay loaded = LoadReplay(path, c.needs);
        EXPECT_EQ(loaded.result, c.result) << c.name << ": " << loaded.error;
        EXPECT_EQ(loaded.ok(), c.result == LoadedReplay::kLoaded) << c.name;
        if (c.result == LoadedReplay::kLoaded) continue;
        const std::string said = loaded.Refusal(path);
        // The unreadable file's message is the reading's own, which names the path itself.
        const std::string want = (c.result == LoadedReplay::kUnreadable ? "cannot read " + path : path) + c.refusal;
        EXPECT_EQ(said.rfind(want, 0), 0u) << c.name << ": " << said;
    }
}

TEST(ReplayLoader, ALastLineCutShortIsLeftOutWithAWarningNamingIt) {
    ScratchDir dir;
    const std::string path = dir.path + "/cut.keys";
    std::ofstream(path, std::ios::binary) << "zingorbals-keys 1\n10 press Escape\n20 pre";
    const LoadedReplay loaded = LoadReplay(path, ReplayNeeds::kSomething);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    ASSERT_EQ(loaded.script.events.size(), 1u);
    EXPECT_EQ(loaded.script.events[0].frame, 10);
    EXPECT_EQ(loaded.CutShortWarning("cut.keys"),
              "cut.keys ends in a line cut short, left out (line 3: unknown action \"pre\": \"20 pre\")");

    // A file that is one unfinished line is no recording at all.
    std::ofstream(path, std::ios::binary) << "20 pre";
    EXPECT_EQ(LoadReplay(path, ReplayNeeds::kAnything).result, LoadedReplay::kRefused);
}

TEST(ReplayLoader, AnswerNamesAreTheScriptsOwn) {
    for (Answer a : {Answer::Yes, Answer::No, Answer::Cancel}) EXPECT_EQ(AnswerByName(AnswerName(a)), a);
    for (const char* name : {"", "maybe", "Yes", "NO", " no", "no ", "y"}) EXPECT_FALSE(AnswerByName(name)) << name;
}

}  // namespace
