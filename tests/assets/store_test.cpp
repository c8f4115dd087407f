/*
 * Checks the store that maps names to bytes held elsewhere, and the streams it opens on them. Each
 * test starts from an empty store, adds entries that point at the fixture's arrays, and reads them
 * back through OpenFile. A stream keeps its own position, and a refused add or seek must leave
 * what was there as it was.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "assets/store.h"

namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { ClearStore(); }
    void TearDown() override { ClearStore(); }
    // The store keeps only the address of these bytes, so they live in the fixture, which outlasts
    // TearDown.
    const uint8_t first[5] = {1, 2, 3, 4, 5};
    const uint8_t second[2] = {9, 9};
};

TEST_F(StoreTest, NamesAreExactAndWriteModeOpensNothing) {
    ASSERT_TRUE(AddFile("data\\gfx\\player.png", first, 5));
    struct Case { const char* name; OpenMode mode; bool found; };
    const Case cases[] = {
        {"data\\gfx\\player.png", OpenMode::Read, true},
        {"data\\gfx\\Player.png", OpenMode::Read, false},
        {"data/gfx/player.png", OpenMode::Read, false},
        {"data\\gfx\\player.png ", OpenMode::Read, false},
        {"player.png", OpenMode::Read, false},
        {"", OpenMode::Read, false},
        {"data\\gfx\\player.png", OpenMode::Write, false},
    };
    for (const Case& c : cases) EXPECT_EQ(OpenFile(c.name, c.mode) != nullptr, c.found) << c.name;
}

TEST_F(StoreTest, DuplicateKeepsFirstEntryAndBytesAreNotCopied) {
    ASSERT_TRUE(AddFile("a", first, 5));
    EXPECT_FALSE(AddFile("a", second, 2));
    auto s = OpenFile("a");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Data(), first);
    EXPECT_EQ(s->Size(), 5);
}

TEST_F(StoreTest, StreamReadsAndSeeksWithinBounds) {
    ASSERT_TRUE(AddFile("a", first, 5));
    auto s = OpenFile("a");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Tell(), 0);
    uint8_t buf[8] = {};
    EXPECT_EQ(s->Read(buf, 3), 3u);
    EXPECT_EQ(buf[2], 3);
    EXPECT_EQ(s->Read(buf, 8), 2u);
    EXPECT_EQ(buf[1], 5);
    EXPECT_EQ(s->Read(buf, 8), 0u);

    struct Case { int64_t off; int whence; bool ok; int64_t pos; };
    const Case cases[] = {
        {0, SEEK_SET, true, 0},   {5, SEEK_SET, true, 5},  {6, SEEK_SET, false, 5},
        {-1, SEEK_SET, false, 5}, {-2, SEEK_END, true, 3}, {1, SEEK_CUR, true, 4},
        {2, SEEK_CUR, false, 4},  {-6, SEEK_END, false, 4}, {INT64_MAX, SEEK_CUR, false, 4},
        {INT64_MIN, SEEK_END, false, 4}, {0, 42, false, 4},
    };
    // The cases run in order on one stream, each from where the last left it. A target of 0 to 5
    // is allowed, the end included: -2 from the end gives 3, one more gives 4, and then 2 more
    // would be 6, so that seek fails and the position stays 4.
    for (const Case& c : cases) {
        EXPECT_EQ(s->Seek(c.off, c.whence), c.ok) << c.off << " " << c.whence;
        EXPECT_EQ(s->Tell(), c.pos);
    }
    s->Seek(3, SEEK_SET);
    EXPECT_EQ(s->Read(buf, 1), 1u);
    EXPECT_EQ(buf[0], 4);
}

TEST_F(StoreTest, EveryOpenStartsAtZeroAndEmptyFilesOpen) {
    ASSERT_TRUE(AddFile("a", first, 5));
    ASSERT_TRUE(AddFile("empty", nullptr, 0));
    EXPECT_FALSE(AddFile("negative", first, -1));
    auto s = OpenFile("a");
    s->Seek(4, SEEK_SET);
    EXPECT_EQ(OpenFile("a")->Tell(), 0);
    auto e = OpenFile("empty");
    ASSERT_TRUE(e);
    uint8_t b;
    EXPECT_EQ(e->Read(&b, 1), 0u);
}

}  // namespace
