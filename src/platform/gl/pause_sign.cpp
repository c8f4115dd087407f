#include "platform/gl/pause_sign.h"

#include <algorithm>

#include "platform/core/screen/letterbox.h"
#include "platform/display.h"
#include "platform/gl/font_texture.h"

namespace {

constexpr char kText[] = "PAUSED";
constexpr int kLetters = sizeof kText - 1;
// The font's capitals fill rows 0..13 and columns 0..6 of their 8 x 16 glyph.
constexpr int kTextW = kLetters * font::kGlyphWidth - 1, kTextH = 14;
constexpr int kPadX = 6, kPadY = 4;   // around the text, in the font's pixels

// A rectangle of drawable pixels (from the top-left) as two triangles in clip space, with the
// texture's rectangle (u0, v0)-(u1, v1) on it.
void Quad(int dw, int dh, int x, int y, int w, int h, float u0 = 0, float v0 = 0, float u1 = 0, float v1 = 0) {
    const float l = 2.0f * x / dw - 1, r = 2.0f * (x + w) / dw - 1;
    const float t = 1 - 2.0f * y / dh, b = 1 - 2.0f * (y + h) / dh;
    glTexCoord2f(u0, v0); glVertex2f(l, t);
    glTexCoord2f(u1, v0); glVertex2f(r, t);
    glTexCoord2f(u0, v1); glVertex2f(l, b);
    glTexCoord2f(u1, v0); glVertex2f(r, t);
    glTexCoord2f(u1, v1); glVertex2f(r, b);
    glTexCoord2f(u0, v1); glVertex2f(l, b);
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
    const SignBox sign = PauseSignBox(dw, dh);
    glViewport(0, 0, dw, dh);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The box darkens the picture under it, which still shows through.
    glDisable(GL_TEXTURE_2D);
    glColor4ub(0, 0, 0, 176);
    glBegin(GL_TRIANGLES);
    Quad(dw, dh, sign.x, sign.y, sign.w, sign.h);
    glEnd();

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, FontTexture());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4ub(255, 255, 255, 255);
    glBegin(GL_TRIANGLES);
    const int gw = font::kGlyphWidth, gh = font::kGlyphHeight;
    for (int i = 0; i < kLetters; ++i) {
        const float u = (float)GlyphLeft(kText[i]) / kFontTextureWidth;
        const float v = (float)GlyphTop(kText[i]) / kFontTextureHeight;
        Quad(dw, dh, sign.x + (kPadX + i * gw) * sign.pixel, sign.y + kPadY * sign.pixel, gw * sign.pixel,
             gh * sign.pixel, u, v, u + (float)gw / kFontTextureWidth, v + (float)gh / kFontTextureHeight);
    }
    glEnd();
    glDisable(GL_BLEND);
}
