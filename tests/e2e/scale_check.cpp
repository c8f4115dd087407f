// Opens the display on whatever screen DISPLAY has (a window manager must run), shows a fixed
// scene, takes a screenshot and checks it against the 800 x 600 frame scaled by the rule: centred,
// the largest fit, black bars; inside, the frame magnified by nearest to the whole multiple at or
// above the scale and filtered down once (bilinear), which at a whole multiple is nearest alone.
//   scale_check                full screen, the letterbox worked out by hand for the screen
//   scale_check window WxH     a window the window manager is asked to resize to W x H, as the
//                              player dragging its edge, the letterbox worked out by hand
//   scale_check maximised      a window the window manager is asked to maximise; the letterbox
//                              is where the frame's own border shows, and must be the largest
//                              centred fit
// Exit 0 when it holds, 1 with a message when not, 77 without X.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gl/gl_display.h"
#include "platform/platform.h"

// After ours: Xlib's DisplayWidth and DisplayHeight macros would take our functions' names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <SDL_syswm.h>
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

struct Box {
    int x, y, w, h, k;
};

// The letterboxes, worked out by hand for the sizes the tests use: screens, and windows resized.
const Box* WorkedOut(int dw, int dh) {
    static const struct {
        int dw, dh;
        Box box;
    } known[] = {
        {800, 600, {0, 0, 800, 600, 1}},       {1600, 1200, {0, 0, 1600, 1200, 2}},
        {1920, 1080, {240, 0, 1440, 1080, 2}}, {3840, 2160, {480, 0, 2880, 2160, 4}},
        {640, 480, {0, 0, 640, 480, 1}},       {1000, 600, {100, 0, 800, 600, 1}},
        {1200, 1000, {0, 50, 1200, 900, 2}},   {500, 700, {0, 162, 500, 375, 1}},
    };
    for (const auto& k : known)
        if (k.dw == dw && k.dh == dh) return &k.box;
    return nullptr;
}

// Sends a window manager the request a pager or the title bar's button sends.
void AskMaximised(Display* x, Window w) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(x, "_NET_WM_STATE", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = 1;   // add
    ev.xclient.data.l[1] = (long)XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    ev.xclient.data.l[2] = (long)XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    ev.xclient.data.l[3] = 1;
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XFlush(x);
}

unsigned long Lit(XImage* shot, int xx, int y) { return XGetPixel(shot, xx, y) & 0xFFFFFF; }

}  // namespace

int main(int argc, char** argv) {
    enum { kFull, kResized, kMaximised } mode = kFull;
    int want_w = 0, want_h = 0;
    if (argc == 3 && !std::strcmp(argv[1], "window") && std::sscanf(argv[2], "%dx%d", &want_w, &want_h) == 2)
        mode = kResized;
    else if (argc == 2 && !std::strcmp(argv[1], "maximised"))
        mode = kMaximised;
    else if (argc != 1) {
        std::fprintf(stderr, "usage: scale_check [window WxH | maximised]\n");
        return 2;
    }
    Display* x = XOpenDisplay(nullptr);
    if (!x) {
        std::fprintf(stderr, "scale_check: no X display\n");
        return 77;
    }
    if (mode == kFull) {
        want_w = XDisplayWidth(x, DefaultScreen(x));
        want_h = XDisplayHeight(x, DefaultScreen(x));
    }
    SetWindowTitle("scale check");
    if (!OpenDisplay(mode == kFull)) return Fail("cannot open the display");
    SetFramePacing(false);
    HidePointer();
    const Image img = Pattern();
    SDL_Window* sdl_window = SDL_GL_GetCurrentWindow();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdl_window, &info) || info.subsystem != SDL_SYSWM_X11) return Fail("not an X11 window");
    const Window win = info.info.x11.window;
    if (mode == kResized) {
        XResizeWindow(x, win, (unsigned)want_w, (unsigned)want_h);
        XFlush(x);
    }
    if (mode == kMaximised) AskMaximised(x, win);

    // The window manager gives the window its size some frames after it is asked; a maximised one
    // is waited for until its size has stayed the same for half a second.
    int dw = 0, dh = 0, same = 0;
    for (int i = 0; i < 300; i++) {
        DrawScene(img);
        Present();
        SDL_Delay(10);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(sdl_window, &w, &h);
        same = w == dw && h == dh ? same + 1 : 0;
        dw = w;
        dh = h;
        if (mode != kMaximised && dw == want_w && dh == want_h) break;
        if (mode == kMaximised && (dw > kW || dh > kH) && same >= 50) break;
    }
    if (mode != kMaximised && (dw != want_w || dh != want_h)) {
        std::fprintf(stderr, "scale_check: drawable %dx%d, not %dx%d\n", dw, dh, want_w, want_h);
        return 1;
    }
    if (mode == kMaximised && !(dw > kW || dh > kH)) {
        std::fprintf(stderr, "scale_check: a maximised window of %dx%d\n", dw, dh);
        return 1;
    }
    std::vector<uint8_t> frame;
    for (int i = 0; i < 3; i++) {   // both buffers hold the scene, and the server has shown it
        DrawScene(img);
        ReadFramePixels(frame);
        Present();
    }
    SDL_Delay(200);
    XImage* shot = mode == kFull ? XGetImage(x, DefaultRootWindow(x), 0, 0, dw, dh, AllPlanes, ZPixmap)
                                 : XGetImage(x, win, 0, 0, dw, dh, AllPlanes, ZPixmap);
    if (!shot) return Fail("no screenshot");

    Box found{};
    const Box* box = WorkedOut(dw, dh);
    if (mode == kMaximised) {
        // The frame's border is lit on every edge: the picture is where lit pixels are.
        int x0 = dw, y0 = dh, x1 = -1, y1 = -1;
        for (int y = 0; y < dh; y++)
            for (int xx = 0; xx < dw; xx++)
                if (Lit(shot, xx, y)) {
                    x0 = std::min(x0, xx), x1 = std::max(x1, xx);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        found = {x0, y0, x1 - x0 + 1, y1 - y0 + 1, 0};
        found.k = (found.w + kW - 1) / kW;
        const bool fills = found.w == dw || found.h == dh;
        const bool aspect = std::abs(found.w * kH - found.h * kW) <= kW;
        const bool centred = std::abs(2 * found.x + found.w - dw) <= 1 && std::abs(2 * found.y + found.h - dh) <= 1;
        std::printf("scale_check maximised to %dx%d: the picture %dx%d at %d,%d%s%s%s\n", dw, dh, found.w, found.h,
                    found.x, found.y, fills ? "" : ", not the largest fit", aspect ? "" : ", not 4:3",
                    centred ? "" : ", not centred");
        if (!fills || !aspect || !centred) return Fail("the maximised window's picture is not the largest centred fit");
        box = &found;
    }
    if (!box) return Fail("no letterbox worked out for this size");
    const bool whole = box->w == kW * box->k && box->h == kH * box->k;

    long bars_lit = 0, off = 0, worst = 0;
    for (int y = 0; y < dh; y++)
        for (int xx = 0; xx < dw; xx++) {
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
    const char* what = mode == kFull ? "full screen" : mode == kResized ? "window" : "maximised";
    std::printf("scale_check %s %dx%d: picture %dx%d at %d,%d, x%d%s; bars lit %ld, channels off %ld, worst %ld\n",
                what, dw, dh, box->w, box->h, box->x, box->y, box->k, whole ? " (whole)" : "", bars_lit, off, worst);
    if (bars_lit) return Fail("the bars are not black");
    if (off) return Fail("the picture is not the frame scaled by the rule");
    CloseDisplay();
    XCloseDisplay(x);
    return 0;
}
