/*
 * Checks the built-in font: which codes have a glyph, that the glyphs differ, and how TextWidth
 * adds them up.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/display.h"
#include "platform/core/media/font.h"

// Packs one byte per row into a string, so that whole glyphs can be compared and kept in a set.
static std::string GlyphBits(int code) {
    std::string s;
    for (int y = 0; y < font::kGlyphHeight; y++) s += (char)font::GlyphRow(code, y);
    return s;
}

TEST(Font, EveryPrintableGlyphIsDrawnAndDistinct) {
    std::set<std::string> seen;
    for (int c = 33; c <= 127; c++) {
        std::string bits = GlyphBits(c);
        EXPECT_NE(bits, std::string(16, '\0')) << "empty glyph " << c;
        EXPECT_TRUE(seen.insert(bits).second) << "glyph " << c << " repeats another";
    }
    EXPECT_EQ(GlyphBits(' '), std::string(16, '\0'));
}

TEST(Font, GlyphsLeaveTheRightColumnForSpacing) {
    // Code 127 is left out here although it has a glyph: only 32 to 126 must keep column 7 blank.
    for (int c = 32; c <= 126; c++)
        for (int y = 0; y < font::kGlyphHeight; y++)
            EXPECT_FALSE(font::GlyphPixel(c, 7, y)) << c << " row " << y;
}

TEST(Font, CodesOutsideTheRangeHaveNoGlyph) {
    for (int c : {-1, 0, 31, 128, 200, 255}) {
        EXPECT_FALSE(font::HasGlyph(c));
        EXPECT_EQ(GlyphBits(c), std::string(16, '\0'));
    }
}

TEST(Font, TextWidthCountsOnlyCharactersWithAGlyph) {
    // Each character with a glyph adds 8, so "Highscore: 0" is 12 * 8 = 96. The split literal
    // keeps b from being read as another hex digit of \x01.
    struct Case { std::string text; int width; } cases[] = {
        {"", 0},
        {"Z i N g O r b a l s", 19 * 8},
        {"Highscore: 0", 96},
        {std::string("a\x01" "b\x1f"), 16},
        {"\x7f", 8},
        {"\x80\xff\xe9", 0},   // bytes above 127, as in UTF-8 text
        {" ", 8},
    };
    for (const Case& c : cases) EXPECT_EQ(TextWidth(c.text), c.width) << c.text;
}
