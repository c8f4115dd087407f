// The intro's effect types: raster bars, stars and the sine scroller.
#include <algorithm>
#include <cmath>

#include "intro_fixture.h"

namespace {

class IntroEffectsTest : public FreshState {};

std::vector<DrawCall> PlotsOnRow(float y) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : spy().draws)
        if (c.kind == DrawCall::kPlot && c.y == y) out.push_back(c);
    return out;
}

int Clamp255(double v) { return std::min(255, (int)v); }

TEST_F(IntroEffectsTest, UpdateAllWithoutAListDoesNothing) {
    rasters::UpdateAll();
    shimmel::UpdateAll();
    EXPECT_TRUE(spy().draws.empty());
    EXPECT_EQ(s().raster_count, 0);
}

TEST_F(IntroEffectsTest, RasterBarsFlowPerColumnAndLeaveWhite) {
    rasters::add(100);
    rasters::add(500);
    for (int frame = 1; frame <= 3; ++frame) {
        Cls();
        rasters::UpdateAll();
        EXPECT_EQ(s().raster_count, 2 * frame);
        EXPECT_EQ((std::array<int, 3>{spy().r, spy().g, spy().b}), (std::array<int, 3>{255, 255, 255}));
        for (float row : {100.0f, 500.0f}) {
            // The lower bar updates second and sees the count one higher.
            const int c = 2 * frame - (row == 100 ? 1 : 0);
            const std::vector<DrawCall> plots = PlotsOnRow(row);
            ASSERT_EQ(plots.size(), 801u);
            for (int i = 0; i <= 800; i += 40) {
                const DrawCall& p = plots[i];
                SCOPED_TRACE(testing::Message() << "frame " << frame << " row " << row << " column " << i);
                EXPECT_EQ(p.x, i);
                EXPECT_EQ(p.r, Clamp255(255 * std::cos((c + row) * M_PI / 180) + 255));
                EXPECT_EQ(p.g, Clamp255(255 * std::sin((c + row) * M_PI / 180) + 255));
                EXPECT_EQ(p.b, Clamp255(255 * std::sin((c + i) * M_PI / 180) + 255));
            }
        }
    }
}

TEST_F(IntroEffectsTest, StarsFallIntoThreeLayers) {
    for (int i = 0; i < 101; ++i) shimmel::add();
    int per_layer[3] = {0, 0, 0};
    s().shimmel_list->walk([&](shimmel& st) {
        EXPECT_GE(st.x, -50);
        EXPECT_LE(st.x, 850);
        EXPECT_EQ(st.x, std::floor(st.x));
        EXPECT_GE(st.y, -10);
        EXPECT_LE(st.y, 100);
        EXPECT_EQ(st.r, st.g);
        EXPECT_EQ(st.g, st.b);
        if (st.spd == 2.0f && st.r == 255) ++per_layer[0];
        else if (st.spd == 1.5f && st.r == 200) ++per_layer[1];
        else if (st.spd == 1.0f && st.r == 128) ++per_layer[2];
        else ADD_FAILURE() << "speed " << st.spd << " colour " << st.r;
    });
    for (int n : per_layer) EXPECT_GT(n, 10);

    Cls();
    shimmel::UpdateAll();
    EXPECT_EQ(spy().Count(DrawCall::kPlot), 101);
    EXPECT_EQ((std::array<int, 3>{spy().r, spy().g, spy().b}), (std::array<int, 3>{255, 255, 255}));
}

TEST_F(IntroEffectsTest, StarsWrapFromPast850ToMinus60) {
    struct Case {
        float spd;
        int frames;   // from -60 to the next set-back
    };
    for (const Case& c : {Case{2.0f, 456}, Case{1.5f, 607}, Case{1.0f, 911}}) {
        SCOPED_TRACE(c.spd);
        shimmel st;
        st.spd = c.spd;
        st.x = 850 - c.spd;   // lands exactly on 850: not yet past it
        st.Update();
        EXPECT_EQ(st.x, 850);
        st.Update();
        EXPECT_EQ(st.x, -60);
        int n = 0;
        do {
            st.Update();
            ++n;
        } while (st.x != -60 && n < 2000);
        EXPECT_EQ(n, c.frames);
    }
}

// The scroller, run on texts of our own.
class ScrollerTest : public FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        s().chars_img = BlankImage(16, 16, 40);
    }
    void Frame(bool release = true) {
        Cls();
        scroll::UpdateAll();
        if (release) ReleaseRemovedInstances();
    }
    std::vector<scroll*> Letters() {
        std::vector<scroll*> out;
        if (s().scroll_list) s().scroll_list->walk([&](scroll& l) { out.push_back(&l); });
        return out;
    }
};

TEST_F(ScrollerTest, TakesACharacterEveryThirteenFrames) {
    s().scroll_text = "a1 Ob";
    std::vector<std::pair<int, int32_t>> made;   // frame, glyph
    for (int frame = 1; frame <= 13 * 5; ++frame) {
        const size_t before = Letters().size();
        Frame();
        std::vector<scroll*> now = Letters();
        if (now.size() > before) made.push_back({frame, now.back()->id});
    }
    // The digit uses its slot and makes no letter; the space is glyph 39, the capital O 26.
    EXPECT_EQ(made, (std::vector<std::pair<int, int32_t>>{{13, 0}, {39, 39}, {52, 26}, {65, 1}}));
    // A new letter is moved and drawn in the frame that makes it.
    scroll* last = Letters().back();
    EXPECT_FLOAT_EQ(last->x, 850 - 2.3f);
    EXPECT_EQ(last->y, 250);
    EXPECT_EQ(last->angle, 1);
    EXPECT_FLOAT_EQ(last->scale, 1.03f);
    EXPECT_EQ(spy().Count(DrawCall::kImage), 4);
    const DrawCall& d = spy().draws.back();
    EXPECT_EQ(d.frame, 1);
    EXPECT_FLOAT_EQ(d.scale_x, 1.03f);
    EXPECT_EQ(spy().scale_x, 1);
    EXPECT_EQ(spy().scale_y, 1);
}

TEST_F(ScrollerTest, LastCharacterEndsTheTextInTheFrameItIsTaken) {
    s().scroll_text = "ab";
    for (int frame = 1; frame < 26; ++frame) Frame();
    EXPECT_EQ(s().intro_running, 1);
    EXPECT_EQ(s().scroll_pos, 2);
    Frame();
    EXPECT_EQ(s().intro_running, 0);
    EXPECT_EQ(s().scroll_pos, 1);
    ASSERT_EQ(Letters().size(), 2u);
    EXPECT_EQ(Letters().back()->id, 1);
}

TEST_F(ScrollerTest, LetterPathPulseAndRemoval) {
    s().scroll_text = "a";
    for (int frame = 1; frame <= 13; ++frame) Frame();   // made and updated once in frame 13
    s().scroll_text = "9";                                 // no glyph: no more letters
    float lowest = 0, crest = 0, smallest = 9, largest = 0;
    int updates = 1;
    while (!Letters().empty()) {
        scroll* l = Letters().front();
        Frame(false);   // a removed letter stays readable until the release
        ++updates;
        if (updates == 180) lowest = l->y;   // the trough of the wave
        if (updates == 361) crest = l->y;      // back on the centre line, a whole period on
        smallest = std::min(smallest, l->scale);
        largest = std::max(largest, l->scale);
        ReleaseRemovedInstances();
        ASSERT_LT(updates, 1000);
    }
    EXPECT_EQ(updates, 392);
    EXPECT_EQ(spy().Count(DrawCall::kImage), 1);   // drawn in the update that removed it
    EXPECT_NEAR(lowest, 421.9, 0.05);
    EXPECT_NEAR(crest, 250, 0.02);
    EXPECT_NEAR(smallest, 0.97, 0.005);
    EXPECT_NEAR(largest, 1.51, 0.005);
}

TEST_F(ScrollerTest, HashHoldsTheRowForCeilOf8001OverTheLetters) {
    struct Case {
        std::string text;
        int letters;   // alive during the hold, the space of the "#" included
    };
    for (const Case& c : {Case{"#", 1}, Case{"ab#", 3}, Case{std::string(29, 'x') + "#", 30}}) {
        SCOPED_TRACE(c.text);
        ResetState();
        s().chars_img = BlankImage(16, 16, 40);
        s().scroll_text = c.text + "z";
        while (s().scroll_pause == 0) Frame();
        EXPECT_EQ((int)Letters().size(), c.letters);
        int held = 1;   // the frame that took the "#" counts
        while (s().scroll_pause == 1 && held < 20000) {
            Frame();
            ++held;
        }
        EXPECT_EQ(Letters().back()->id, 39);
        EXPECT_EQ(held, (8001 + c.letters - 1) / c.letters);
        // The next character comes 13 frames after the hold.
        for (int i = 0; i < 12; ++i) Frame();
        EXPECT_EQ((int)Letters().size(), c.letters);
        Frame();
        EXPECT_EQ((int)Letters().size(), c.letters + 1);
    }
}

TEST_F(ScrollerTest, AfterAHoldTheOldLettersLeaveTheWave) {
    // The path of a letter that never waited: y by x.
    s().scroll_text = "a";
    std::vector<std::pair<float, float>> path;
    for (int frame = 0; frame < 12 + 391; ++frame) {
        Frame();
        if (!Letters().empty()) path.push_back({Letters().front()->x, Letters().front()->y});
    }
    auto PathY = [&](float x) {
        for (auto& p : path)
            if (p.first == x) return p.second;
        ADD_FAILURE() << "no path point at x " << x;
        return 0.0f;
    };

    ResetState();
    s().chars_img = BlankImage(16, 16, 40);
    s().scroll_text = "a#bc";
    for (int frame = 0; frame < 26; ++frame) Frame();   // "#" taken in frame 26
    ASSERT_EQ(s().scroll_pause, 1);
    std::vector<scroll*> held = Letters();
    ASSERT_EQ(held.size(), 2u);
    // The hold ends in its 4001st frame, in the first letter's update: that letter stays put, the
    // space after it moves on.
    const float gap = held[1]->x - held[0]->x;
    const float a_x = held[0]->x;
    while (s().scroll_pause == 1) Frame();
    EXPECT_EQ(held[0]->x, a_x);
    EXPECT_NEAR(gap - (held[1]->x - held[0]->x), 2.3, 1e-3);
    for (int frame = 0; frame < 26; ++frame) Frame();
    std::vector<scroll*> all = Letters();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_NE(all[0]->y, PathY(all[0]->x));   // the step in the wave
    EXPECT_EQ(all[2]->y, PathY(all[2]->x));   // new letters follow the path
    EXPECT_EQ(all[3]->y, PathY(all[3]->x));
}

}  // namespace
