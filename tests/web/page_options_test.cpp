// The page's URL parameters: what is accepted, what is ignored (other sites' parameters), and that
// bad values of its own are refused with a message.
#include <gtest/gtest.h>

#include "platform/web/page_options.h"

namespace {

// Feeds query strings to ParsePageOptions and checks its return value, the options it fills in and
// its error text. Accepted queries may start with a question mark or not; a refused one must leave
// a message that contains the parameter's name.
TEST(PageOptions, NoParametersIsANormalPage) {
    for (const char* q : {"", "?"}) {
        PageOptions o;
        std::string error;
        ASSERT_TRUE(ParsePageOptions(q, o, error)) << q;
        EXPECT_FALSE(o.answer.has_value());
        EXPECT_FALSE(o.seed.has_value());
        // -1 stands for no stop given; it cannot be mistaken for a given one, since zero and
        // negative values are refused.
        EXPECT_EQ(o.stop, -1);
    }
}

TEST(PageOptions, TestModeParameters) {
    PageOptions o;
    std::string error;
    ASSERT_TRUE(ParsePageOptions("?answer=no&seed=1&stop=600", o, error)) << error;
    ASSERT_TRUE(o.answer.has_value());
    EXPECT_EQ(*o.answer, Answer::No);
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 1u);
    EXPECT_EQ(o.stop, 600);

    struct Case {
        const char* query;
        Answer answer;
    } answers[] = {{"answer=yes", Answer::Yes}, {"answer=no", Answer::No}, {"answer=cancel", Answer::Cancel}};
    // The same options object is used again, already holding an answer: a repeated parameter is
    // refused within one query, not across calls.
    for (const auto& c : answers) {
        ASSERT_TRUE(ParsePageOptions(c.query, o, error)) << c.query;
        EXPECT_EQ(*o.answer, c.answer) << c.query;
    }
    // The largest seed that fits 32 bits; one more is refused in the next test.
    ASSERT_TRUE(ParsePageOptions("seed=4294967295&stop=1", o, error));
    EXPECT_EQ(*o.seed, 4294967295u);
    EXPECT_EQ(o.stop, 1);
    // Zero is a seed like others, which is why a missing seed is an empty optional.
    ASSERT_TRUE(ParsePageOptions("seed=0", o, error));
    EXPECT_EQ(*o.seed, 0u);
    ASSERT_TRUE(ParsePageOptions("replay=game-2_b.keys", o, error)) << error;
    EXPECT_EQ(o.replay, "game-2_b.keys");
    EXPECT_FALSE(o.keep_sound);
    ASSERT_TRUE(ParsePageOptions("seed=2&replay=a.keys&sound=keep", o, error)) << error;
    EXPECT_TRUE(o.keep_sound);
}

TEST(PageOptions, BadParametersAreRefusedWithTheirName) {
    struct Case {
        const char* query;
        const char* named;   // the message must say what was wrong
    } cases[] = {
        {"answer=maybe", "answer"},
        {"answer=", "answer"},
        {"answer=Yes", "answer"},
        {"seed=-1", "seed"},
        {"seed=4294967296", "seed"},
        {"seed=12x", "seed"},
        {"seed=", "seed"},
        {"seed", "seed"},
        {"stop=0", "stop"},
        {"stop=-5", "stop"},
        {"stop=1e3", "stop"},
        {"stop=99999999999999999999999", "stop"},
        {"answer=no&answer=yes", "answer"},
        {"seed=1&seed=1", "seed"},
        // Only a file beside the page: no path, no other site, no hidden file.
        {"replay=", "replay"},
        {"replay=../secret.keys", "replay"},
        {"replay=sub/game.keys", "replay"},
        {"replay=https:%2F%2Fexample.org%2Fx", "replay"},
        {"replay=.hidden", "replay"},
        {"replay=a.keys&replay=b.keys", "replay"},
        {"sound=", "sound"},
        {"sound=play", "sound"},
        {"sound=keep&sound=keep", "sound"},
        // Another site's parameter beside a bad one of ours does not hide it.
        {"fbclid=IwAR3x&seed=abc", "seed"},
        {"answer=maybe&utm_source=mail", "answer"},
    };
    for (const auto& c : cases) {
        PageOptions o;
        std::string error;
        EXPECT_FALSE(ParsePageOptions(c.query, o, error)) << c.query;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.query << ": " << error;
    }
}

// Links shared on social sites and sent by mail tools carry parameters of their own; the page
// plays as if they were not there, and still reads its own beside them.
TEST(PageOptions, OtherSitesParametersAreIgnored) {
    struct Case {
        const char* query;
        std::optional<Answer> answer;
        std::optional<uint32_t> seed;
    } cases[] = {
        {"?fbclid=IwAR0Zx3_ab-Q", {}, {}},
        {"?utm_source=newsletter&utm_medium=email&utm_campaign=launch%202027", {}, {}},
        {"gclid=Cj0KCQ&msclkid=5e&mc_eid=1", {}, {}},
        {"speed=2", {}, {}},
        {"fbclid=1&fbclid=2", {}, {}},          // theirs may repeat
        {"fbclid&=x&&", {}, {}},                 // no value, no name, empty parts
        {"Answer=maybe&SEED=x", {}, {}},         // names are ours only as written
        {"?fbclid=abc&answer=no&seed=7", Answer::No, 7u},
        {"answer=yes&utm_source=mail&seed=0&fbclid=z", Answer::Yes, 0u},
    };
    for (const auto& c : cases) {
        PageOptions o;
        std::string error;
        ASSERT_TRUE(ParsePageOptions(c.query, o, error)) << c.query << ": " << error;
        EXPECT_EQ(o.answer, c.answer) << c.query;
        EXPECT_EQ(o.seed, c.seed) << c.query;
        EXPECT_EQ(o.stop, -1) << c.query;
        EXPECT_TRUE(o.replay.empty()) << c.query;
        EXPECT_FALSE(o.keep_sound) << c.query;
    }
}

}  // namespace
