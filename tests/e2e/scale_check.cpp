// Opens the display full screen on whatever screen DISPLAY has (a window manager must run), shows
// a fixed scene, takes a screenshot of the whole screen and checks it against the 800 x 600 frame
// scaled by the rule: centred, the largest fit, black bars; inside, the frame magnified by nearest
// to the whole multiple at or above the scale and filtered down once (bilinear), which at a whole
// multiple is nearest alone. Exit 0 when it holds, 1 with a message when not, 77 without X.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/gl/gl_display.h"
#include "platform/platform.h"

// After ours: Xlib's DisplayWidth and DisplayHeight macros would take our functions' names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef DisplayWidth
#undef DisplayHeight

namespace {

constexpr int kW = 800, kH = 600;

Image Pattern() {
    Image img;
    img.width = img.height = 12;
    img.frames = 1;
    img.rgba.resize(12 * 12 * 4);
    for (int y = 0; y < 12; y++)
        for (int x = 0; x < 12; x++) {
            uint8_t* p = &img.rgba[(y * 12 + x) * 4];
            p[0] = (uint8_t)(x * 21);
            p[1] = (uint8_t)(y * 21);
            p[2] = (x + y) % 3 ? 255 : 40;
            p[3] = 255;
        }
    return img;
}

// Hard edges everywhere: one-pixel points, text, plain and turned sprites, an oval, a blend.
void DrawScene(const Image& img) {
    Cls();
    SetColor(255, 255, 255);
    DrawText("ZiNgOrbals 0123456789", 290, 40);
    for (int i = 0; i < 60; i++) DrawImage(img, (float)(13 * i), (float)(100 + (i % 7) * 13));
    SetRotation(30);
    SetScale(3, 2);
    DrawImage(img, 400, 300);
    SetRotation(0);
    SetScale(1, 1);
    SetColor(255, 200, 0);
    for (int i = 0; i < 400; i++) Plot((float)(i * 2), (float)(400 + (i * 7) % 100));
    SetColor(0, 255, 120);
    DrawOval(600, 200, 90, 60);
    SetBlend(Blend::Alpha);
    SetAlpha(0.5f);
    SetColor(255, 0, 0);
    DrawOval(620, 210, 60, 60);
    SetAlpha(1);
    SetBlend(Blend::Masked);
    SetColor(255, 255, 255);
    // The frame's own border, so a cut edge shows.
    for (int x = 0; x < kW; x++) Plot((float)x, 0), Plot((float)x, kH - 1);
    for (int y = 0; y < kH; y++) Plot(0, (float)y), Plot(kW - 1, (float)y);
}

std::array<int, 3> At(const std::vector<uint8_t>& frame, int x, int y) {
    x = std::clamp(x, 0, kW - 1);
    y = std::clamp(y, 0, kH - 1);
    const uint8_t* p = &frame[((size_t)y * kW + x) * 4];
    return {p[0], p[1], p[2]};
}

// The rule, written the long way: the k-times nearest magnification of the frame, sampled
// bilinearly at the centre of output pixel (ox, oy) of a w x h picture.
std::array<double, 3> Expected(const std::vector<uint8_t>& frame, int k, int w, int h, int ox, int oy) {
    const double mx = (ox + 0.5) * (kW * k) / w - 0.5, my = (oy + 0.5) * (kH * k) / h - 0.5;
    const int jx = (int)std::floor(mx), jy = (int)std::floor(my);
    const double tx = mx - jx, ty = my - jy;
    auto big = [&](int bx, int by) {   // a pixel of the magnified picture, edges clamped
        bx = std::clamp(bx, 0, kW * k - 1);
        by = std::clamp(by, 0, kH * k - 1);
        return At(frame, bx / k, by / k);
    };
    std::array<double, 3> out{};
    auto a = big(jx, jy), b = big(jx + 1, jy), c = big(jx, jy + 1), d = big(jx + 1, jy + 1);
    for (int i = 0; i < 3; i++)
        out[i] = (a[i] * (1 - tx) + b[i] * tx) * (1 - ty) + (c[i] * (1 - tx) + d[i] * tx) * ty;
    return out;
}

int Fail(const char* what) {
    std::fprintf(stderr, "scale_check: %s\n", what);
    return 1;
}

}  // namespace

int main() {
    Display* x = XOpenDisplay(nullptr);
    if (!x) {
        std::fprintf(stderr, "scale_check: no X display\n");
        return 77;
    }
    const int sw = XDisplayWidth(x, DefaultScreen(x)), sh = XDisplayHeight(x, DefaultScreen(x));
    SetWindowTitle("scale check");
    if (!OpenDisplay(true)) return Fail("cannot open the display full screen");
    SetFramePacing(false);
    HidePointer();
    const Image img = Pattern();

    // The window manager makes the window full screen some frames after it is shown.
    int dw = 0, dh = 0;
    for (int i = 0; i < 300 && !(dw == sw && dh == sh); i++) {
        DrawScene(img);
        Present();
        SDL_Delay(10);
        SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &dw, &dh);
    }
    if (dw != sw || dh != sh) {
        std::fprintf(stderr, "scale_check: drawable %dx%d, screen %dx%d\n", dw, dh, sw, sh);
        return 1;
    }
    std::vector<uint8_t> frame;
    for (int i = 0; i < 3; i++) {   // both buffers hold the scene, and the server has shown it
        DrawScene(img);
        ReadFramePixels(frame);
        Present();
    }
    SDL_Delay(200);
    XImage* shot = XGetImage(x, DefaultRootWindow(x), 0, 0, sw, sh, AllPlanes, ZPixmap);
    if (!shot) return Fail("no screenshot");

    // The letterbox, worked out by hand for the sizes the tests use.
    struct Box {
        int sw, sh, x, y, w, h, k;
    } const boxes[] = {
        {800, 600, 0, 0, 800, 600, 1},     {1600, 1200, 0, 0, 1600, 1200, 2},
        {1920, 1080, 240, 0, 1440, 1080, 2}, {3840, 2160, 480, 0, 2880, 2160, 4},
        {640, 480, 0, 0, 640, 480, 1},
    };
    const Box* box = nullptr;
    for (const Box& b : boxes)
        if (b.sw == sw && b.sh == sh) box = &b;
    if (!box) return Fail("no letterbox worked out for this screen size");
    const bool whole = box->w == kW * box->k && box->h == kH * box->k;

    long bars_lit = 0, off = 0, worst = 0;
    for (int y = 0; y < sh; y++)
        for (int xx = 0; xx < sw; xx++) {
            unsigned long p = XGetPixel(shot, xx, y);
            const int got[3] = {(int)((p >> 16) & 255), (int)((p >> 8) & 255), (int)(p & 255)};
            const bool inside = xx >= box->x && xx < box->x + box->w && y >= box->y && y < box->y + box->h;
            if (!inside) {
                bars_lit += got[0] || got[1] || got[2];
                continue;
            }
            const auto want = Expected(frame, box->k, box->w, box->h, xx - box->x, y - box->y);
            for (int i = 0; i < 3; i++) {
                // Exact at a whole multiple; elsewhere the sampler's 8-bit weights allow a level or two.
                long diff = std::lround(std::fabs(got[i] - want[i]));
                worst = std::max(worst, diff);
                if (diff > (whole ? 0 : 2)) off++;
            }
        }
    XDestroyImage(shot);
    std::printf("scale_check %dx%d: picture %dx%d at %d,%d, x%d%s; bars lit %ld, channels off %ld, worst %ld\n",
                sw, sh, box->w, box->h, box->x, box->y, box->k, whole ? " (whole)" : "", bars_lit, off, worst);
    if (bars_lit) return Fail("the bars are not black");
    if (off) return Fail("the picture is not the frame scaled by the rule");
    CloseDisplay();
    XCloseDisplay(x);
    return 0;
}
