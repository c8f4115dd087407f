// The contract's drawing calls (platform/display.h): each shape placed under the current state
// and queued in the batch, by the plainest path that draws its exact pixels.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/display.h"
#include "platform/gl/batch.h"
#include "platform/gl/draw_state.h"
#include "platform/gl/font_texture.h"
#include "platform/gl/image_textures.h"
#include "platform/gl/oval_atlas.h"
#include "platform/gl/placement.h"
#include "platform/gl/sampled_rect.h"

namespace {

bool Masked() { return CurrentDrawState().blend == Blend::Masked; }

// A run of plain triangles from `texture`.
BatchKey PlainKey(GLuint texture, bool linear) { return {Prim::Triangles, texture, linear, false, 0, 0, Masked()}; }

// A run through the sampling program.
BatchKey SampledKey(GLuint texture, bool linear, int tex_w, int tex_h) {
    return {Prim::Triangles, texture, linear, true, tex_w, tex_h, Masked()};
}

// A span of pixels [c0, c1] of one row, untextured.
void RowSpan(int row, int c0, int c1) {
    const float px[4] = {(float)c0, (float)c1 + 1, (float)c1 + 1, (float)c0};
    const float py[4] = {(float)row, (float)row, (float)row + 1, (float)row + 1};
    Quad(px, py, kUntextured, 0, kUntextured, 0);
}

}  // namespace

void Cls() {
    if (!DrawingReady()) return;
    FlushBatch();
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
}

void DrawImage(const Image& img, float x, float y, int frame) {
    if (!DrawingReady() || img.width <= 0 || img.height <= 0 || frame < 0 || frame >= img.frames) return;
    if (img.rgba.size() < (size_t)img.width * img.height * img.frames * 4) return;
    const ImageTextures& made = TexturesOf(img);
    const GLuint tex = made.texture;
    FramePart t = ImageTrimming() ? made.trims[frame] : FramePart{0, 0, img.width, img.height};
    if (t.x1 <= t.x0 || t.y1 <= t.y0) return;
    float tw = (float)TexWidth(img), th = (float)TexHeight(img);
    float top = (float)FrameTop(img, frame);
    float u0 = (1 + t.x0) / tw, u1 = (1 + t.x1) / tw;
    float v0 = (top + t.y0) / th, v1 = (top + t.y1) / th;
    float w = (float)(t.x1 - t.x0), h = (float)(t.y1 - t.y0);
    float px[4], py[4];
    if (Untransformed()) {
        float x0 = SnapEdge(x - img.handle_x) + t.x0, y0 = SnapEdge(y - img.handle_y) + t.y0;
        float x1 = x0 + w, y1 = y0 + h;
        px[0] = x0; py[0] = y0; px[1] = x1; py[1] = y0;
        px[2] = x1; py[2] = y1; px[3] = x0; py[3] = y1;
        Use(PlainKey(tex, false));
    } else {
        const float fx0 = (float)-img.handle_x, fy0 = (float)-img.handle_y;
        if (SampledRuns()) {
            Use(SampledKey(tex, img.filtered, TexWidth(img), TexHeight(img)));
            if (SampledRect(x, y, fx0, fy0, img.width, img.height, t, 1, (int)top)) return;
        }
        PlaceRect(x, y, fx0 + t.x0, fy0 + t.y0, w, h, px, py);
        Use(PlainKey(tex, img.filtered));
    }
    Quad(px, py, u0, v0, u1, v1);
}

void Plot(float x, float y) {
    if (!DrawingReady()) return;
    // A point outside the clip rectangle or the frame would be cut anyway; left out here it also
    // keeps the whole batch off the driver's clipping path (on llvmpipe several times slower).
    const DrawState& state = CurrentDrawState();
    float px = std::floor(x), py = std::floor(y);
    if (!(px >= (float)std::max(state.clip_x, 0) && py >= (float)std::max(state.clip_y, 0) &&
          px < (float)std::min(state.clip_x + state.clip_w, kDisplayWidth) &&
          py < (float)std::min(state.clip_y + state.clip_h, kDisplayHeight)))
        return;
    Use({Prim::Points, 0, false, false, 0, 0, Masked()});
    // Centred in its pixel: every rasteriser agrees on which pixel that is.
    PushColoured(px + 0.5f, py + 0.5f, kUntextured, 0);
}

void DrawOval(float x, float y, float w, float h) {
    if (!DrawingReady() || !(w > 0) || !(h > 0)) return;
    // The pixels whose centres lie inside the ellipse, row by row, so small ovals come out round
    // and identical on every GPU.
    double rx = w * 0.5, ry = h * 0.5, cx = x + rx, cy = y + ry;
    int row0 = (int)std::floor(y), row1 = (int)std::ceil(y + h);
    struct Span {
        int row, c0, c1;
    };
    Span spans[kOvalMaxMask];
    int count = 0, left = 0, right = 0;
    bool small = row1 - row0 <= kOvalMaxMask && w < kOvalMaxMask - 2;
    if (!small) UseUntextured(Masked());
    for (int row = row0; row < row1; row++) {
        double dy = (row + 0.5 - cy) / ry;
        if (dy * dy >= 1) continue;
        double half = rx * std::sqrt(1 - dy * dy);
        double c0 = std::ceil(cx - half - 0.5), c1 = std::floor(cx + half - 0.5);
        if (c1 < c0) continue;
        if (small) {
            // Rows with pixels are consecutive: the ellipse is convex.
            spans[count++] = {row, (int)c0, (int)c1};
            left = count == 1 ? (int)c0 : std::min(left, (int)c0);
            right = count == 1 ? (int)c1 : std::max(right, (int)c1);
            continue;
        }
        RowSpan(row, (int)c0, (int)c1);
    }
    if (!small || count == 0) return;
    // One quad over the covered box, textured with the shape's mask.
    static std::vector<int> shape;   // kept: an oval a call, many a frame
    shape.assign({right - left + 1, count});
    for (int i = 0; i < count; i++) {
        shape.push_back(spans[i].c0 - left);
        shape.push_back(spans[i].c1 - left);
    }
    const OvalCell* cell = OvalMask(shape);
    if (!cell) {   // atlas full: spans
        UseUntextured(Masked());
        for (int i = 0; i < count; i++) RowSpan(spans[i].row, spans[i].c0, spans[i].c1);
        return;
    }
    Use(PlainKey(OvalAtlasTexture(), false));
    const float a = (float)kOvalAtlasSize;
    float x0 = (float)left, y0 = (float)spans[0].row, x1 = x0 + shape[0], y1 = y0 + count;
    float px[4] = {x0, x1, x1, x0}, py[4] = {y0, y0, y1, y1};
    Quad(px, py, cell->x / a, cell->y / a, (cell->x + shape[0]) / a, (cell->y + count) / a);
}

void DrawText(const std::string& text, float x, float y) {
    if (!DrawingReady()) return;
    const float tw = kFontTextureWidth, th = kFontTextureHeight;
    bool plain = Untransformed();
    if (plain) {
        x = SnapEdge(x);
        y = SnapEdge(y);
    }
    const bool sampled = !plain && SampledRuns();
    if (sampled)
        Use(SampledKey(FontTexture(), false, kFontTextureWidth, kFontTextureHeight));
    else
        Use(PlainKey(FontTexture(), false));
    int column = 0;
    for (unsigned char c : text) {
        if (!font::HasGlyph(c)) continue;
        float left = (float)(column * font::kGlyphWidth);
        column++;
        if (c == ' ') continue;
        float u0 = GlyphLeft(c) / tw, v0 = GlyphTop(c) / th;
        float u1 = u0 + font::kGlyphWidth / tw, v1 = v0 + font::kGlyphHeight / th;
        float px[4], py[4];
        if (sampled && SampledRect(x, y, left, 0, font::kGlyphWidth, font::kGlyphHeight,
                                   FramePart{0, 0, font::kGlyphWidth, font::kGlyphHeight}, GlyphLeft(c), GlyphTop(c)))
            continue;
        if (plain) {
            px[0] = px[3] = x + left;
            px[1] = px[2] = x + left + font::kGlyphWidth;
            py[0] = py[1] = y;
            py[2] = py[3] = y + font::kGlyphHeight;
        } else {
            PlaceRect(x, y, left, 0, font::kGlyphWidth, font::kGlyphHeight, px, py);
        }
        Quad(px, py, u0, v0, u1, v1);
    }
}
