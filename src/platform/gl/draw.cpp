// The drawing state and the batched 2D drawing into the frame target.
#include "platform/gl/gl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/core/media/font.h"
#include "platform/core/maths/maths.h"
#include "platform/display.h"
#include "platform/gl/gl_display.h"
#include "platform/gl/glsl.h"
#include "platform/gl/internal.h"

namespace {

struct Vertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

// A turned or scaled sprite is drawn as the pixel box around it, and our own fragment program
// decides each pixel from its centre: whether it lies on the sprite, which texels it takes and in
// what shares. Every term is held to a grid fine enough that the sums come out exact in 32-bit
// floats, in any order and with or without fused multiply-adds, and the colour is worked out in
// whole levels; so every GL, whatever its interpolation and filtering precision, draws the same
// pixels. These vertices carry the pixel-to-texel map, the same at all six of a sprite's corners.
struct SampledVertex {
    float x, y;
    float ex, ey;        // the point of the frame under the origin pixel's corner, in texels
    float a, b, c, d;    // across: ex + a * dx + b * dy; down: ey + c * dx + d * dy
    float origin;        // the origin pixel, x * 4096 + y: dx, dy are measured from it
    float atlas;         // where the frame starts in the texture, x * 4096 + y
    float across, down;  // the texels drawn: first * 4096 + end, across and down
    uint8_t r, g, b_, a_;
};

constexpr const char* kSampledVertex = R"(
void main() {
    gl_Position = vec4(gl_Vertex.x / 400.0 - 1.0, 1.0 - gl_Vertex.y / 300.0, 0.0, 1.0);
    gl_FrontColor = gl_Color;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_TexCoord[1] = vec4(gl_Vertex.zw, gl_MultiTexCoord1.xy);
    gl_TexCoord[2] = gl_MultiTexCoord1.zwzw;
}
)";

// The texels are whole levels and the bilinear shares whole 256ths, so the blend of four texels
// is exact and rounds to the same level everywhere; tinted (a product of levels over 255, never
// within 1/510 of a tie) it is rounded again. Masked drawing keeps what has at least half alpha.
constexpr const char* kSampledFragment = R"(
uniform sampler2D tex;
uniform vec2 tex_size;
uniform float filtered;
uniform float masked;
vec2 Unpack(float v) {
    float hi = floor(v / 4096.0);
    return vec2(hi, v - hi * 4096.0);
}
vec4 Texel(vec2 at) {
    return floor(texture2D(tex, (at + 0.5) / tex_size) * 255.0 + 0.5);
}
void main() {
    vec2 across = Unpack(gl_TexCoord[2].x), down = Unpack(gl_TexCoord[2].y);
    vec2 atlas = Unpack(gl_TexCoord[1].w);
    vec2 d = vec2(gl_FragCoord.x, 600.0 - gl_FragCoord.y) - Unpack(gl_TexCoord[1].z);
    vec2 t = gl_TexCoord[1].xy + gl_TexCoord[0].xz * d.x + gl_TexCoord[0].yw * d.y;
    if (t.x < across.x || t.x >= across.y || t.y < down.x || t.y >= down.y) discard;
    vec4 c;
    if (filtered > 0.5) {
        vec2 p = t - 0.5;
        vec2 i = floor(p);
        vec2 f = floor((p - i) * 256.0 + 0.5) / 256.0;
        vec2 g = 1.0 - f;
        vec2 at = atlas + i;
        vec4 top = Texel(at) * g.x + Texel(at + vec2(1.0, 0.0)) * f.x;
        vec4 bottom = Texel(at + vec2(0.0, 1.0)) * g.x + Texel(at + vec2(1.0, 1.0)) * f.x;
        c = floor(top * g.y + bottom * f.y + 0.5);
    } else {
        c = Texel(atlas + floor(t));
    }
    c = floor(c * floor(gl_Color * 255.0 + 0.5) / 255.0 + 0.5);
    if (masked > 0.5 && c.a < 128.0) discard;
    gl_FragColor = c / 255.0;
}
)";

enum class Prim : uint8_t { Points, Triangles };

// What a run of vertices shares; a change sends the run to GL.
struct BatchKey {
    Prim prim = Prim::Triangles;
    GLuint texture = 0;   // 0: untextured
    bool linear = false;  // bilinear sampling
    bool sampled = false; // SampledVertex through our own program
    int tex_w = 0, tex_h = 0;   // the texture's size, for the program
    bool operator==(const BatchKey&) const = default;
};

struct DrawState {
    uint8_t r = 255, g = 255, b = 255;
    uint8_t a = 255;      // alpha as the vertices carry it
    Blend blend = Blend::Masked;
    float rotation = 0;
    float scale_x = 1, scale_y = 1;
    int clip_x = 0, clip_y = 0, clip_w = kDisplayWidth, clip_h = kDisplayHeight;
};

// The part of an image frame worth drawing: its pixels with alpha > 0 and a one-pixel margin for
// bilinear sampling, within the frame (frame pixels, end exclusive). Outside it every sample has
// alpha 0, which neither passes the masked test nor changes a blended pixel, so drawing only this
// part gives the same picture; for sprites that are mostly empty border it saves most of the
// rasteriser's work.
struct Trim {
    int x0, y0, x1, y1;
};

// What the display made from one image: its texture and each frame's trim. Kept until the image
// goes or the display closes.
struct ImageTextures {
    GLuint texture = 0;
    std::vector<Trim> trims;
};

bool ready = false;
bool trimming = true;
std::unordered_map<uint64_t, ImageTextures> image_textures;   // by image serial
DrawState state;
BatchKey batch;
std::vector<Vertex> vertices;
std::vector<SampledVertex> sampled_vertices;
GLuint font_texture = 0;

// The program of turned and scaled sprites; 0 where the driver has none (GL then samples them).
struct Sampler {
    GLuint program = 0;
    GLint tex_size = -1, filtered = -1, masked = -1;
} sampler;

// Oval shapes, each a mask of its covered pixels in one atlas, so an oval is one quad.
constexpr int kOvalAtlasSize = 256;
constexpr int kOvalMaxMask = 64;   // larger ovals are drawn as spans
struct OvalCell {
    int x, y;
};
GLuint oval_texture = 0;
std::map<std::vector<int>, OvalCell> oval_cells;   // by box size and spans
int oval_shelf_x = 0, oval_shelf_y = 0, oval_shelf_h = 0;   // where the next mask goes
constexpr int kFontColumns = 16;   // glyphs per row of the font texture
constexpr int kFontRows = 6;

void Use(const BatchKey& key) {
    if (!(key == batch)) {
        FlushBatch();
        batch = key;
    }
}

void MakeSampler() {
    sampler = Sampler{};
    if (!glsl::Load()) return;
    sampler.program = glsl::Build(kSampledVertex, kSampledFragment);
    if (!sampler.program) return;
    glsl::Use(sampler.program);
    glsl::Set(glsl::Uniform(sampler.program, "tex"), 0);
    sampler.tex_size = glsl::Uniform(sampler.program, "tex_size");
    sampler.filtered = glsl::Uniform(sampler.program, "filtered");
    sampler.masked = glsl::Uniform(sampler.program, "masked");
    glsl::Use(0);
}

void DrawSampled() {
    const std::vector<SampledVertex>& v = sampled_vertices;
    glsl::Use(sampler.program);
    glsl::Set(sampler.tex_size, (float)batch.tex_w, (float)batch.tex_h);
    glsl::Set(sampler.filtered, batch.linear ? 1.0f : 0.0f);
    glsl::Set(sampler.masked, state.blend == Blend::Masked ? 1.0f : 0.0f);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(4, GL_FLOAT, sizeof(SampledVertex), &v[0].x);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(SampledVertex), &v[0].r);
    glTexCoordPointer(4, GL_FLOAT, sizeof(SampledVertex), &v[0].a);
    glsl::ClientActiveTexture(GL_TEXTURE1);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(4, GL_FLOAT, sizeof(SampledVertex), &v[0].origin);
    glDrawArrays(GL_TRIANGLES, 0, (GLsizei)v.size());
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glsl::ClientActiveTexture(GL_TEXTURE0);
    glsl::Use(0);
    sampled_vertices.clear();
}

void Push(float x, float y, float u, float v) {
    vertices.push_back({x, y, u, v, state.r, state.g, state.b, state.a});
}

// False when the quad over corners p0..p3 lies wholly beside the clip rectangle or the frame: it
// could not light a pixel.
bool InClip(const float* px, const float* py) {
    float x0 = std::min({px[0], px[1], px[2], px[3]}), x1 = std::max({px[0], px[1], px[2], px[3]});
    float y0 = std::min({py[0], py[1], py[2], py[3]}), y1 = std::max({py[0], py[1], py[2], py[3]});
    return !(x1 <= (float)std::max(state.clip_x, 0) || y1 <= (float)std::max(state.clip_y, 0) ||
             x0 >= (float)std::min(state.clip_x + state.clip_w, kDisplayWidth) ||
             y0 >= (float)std::min(state.clip_y + state.clip_h, kDisplayHeight));
}

// Two triangles over the corners p0..p3 (in order round the quad), texture rectangle u0..v1.
void Quad(const float* px, const float* py, float u0, float v0, float u1, float v1) {
    if (!InClip(px, py)) return;
    Push(px[0], py[0], u0, v0);
    Push(px[1], py[1], u1, v0);
    Push(px[2], py[2], u1, v1);
    Push(px[0], py[0], u0, v0);
    Push(px[2], py[2], u1, v1);
    Push(px[3], py[3], u0, v1);
}

// As the vertices carry them.
void SinCos(float degrees, float& s, float& c) {
    double sd, cd;
    maths::SinCosDegrees(degrees, &sd, &cd);
    s = (float)sd;
    c = (float)cd;
}

bool Untransformed() {
    float s, c;
    SinCos(state.rotation, s, c);
    return c == 1 && state.scale_x == 1 && state.scale_y == 1;
}

// Snaps an unturned, unscaled edge to the pixel grid the way the rasteriser would place it
// (pixel centres on the edge belong to the shape), so sprites land on exact pixels everywhere.
float SnapEdge(float v) { return std::ceil(v - 0.5f); }

// Corners of a w x h rectangle whose local point (lx0, ly0) is its top-left, placed with the
// local origin on (x, y) under the current rotation and scale.
void PlaceRect(float x, float y, float lx0, float ly0, float w, float h, float* px, float* py) {
    float s, c;
    SinCos(state.rotation, s, c);
    const float lx[4] = {lx0, lx0 + w, lx0 + w, lx0};
    const float ly[4] = {ly0, ly0, ly0 + h, ly0 + h};
    for (int i = 0; i < 4; i++) {
        float sx = lx[i] * state.scale_x, sy = ly[i] * state.scale_y;
        px[i] = x + sx * c - sy * s;
        py[i] = y + sx * s + sy * c;
    }
}

// A multiple of `unit` nearest to v.
double OnGrid(double v, double unit) { return std::nearbyint(v / unit) * unit; }

// Packs two whole numbers below 4096 into one float, exactly.
float Pack(int hi, int lo) { return (float)(hi * 4096 + lo); }
bool Packable(int v) { return v >= 0 && v < 4096; }

// The corners' bounding box, in whole pixels.
struct Box {
    double x0, y0, x1, y1;
};
Box BoxAround(const float* px, const float* py) {
    return {std::floor((double)std::min({px[0], px[1], px[2], px[3]})), std::floor((double)std::min({py[0], py[1], py[2], py[3]})),
            std::ceil((double)std::max({px[0], px[1], px[2], px[3]})), std::ceil((double)std::max({py[0], py[1], py[2], py[3]}))};
}

// A fw x fh frame at (ax, ay) of the batch's texture, its top-left at local (fx0, fy0), placed
// with the local origin on (x, y) under the current rotation and scale; only its texels in
// `part` are drawn. The map from pixels to texels depends on the frame and the
// placement alone, so a part of a frame draws the same pixels as the whole of it. False when it
// cannot go this way (the caller then lets GL sample it).
bool SampledRect(float x, float y, float fx0, float fy0, int fw, int fh, const Trim& part, int ax, int ay) {
    if (!sampler.program || !Packable(ax) || !Packable(ay) || !Packable(fw) || !Packable(fh)) return false;
    if (state.scale_x == 0 || state.scale_y == 0) return true;   // nothing to draw
    float px[4], py[4];
    PlaceRect(x, y, fx0, fy0, (float)fw, (float)fh, px, py);
    const Box frame = BoxAround(px, py);
    PlaceRect(x, y, fx0 + part.x0, fy0 + part.y0, (float)(part.x1 - part.x0), (float)(part.y1 - part.y0), px, py);
    // The pixels whose centres could lie on the part, within the frame.
    Box box = BoxAround(px, py);
    box.x0 = std::max(box.x0, 0.0), box.y0 = std::max(box.y0, 0.0);
    box.x1 = std::min(box.x1, (double)kDisplayWidth), box.y1 = std::min(box.y1, (double)kDisplayHeight);
    if (!(box.x1 > box.x0 && box.y1 > box.y0)) return true;
    const float qx[4] = {(float)box.x0, (float)box.x1, (float)box.x1, (float)box.x0};
    const float qy[4] = {(float)box.y0, (float)box.y0, (float)box.y1, (float)box.y1};
    if (!InClip(qx, qy)) return true;
    // Screen to local: turn back, then unscale; then from the frame's corner.
    float sn, cs;
    SinCos(state.rotation, sn, cs);
    double a = cs / (double)state.scale_x, b = sn / (double)state.scale_x;
    double c = -sn / (double)state.scale_y, d = cs / (double)state.scale_y;
    // The grid: every term and partial sum, for any pixel near the frame, below 2^24 of its steps.
    const double reach = fw + fh + 2 + (std::fabs(a) + std::fabs(b) + std::fabs(c) + std::fabs(d)) *
                                           (std::max(frame.x1 - frame.x0, frame.y1 - frame.y0) + 2);
    const double unit = std::ldexp(1.0, (int)std::ceil(std::log2(4 * reach)) - 24);
    a = OnGrid(a, 2 * unit), b = OnGrid(b, 2 * unit), c = OnGrid(c, 2 * unit), d = OnGrid(d, 2 * unit);
    // The map at the handle's pixel, then moved to the box's by whole pixels: exact.
    const double hx = std::floor(x), hy = std::floor(y);
    const double ex = OnGrid(a * (hx - x) + b * (hy - y) - fx0, unit) + a * (box.x0 - hx) + b * (box.y0 - hy);
    const double ey = OnGrid(c * (hx - x) + d * (hy - y) - fy0, unit) + c * (box.x0 - hx) + d * (box.y0 - hy);
    SampledVertex v{0, 0, (float)ex, (float)ey, (float)a, (float)b, (float)c, (float)d,
                    Pack((int)box.x0, (int)box.y0), Pack(ax, ay), Pack(part.x0, part.x1), Pack(part.y0, part.y1),
                    state.r, state.g, state.b, state.a};
    const int corners[6] = {0, 1, 2, 0, 2, 3};
    for (int i : corners) {
        v.x = qx[i];
        v.y = qy[i];
        sampled_vertices.push_back(v);
    }
    return true;
}

// Frames go into one texture, stacked, each with a transparent border so bilinear sampling at a
// frame's edge fades out instead of reaching into the next frame.
int TexWidth(const Image& img) { return img.width + 2; }
int TexHeight(const Image& img) { return img.frames * (img.height + 1) + 1; }

Trim FrameTrim(const Image& img, int frame) {
    int x0 = img.width, y0 = img.height, x1 = 0, y1 = 0;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++)
            if (img.Pixel(frame, x, y)[3] > 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
    if (x1 == 0) return {0, 0, 0, 0};   // nothing to draw
    return {std::max(x0 - 1, 0), std::max(y0 - 1, 0), std::min(x1 + 1, img.width),
            std::min(y1 + 1, img.height)};
}

const ImageTextures& TexturesOf(const Image& img) {
    auto found = image_textures.find(img.serial());
    if (found != image_textures.end()) return found->second;
    int tw = TexWidth(img), th = TexHeight(img);
    std::vector<uint8_t> pixels((size_t)tw * th * 4, 0);
    for (int f = 0; f < img.frames; f++)
        for (int y = 0; y < img.height; y++) {
            const uint8_t* src = img.Pixel(f, 0, y);
            uint8_t* dst = &pixels[((size_t)(1 + f * (img.height + 1) + y) * tw + 1) * 4];
            std::copy(src, src + img.width * 4, dst);
        }
    ImageTextures made;
    made.texture = NewTexture(tw, th, GL_RGBA, pixels.data());
    made.trims.resize(img.frames);
    for (int f = 0; f < img.frames; f++) made.trims[f] = FrameTrim(img, f);
    return image_textures.emplace(img.serial(), std::move(made)).first->second;
}

// An image has gone: its texture goes too, once queued drawing that may use it has been sent.
void ForgetImage(uint64_t serial) {
    auto found = image_textures.find(serial);
    if (found == image_textures.end()) return;
    if (batch.texture == found->second.texture) FlushBatch();
    glDeleteTextures(1, &found->second.texture);
    image_textures.erase(found);
}

void MakeFontTexture() {
    const int tw = kFontColumns * font::kGlyphWidth, th = kFontRows * font::kGlyphHeight;
    std::vector<uint8_t> pixels((size_t)tw * th * 4, 0);
    for (int code = font::kFirst; code <= font::kLast; code++) {
        int cx = (code - font::kFirst) % kFontColumns * font::kGlyphWidth;
        int cy = (code - font::kFirst) / kFontColumns * font::kGlyphHeight;
        for (int y = 0; y < font::kGlyphHeight; y++)
            for (int x = 0; x < font::kGlyphWidth; x++) {
                uint8_t* p = &pixels[((size_t)(cy + y) * tw + cx + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = font::GlyphPixel(code, x, y) ? 255 : 0;
            }
    }
    font_texture = NewTexture(tw, th, GL_RGBA, pixels.data());
}

void ApplyBlend() {
    if (state.blend == Blend::Masked) {
        glDisable(GL_BLEND);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GEQUAL, 0.5f);
    } else {
        glDisable(GL_ALPHA_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void ApplyClip() {
    // Both targets count rows from the bottom, as GL does; screen y runs down.
    glScissor(state.clip_x, kDisplayHeight - state.clip_y - state.clip_h, state.clip_w, state.clip_h);
}

}  // namespace

bool DrawingReady() { return ready; }

void StartDrawing() {
    SetImageReleaseObserver(ForgetImage);
    // Images in static storage may outlive this file's own statics at exit: stop listening first.
    static bool registered = std::atexit([] { SetImageReleaseObserver(nullptr); }) == 0;
    (void)registered;
    MakeFontTexture();
    MakeSampler();
    batch = BatchKey{};
    vertices.clear();
    vertices.reserve(1 << 16);
    sampled_vertices.clear();
    ready = true;
    ApplyDrawState();
}

void StopDrawing() {
    SetImageReleaseObserver(nullptr);
    vertices.clear();
    sampled_vertices.clear();
    batch = BatchKey{};
    glsl::Delete(sampler.program);
    sampler = Sampler{};
    for (auto& [serial, made] : image_textures) glDeleteTextures(1, &made.texture);
    image_textures.clear();
    glDeleteTextures(1, &font_texture);
    font_texture = 0;
    if (oval_texture) glDeleteTextures(1, &oval_texture);
    oval_cells.clear();
    oval_texture = 0;
    oval_shelf_x = oval_shelf_y = oval_shelf_h = 0;
    ready = false;
}

void ApplyDrawState() {
    glViewport(0, 0, kDisplayWidth, kDisplayHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Screen y runs down; both targets' rows run up.
    glOrtho(0, kDisplayWidth, kDisplayHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POINT_SMOOTH);
    glPointSize(1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnable(GL_SCISSOR_TEST);
    ApplyClip();
    ApplyBlend();
}

void FlushBatch() {
    if (!sampled_vertices.empty()) DrawSampled();
    if (vertices.empty()) return;
    if (batch.texture) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        GLint filter = batch.linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    } else {
        // Untextured (points, spans): no texture coordinates to fetch.
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_TEXTURE_2D);
    }
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].u);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &vertices[0].r);
    glDrawArrays(batch.prim == Prim::Points ? GL_POINTS : GL_TRIANGLES, 0, (GLsizei)vertices.size());
    vertices.clear();
}

void Cls() {
    if (!ready) return;
    FlushBatch();
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
}

void SetColor(int r, int g, int b) {
    state.r = (uint8_t)std::clamp(r, 0, 255);
    state.g = (uint8_t)std::clamp(g, 0, 255);
    state.b = (uint8_t)std::clamp(b, 0, 255);
}

void SetAlpha(float a) {
    if (!(a >= 0)) a = 0;   // also NaN
    if (a > 1) a = 1;
    state.a = (uint8_t)std::lround(a * 255.0f);
}

void SetBlend(Blend mode) {
    if (mode == state.blend) return;
    if (ready) FlushBatch();
    state.blend = mode;
    if (ready) ApplyBlend();
}

void SetRotation(float degrees) { state.rotation = degrees; }

void SetScale(float sx, float sy) {
    state.scale_x = sx;
    state.scale_y = sy;
}

void SetViewport(int x, int y, int w, int h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (x == state.clip_x && y == state.clip_y && w == state.clip_w && h == state.clip_h) return;
    if (ready) FlushBatch();
    state.clip_x = x;
    state.clip_y = y;
    state.clip_w = w;
    state.clip_h = h;
    if (ready) ApplyClip();
}

void DrawImage(const Image& img, float x, float y, int frame) {
    if (!ready || img.width <= 0 || img.height <= 0 || frame < 0 || frame >= img.frames) return;
    if (img.rgba.size() < (size_t)img.width * img.height * img.frames * 4) return;
    const ImageTextures& made = TexturesOf(img);
    const GLuint tex = made.texture;
    Trim t = trimming ? made.trims[frame] : Trim{0, 0, img.width, img.height};
    if (t.x1 <= t.x0 || t.y1 <= t.y0) return;
    float tw = (float)TexWidth(img), th = (float)TexHeight(img);
    float top = (float)(1 + frame * (img.height + 1));
    float u0 = (1 + t.x0) / tw, u1 = (1 + t.x1) / tw;
    float v0 = (top + t.y0) / th, v1 = (top + t.y1) / th;
    float w = (float)(t.x1 - t.x0), h = (float)(t.y1 - t.y0);
    float px[4], py[4];
    if (Untransformed()) {
        float x0 = SnapEdge(x - img.handle_x) + t.x0, y0 = SnapEdge(y - img.handle_y) + t.y0;
        float x1 = x0 + w, y1 = y0 + h;
        px[0] = x0; py[0] = y0; px[1] = x1; py[1] = y0;
        px[2] = x1; py[2] = y1; px[3] = x0; py[3] = y1;
        Use({Prim::Triangles, tex, false});
    } else {
        const float fx0 = (float)-img.handle_x, fy0 = (float)-img.handle_y;
        if (sampler.program) {
            Use({Prim::Triangles, tex, img.filtered, true, TexWidth(img), TexHeight(img)});
            if (SampledRect(x, y, fx0, fy0, img.width, img.height, t, 1, (int)top)) return;
        }
        PlaceRect(x, y, fx0 + t.x0, fy0 + t.y0, w, h, px, py);
        Use({Prim::Triangles, tex, img.filtered});
    }
    Quad(px, py, u0, v0, u1, v1);
}

void UseImageTrimming(bool on) { trimming = on; }

size_t CachedImageTextures() { return image_textures.size(); }

void WarmUpDrawing() {
    const DrawState saved = state;
    Image img;
    img.width = img.height = 4;
    img.frames = 1;
    img.rgba.assign(4 * 4 * 4, 200);
    for (Blend blend : {Blend::Masked, Blend::Alpha}) {
        SetBlend(blend);
        SetAlpha(0.5f);
        Plot(1, 1);
        DrawOval(10, 10, 8, 8);                  // atlas mask
        DrawOval(30, 10, kOvalMaxMask, 20);      // spans
        DrawText("A", 100, 10);
        DrawImage(img, 120, 10);
        SetRotation(30);
        SetScale(2, 2);
        DrawImage(img, 140, 10);                 // filtered
        DrawText("A", 160, 10);
        SetRotation(0);
        SetScale(1, 1);
        FlushBatch();
    }
    state = saved;
    ApplyDrawState();
    Cls();
}

void Plot(float x, float y) {
    if (!ready) return;
    // A point outside the clip rectangle or the frame would be cut anyway; left out here it also
    // keeps the whole batch off the driver's clipping path (on llvmpipe several times slower).
    float px = std::floor(x), py = std::floor(y);
    if (!(px >= (float)std::max(state.clip_x, 0) && py >= (float)std::max(state.clip_y, 0) &&
          px < (float)std::min(state.clip_x + state.clip_w, kDisplayWidth) &&
          py < (float)std::min(state.clip_y + state.clip_h, kDisplayHeight)))
        return;
    Use({Prim::Points, 0, false});
    // Centred in its pixel: every rasteriser agrees on which pixel that is.
    Push(px + 0.5f, py + 0.5f, 0, 0);
}

// The atlas cell holding the mask of `shape` (box width, height, then each row's first and last
// covered column), made on first use; null when the atlas is full.
const OvalCell* OvalMask(const std::vector<int>& shape) {
    auto found = oval_cells.find(shape);
    if (found != oval_cells.end()) return &found->second;
    const int w = shape[0], h = shape[1];
    if (oval_shelf_x + w > kOvalAtlasSize) {
        oval_shelf_x = 0;
        oval_shelf_y += oval_shelf_h + 1;
        oval_shelf_h = 0;
    }
    if (oval_shelf_y + h > kOvalAtlasSize) return nullptr;
    if (!oval_texture) {
        std::vector<uint8_t> clear((size_t)kOvalAtlasSize * kOvalAtlasSize * 4, 0);
        oval_texture = NewTexture(kOvalAtlasSize, kOvalAtlasSize, GL_RGBA, clear.data());
    }
    // White where covered, so the vertex colour and alpha pass through unchanged; nothing elsewhere.
    std::vector<uint8_t> mask((size_t)w * h * 4, 0);
    for (int row = 0; row < h; row++)
        for (int col = shape[2 + 2 * row]; col <= shape[3 + 2 * row]; col++)
            std::fill_n(&mask[((size_t)row * w + col) * 4], 4, 255);
    OvalCell cell{oval_shelf_x, oval_shelf_y};
    // Cells already queued for drawing are never written again, so no flush is needed.
    glBindTexture(GL_TEXTURE_2D, oval_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, cell.x, cell.y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, mask.data());
    oval_shelf_x += w + 1;
    oval_shelf_h = std::max(oval_shelf_h, h);
    return &oval_cells.emplace(shape, cell).first->second;
}

void DrawOval(float x, float y, float w, float h) {
    if (!ready || !(w > 0) || !(h > 0)) return;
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
    if (!small) Use({Prim::Triangles, 0, false});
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
        float px[4] = {(float)c0, (float)c1 + 1, (float)c1 + 1, (float)c0};
        float py[4] = {(float)row, (float)row, (float)row + 1, (float)row + 1};
        Quad(px, py, 0, 0, 0, 0);
    }
    if (!small || count == 0) return;
    // One quad over the covered box, textured with the shape's mask.
    std::vector<int> shape = {right - left + 1, count};
    for (int i = 0; i < count; i++) {
        shape.push_back(spans[i].c0 - left);
        shape.push_back(spans[i].c1 - left);
    }
    const OvalCell* cell = OvalMask(shape);
    if (!cell) {   // atlas full: spans
        Use({Prim::Triangles, 0, false});
        for (int i = 0; i < count; i++) {
            float px[4] = {(float)spans[i].c0, (float)spans[i].c1 + 1, (float)spans[i].c1 + 1, (float)spans[i].c0};
            float py[4] = {(float)spans[i].row, (float)spans[i].row, (float)spans[i].row + 1, (float)spans[i].row + 1};
            Quad(px, py, 0, 0, 0, 0);
        }
        return;
    }
    Use({Prim::Triangles, oval_texture, false});
    const float a = (float)kOvalAtlasSize;
    float x0 = (float)left, y0 = (float)spans[0].row, x1 = x0 + shape[0], y1 = y0 + count;
    float px[4] = {x0, x1, x1, x0}, py[4] = {y0, y0, y1, y1};
    Quad(px, py, cell->x / a, cell->y / a, (cell->x + shape[0]) / a, (cell->y + count) / a);
}

void DrawText(const std::string& text, float x, float y) {
    if (!ready) return;
    const float tw = kFontColumns * font::kGlyphWidth, th = kFontRows * font::kGlyphHeight;
    bool plain = Untransformed();
    if (plain) {
        x = SnapEdge(x);
        y = SnapEdge(y);
    }
    const bool sampled = !plain && sampler.program;
    Use({Prim::Triangles, font_texture, false, sampled, sampled ? (int)tw : 0, sampled ? (int)th : 0});
    int column = 0;
    for (unsigned char c : text) {
        if (!font::HasGlyph(c)) continue;
        float left = (float)(column * font::kGlyphWidth);
        column++;
        if (c == ' ') continue;
        int cell = c - font::kFirst;
        float u0 = cell % kFontColumns * font::kGlyphWidth / tw;
        float v0 = cell / kFontColumns * font::kGlyphHeight / th;
        float u1 = u0 + font::kGlyphWidth / tw, v1 = v0 + font::kGlyphHeight / th;
        float px[4], py[4];
        if (sampled && SampledRect(x, y, left, 0, font::kGlyphWidth, font::kGlyphHeight,
                                   Trim{0, 0, font::kGlyphWidth, font::kGlyphHeight},
                                   cell % kFontColumns * font::kGlyphWidth,
                                   cell / kFontColumns * font::kGlyphHeight))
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

GLuint NewTexture(int width, int height, GLenum format, const void* pixels) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, kTextureFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    return tex;
}
