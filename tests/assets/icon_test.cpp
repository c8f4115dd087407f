// The window icon built into the executable: each size decodes to its square, a transparent margin
// around an opaque dark square with the bright ship on it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "assets/icon.h"
#include "platform/image.h"

namespace {

const uint8_t* At(const std::vector<uint8_t>& rgba, int size, int x, int y) {
    return &rgba[((size_t)y * size + x) * 4];
}

TEST(IconTest, TheFiveSizesAreBuiltIn) {
    EXPECT_EQ(WindowIconSizes(), (std::vector<int>{32, 48, 64, 128, 256}));
}

TEST(IconTest, EachSizeIsATransparentCornerAroundAnOpaqueSquare) {
    for (int size : {32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(WindowIcon(size, rgba));
        ASSERT_EQ(rgba.size(), (size_t)size * size * 4);
        // The rounded square's corners leave the icon's corners clear.
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(At(rgba, size, x, y)[3], 0) << x << "," << y;
        // Inside, every pixel is opaque: the dark ground at the top-left, the ship at the middle.
        const uint8_t* ground = At(rgba, size, size / 5, size / 5);
        EXPECT_EQ(ground[3], 255);
        EXPECT_LT(ground[0] + ground[1] + ground[2], 3 * 80);
        const uint8_t* hull = At(rgba, size, size * 45 / 100, size * 55 / 100);
        EXPECT_EQ(hull[3], 255);
        EXPECT_GT(hull[1], 100) << "the ship's teal and pale hull";
        for (int i = size / 8; i < size - size / 8; ++i)
            ASSERT_EQ(At(rgba, size, i, size / 2)[3], 255) << "row through the middle, x " << i;
    }
}

TEST(IconTest, OtherSizesAreRefusedAndLeaveNothing) {
    for (int size : {0, -32, 16, 31, 33, 512}) {
        std::vector<uint8_t> rgba(7, 1);
        EXPECT_FALSE(WindowIcon(size, rgba)) << size;
        EXPECT_TRUE(rgba.empty()) << size;
    }
}

TEST(IconTest, TheBuiltInPicturesAreTheInstalledOnes) {
    for (int size : {32, 256}) {
        std::ifstream in(std::string(ZING_SOURCE_DIR) + "/assets/icons/zingorbals-" + std::to_string(size) + ".png",
                         std::ios::binary);
        ASSERT_TRUE(in) << size;
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        ImageRef file = DecodePng(bytes.data(), bytes.size());
        ASSERT_TRUE(file);
        std::vector<uint8_t> built;
        ASSERT_TRUE(WindowIcon(size, built));
        EXPECT_EQ(built, file->rgba) << size;
    }
}

}  // namespace
