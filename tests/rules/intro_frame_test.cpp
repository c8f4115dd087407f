// One intro frame as a whole: what is drawn, where, in which order, and when the intro ends.
#include <cmath>
#include <set>

#include "frame/cube.h"
#include "frame/dot_grid.h"
#include "frame/program.h"
#include "intro_fixture.h"

namespace {

class IntroFrameTest : public FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        spy().answer = Answer::No;
        ASSERT_TRUE(StartUp());
        // Stand-ins of the logo's and the font's sizes, whatever the embedded pictures hold.
        s().logo_img = BlankImage(320, 64);
        s().chars_img = BlankImage(16, 16, 40);
    }

    const DrawCall* FindPlot(float x, float y) const {
        for (const DrawCall& c : spy().draws)
            if (c.kind == DrawCall::kPlot && std::fabs(c.x - x) < 0.01f && std::fabs(c.y - y) < 0.01f) return &c;
        return nullptr;
    }
};

bool InBand(const DrawCall& c) { return c.vx == 0 && c.vy == 100 && c.vw == 800 && c.vh == 400; }
bool Full(const DrawCall& c) { return c.vx == 0 && c.vy == 0 && c.vw == 800 && c.vh == 600; }

TEST_F(IntroFrameTest, DrawsTheEffectsInOrderWithTheirClipping) {
    ASSERT_TRUE(IntroFrame());
    EXPECT_EQ(s().intro_frame, 1);
    EXPECT_EQ(spy().presents, 1);

    // Runs of (kind, clipped to the band) in drawing order.
    struct Run {
        DrawCall::Kind kind;
        bool band;
        int count;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs;
    for (const DrawCall& c : spy().draws) {
        ASSERT_TRUE(InBand(c) || Full(c));
        if (!runs.empty() && runs.back().kind == c.kind && runs.back().band == InBand(c))
            ++runs.back().count;
        else
            runs.push_back({c.kind, InBand(c), 1});
    }
    // Which grid points are drawn is DotGridKeepsEveryPointOfTheBand's question.
    ASSERT_GE(runs.size(), 2u);
    runs[1].count = 0;
    const std::vector<Run> want = {
        {DrawCall::kPlot, false, 101},       // stars
        {DrawCall::kPlot, true, 0},          // grid
        {DrawCall::kOval, true, 125},        // cube
        {DrawCall::kImage, false, 1},        // logo
        {DrawCall::kPlot, false, 2 * 801},   // raster bars
    };
    EXPECT_EQ(runs, want);
}

// The whole grid, 46 rows by 301 columns of bright and dim points, as the intro describes it.
struct GridPoint {
    float x, y;
    int r, g, b;
    auto operator<=>(const GridPoint&) const = default;
};

std::set<GridPoint> WholeGridNearTheBand(int p) {
    std::set<GridPoint> out;
    auto keep = [&](GridPoint g) {
        if (g.x > -2 && g.x < 802 && g.y > 98 && g.y < 502) out.insert(g);
    };
    for (int r = 0; r < 46; ++r)
        for (int c = 0; c < 301; ++c) {
            const double A = Sin(p + 5 * c), B = Sin(p + 5 * r), C = Cos(p + 2.5 * r + 2.5 * c);
            keep({(float)(16 * c - 30 + 20 * B), (float)(16 * r + 20 * A), (int)(127 * C + 127),
                  (int)(127 * B + 127), (int)(127 * A + 127)});
            keep({(float)(16 * c - 28 + 20 * B), (float)(16 * r + 2 + 20 * A), (int)(64 * C + 64),
                  (int)(64 * B + 64), (int)(64 * A + 64)});
        }
    return out;
}

TEST_F(IntroFrameTest, DotGridKeepsEveryPointOfTheBand) {
    // Every phase the intro reaches (4 x frame, a whole turn in 90 frames): the points drawn
    // within two pixels of the band are the whole grid's, none missing, none extra.
    for (int p = 0; p < 360; p += 4) {
        SCOPED_TRACE(p);
        spy().draws.clear();
        DrawDotGrid(p);
        std::set<GridPoint> drawn;
        for (const DrawCall& c : spy().draws) {
            ASSERT_EQ(c.kind, DrawCall::kPlot);
            if (c.x > -2 && c.x < 802 && c.y > 98 && c.y < 502) drawn.insert({c.x, c.y, c.r, c.g, c.b});
        }
        const std::set<GridPoint> whole = WholeGridNearTheBand(p);
        EXPECT_GT(whole.size(), 2000u);
        EXPECT_TRUE(drawn == whole) << drawn.size() << " drawn, " << whole.size() << " in the whole grid";
    }
}

TEST_F(IntroFrameTest, FirstFrameFigures) {
    ASSERT_TRUE(IntroFrame());

    // Grid, row 10 column 10, at phase 4: A = B = Sin 54, C = Cos 54.
    const DrawCall* bright = FindPlot(146.18f, 176.18f);
    ASSERT_TRUE(bright);
    EXPECT_EQ((std::array<int, 3>{bright->r, bright->g, bright->b}), (std::array<int, 3>{201, 229, 229}));
    const DrawCall* dim = FindPlot(148.18f, 178.18f);
    ASSERT_TRUE(dim);
    EXPECT_EQ((std::array<int, 3>{dim->r, dim->g, dim->b}), (std::array<int, 3>{101, 115, 115}));
    EXPECT_EQ(bright->blend, Blend::Masked);   // the cube selects alpha blending after the grid

    // Cube: projected with all angles 0 and distance 30, then advanced.
    using P = std::array<int32_t, 3>;
    EXPECT_EQ(s().cube_scr[0], (P{363, 263, -2}));
    EXPECT_EQ(s().cube_scr[62], (P{400, 300, 0}));
    EXPECT_EQ(s().cube_scr[124], (P{432, 332, 2}));
    EXPECT_EQ(s().cube_ax, 1.0f);
    EXPECT_EQ(s().cube_ay, 0.21f);
    EXPECT_EQ(s().cube_az, 0.3f);
    EXPECT_NEAR(s().cube_dist, 30.384, 0.001);

    // The first frame draws the dots in index order, dark to white, at alpha 0.5.
    std::vector<const DrawCall*> ovals;
    for (const DrawCall& c : spy().draws)
        if (c.kind == DrawCall::kOval) ovals.push_back(&c);
    ASSERT_EQ(ovals.size(), 125u);
    EXPECT_EQ(ovals[0]->x, 363);
    EXPECT_EQ(ovals[0]->y, 263);
    EXPECT_EQ(ovals[0]->w, 8);
    EXPECT_EQ(ovals[0]->h, 8);
    EXPECT_EQ((std::array<int, 3>{ovals[0]->r, ovals[0]->g, ovals[0]->b}), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ((std::array<int, 3>{ovals[10]->r, ovals[10]->g, ovals[10]->b}), (std::array<int, 3>{40, 80, 160}));
    EXPECT_EQ((std::array<int, 3>{ovals[20]->r, ovals[20]->g, ovals[20]->b}), (std::array<int, 3>{80, 160, 255}));
    EXPECT_EQ((std::array<int, 3>{ovals[64]->r, ovals[64]->g, ovals[64]->b}), (std::array<int, 3>{255, 255, 255}));
    for (const DrawCall* o : ovals) {
        EXPECT_EQ(o->alpha, 0.5f);
        EXPECT_EQ(o->blend, Blend::Alpha);
    }

    // Logo: (400 - 160) + Cos 5 * 40, y 10, drawn at full alpha, unclipped.
    const DrawCall* logo = nullptr;
    for (const DrawCall& c : spy().draws)
        if (c.kind == DrawCall::kImage && c.image == s().logo_img.get()) logo = &c;
    ASSERT_TRUE(logo);
    EXPECT_NEAR(logo->x, 240 + 40 * std::cos(5 * M_PI / 180), 1e-4);
    EXPECT_EQ(logo->y, 10);
    EXPECT_EQ(logo->alpha, 1.0f);

    // Blending stays alpha after the cube; colour ends white.
    EXPECT_EQ(spy().blend, Blend::Alpha);
    EXPECT_EQ((std::array<int, 3>{spy().r, spy().g, spy().b}), (std::array<int, 3>{255, 255, 255}));
}

TEST_F(IntroFrameTest, CubeDrawsInTheOrderSortedTheFrameBefore) {
    ASSERT_TRUE(IntroFrame());
    // Sorted by the first frame's depths: 2 first, -2 last, ties in index order.
    const auto& order = s().cube_order;
    for (int i = 0; i + 1 < 125; ++i) {
        const int a = order[i], b = order[i + 1];
        const int da = s().cube_scr[a][2], db = s().cube_scr[b][2];
        EXPECT_TRUE(da > db || (da == db && a < b)) << i << ": " << a << " at " << da << ", " << b << " at " << db;
    }
    const std::vector<int32_t> sorted = order;
    ASSERT_TRUE(IntroFrame());
    std::vector<float> drawn, want;
    for (const DrawCall& c : spy().draws)
        if (c.kind == DrawCall::kOval) drawn.push_back(c.x);
    for (int k : sorted) want.push_back((float)s().cube_scr[k][0]);
    EXPECT_EQ(drawn, want);
}

TEST_F(IntroFrameTest, ExitTestsStopAtTheFirstThatHolds) {
    struct Case {
        const char* name;
        bool escape, close, click, text_done;
        bool goes_on;
        bool close_left, click_left;   // still pending afterwards
    };
    const Case cases[] = {
        {"nothing", false, false, false, false, true, false, false},
        {"escape", true, false, false, false, false, false, false},
        {"escape with close and click", true, true, true, false, false, true, true},
        {"close with click", false, true, true, false, false, false, true},
        {"click", false, false, true, false, false, false, false},
        {"text used up", false, false, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.escape) spy().PressKey(kKeyEscape);
        spy().close_request = c.close;
        spy().mouse_hits = c.click ? 1 : 0;
        s().intro_running = c.text_done ? 0 : 1;
        EXPECT_EQ(IntroFrame(), c.goes_on);
        EXPECT_EQ(spy().key_hits[kKeyEscape], 0);
        EXPECT_EQ(spy().close_request, c.close_left);
        EXPECT_EQ(spy().mouse_hits, c.click_left ? 1 : 0);
        spy().close_request = false;
        spy().mouse_hits = 0;
    }
}

TEST_F(IntroFrameTest, LogoSwingsBetween200And280) {
    spy().record_draws = true;
    float lo = 1e9f, hi = -1e9f;
    for (int f = 0; f < 72; ++f) {
        ASSERT_TRUE(IntroFrame());
        for (const DrawCall& c : spy().draws)
            if (c.kind == DrawCall::kImage && c.image == s().logo_img.get()) {
                lo = std::min(lo, c.x);
                hi = std::max(hi, c.x);
            }
    }
    EXPECT_FLOAT_EQ(lo, 200);
    EXPECT_FLOAT_EQ(hi, 280);
}

}  // namespace
