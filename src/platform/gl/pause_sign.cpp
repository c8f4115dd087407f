#include "platform/gl/pause_sign.h"

#include <algorithm>

#include "platform/core/screen/letterbox.h"
#include "platform/display.h"
#include "platform/gl/batch.h"
#include "platform/gl/font_texture.h"

namespace {

constexpr char kText[] = "PAUSED";
constexpr int kLetters = sizeof kText - 1;
// The font's capitals fill rows 0..13 and columns 0..6 of their 8 x 16 glyph.
constexpr int kTextW = kLetters * font::kGlyphWidth - 1, kTextH = 14;
constexpr int kPadX = 6, kPadY = 4;   // around the text, in the font's pixels

// A rectangle of drawable pixels (from the top-left) as two triangles queued for the plain
// program, which maps the frame's 800 x 600 to the viewport: so the drawable's pixels are given in
// the frame's units. The texture's rectangle (u0, v0)-(u1, v1) on it; u0 < 0: untextured.
void Quad(int dw, int dh, int x, int y, int w, int h, uint8_t grey, uint8_t alpha, float u0 = -1, float v0 = 0,
          float u1 = -1, float v1 = 0) {
    const float sx = (float)kDisplayWidth / dw, sy = (float)kDisplayHeight / dh;
    const float l = x * sx, r = (x + w) * sx, t = y * sy, b = (y + h) * sy;
    const Vertex corners[6] = {{l, t, u0, v0, grey, grey, grey, alpha}, {r, t, u1, v0, grey, grey, grey, alpha},
                               {l, b, u0, v1, grey, grey, grey, alpha}, {r, t, u1, v0, grey, grey, grey, alpha},
                               {r, b, u1, v1, grey, grey, grey, alpha}, {l, b, u0, v1, grey, grey, grey, alpha}};
    for (const Vertex& v : corners) Push(v);
}

}  // namespace

SignBox PauseSignBox(int dw, int dh) {
    const Letterbox box = FitLetterbox(dw, dh);
    // Twice the font's size in the picture's pixels, in whole drawable pixels at or under the
    // picture's scale: never blurred, never larger than the picture has room for.
    const int pixel = 2 * std::max(1, std::min(box.w / kDisplayWidth, box.h / kDisplayHeight));
    const int w = (kTextW + 2 * kPadX) * pixel, h = (kTextH + 2 * kPadY) * pixel;
    return {box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h, pixel};
}

void DrawPauseSign(int dw, int dh) {
    FlushBatch();
    const SignBox sign = PauseSignBox(dw, dh);
    glViewport(0, 0, dw, dh);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The box darkens the picture under it, which still shows through.
    Use({Prim::Triangles, 0, false, false, 0, 0, false});
    Quad(dw, dh, sign.x, sign.y, sign.w, sign.h, 0, 176);
    Use({Prim::Triangles, FontTexture(), false, false, 0, 0, false});
    const int gw = font::kGlyphWidth, gh = font::kGlyphHeight;
    for (int i = 0; i < kLetters; ++i) {
        const float u = (float)GlyphLeft(kText[i]) / kFontTextureWidth;
        const float v = (float)GlyphTop(kText[i]) / kFontTextureHeight;
        Quad(dw, dh, sign.x + (kPadX + i * gw) * sign.pixel, sign.y + kPadY * sign.pixel, gw * sign.pixel,
             gh * sign.pixel, 255, 255, u, v, u + (float)gw / kFontTextureWidth, v + (float)gh / kFontTextureHeight);
    }
    FlushBatch();
    glDisable(GL_BLEND);
}
