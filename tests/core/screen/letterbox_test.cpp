// Placing the 800 x 600 picture on other drawables, and the window on other screens.
#include <gtest/gtest.h>

#include "platform/core/screen/letterbox.h"

TEST(Letterbox, LargestCentredFitWithItsPrescale) {
    struct Case {
        int dw, dh;
        Letterbox want;
    } cases[] = {
        {800, 600, {0, 0, 800, 600, 1}},
        {1600, 1200, {0, 0, 1600, 1200, 2}},      // whole: exact nearest x2
        {1920, 1080, {240, 0, 1440, 1080, 2}},    // 1.8: bars left and right
        {3840, 2160, {480, 0, 2880, 2160, 4}},    // 3.6
        {640, 480, {0, 0, 640, 480, 1}},          // smaller than the picture
        {1024, 768, {0, 0, 1024, 768, 2}},        // 1.28
        {800, 1000, {0, 200, 800, 600, 1}},       // bars above and below
        {1366, 768, {171, 0, 1024, 768, 2}},      // 1.28, odd bar split rounds down
        {2560, 1600, {213, 0, 2133, 1600, 3}},    // 2.666...: 2133.33 rounds to 2133
    };
    for (const Case& c : cases) {
        Letterbox got = FitLetterbox(c.dw, c.dh);
        EXPECT_EQ(got.x, c.want.x) << c.dw << "x" << c.dh;
        EXPECT_EQ(got.y, c.want.y) << c.dw << "x" << c.dh;
        EXPECT_EQ(got.w, c.want.w) << c.dw << "x" << c.dh;
        EXPECT_EQ(got.h, c.want.h) << c.dw << "x" << c.dh;
        EXPECT_EQ(got.prescale, c.want.prescale) << c.dw << "x" << c.dh;
    }
}

TEST(Letterbox, DegenerateDrawablesStayInside) {
    for (auto [dw, dh] : {std::pair{0, 0}, {1, 1}, {-5, 600}, {800, 1}}) {
        Letterbox got = FitLetterbox(dw, dh);
        EXPECT_GE(got.x, 0);
        EXPECT_GE(got.y, 0);
        EXPECT_GE(got.prescale, 1);
        EXPECT_LE(got.w, std::max(dw, 1));
        EXPECT_LE(got.h, std::max(dh, 1));
    }
}

TEST(WindowFit, ShrinksOnlyWhereTheScreenIsTooSmall) {
    struct Case {
        int uw, uh, w, h;
    } cases[] = {
        {1024, 738, 800, 600},   // fits as it is
        {800, 600, 800, 600},
        {640, 446, 595, 446},    // a 640 x 480 screen less a 34-pixel title bar: height decides
        {600, 700, 600, 450},    // width decides
    };
    for (const Case& c : cases) {
        WindowFit got = FitWindow(c.uw, c.uh);
        EXPECT_EQ(got.w, c.w) << c.uw << "x" << c.uh;
        EXPECT_EQ(got.h, c.h) << c.uw << "x" << c.uh;
    }
}
