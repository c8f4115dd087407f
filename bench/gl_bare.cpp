// The references outside our code: a bare SDL + OpenGL program (a window, a context, 300 frames of
// clear and swap) and its peak resident memory, to set beside the program's own; with
// `--paced N`, N frames of clear and swap at 60 a second, each slept for to its deadline on the
// monotonic clock: the pacing floor bench_gl_pacing times from outside under the same load.
//
// `--present MODE [--fullscreen]`: the same paced loop until it is ended, in an 800 x 600 window
// or full screen on the desktop, showing a fixed 800 x 600 picture the way a program scales its
// frame (the largest centred fit of its aspect, the rest cleared): the floor of what showing the
// picture can cost, whatever draws it (bench/fullscreen_cpu.sh). MODE is
//   clear          clear and swap only
//   linear         one textured quad over the fit, GL_LINEAR
//   nearest        the same, GL_NEAREST
//   blit-nearest   glBlitFramebuffer from an 800 x 600 framebuffer object, GL_NEAREST
//   blit-linear    the same, GL_LINEAR
#include <SDL.h>
#include <SDL_opengl.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/peak_rss.h"

namespace {

constexpr int kW = 800, kH = 600;

enum class Mode { Clear, Linear, Nearest, BlitNearest, BlitLinear };

bool ParseMode(const char* s, Mode& mode) {
    const struct {
        const char* name;
        Mode mode;
    } modes[] = {{"clear", Mode::Clear},
                 {"linear", Mode::Linear},
                 {"nearest", Mode::Nearest},
                 {"blit-nearest", Mode::BlitNearest},
                 {"blit-linear", Mode::BlitLinear}};
    for (const auto& m : modes)
        if (std::strcmp(s, m.name) == 0) {
            mode = m.mode;
            return true;
        }
    return false;
}

// The picture: fine diagonal stripes over coarse blocks, so that every filter has edges to work on.
std::vector<unsigned char> Picture() {
    std::vector<unsigned char> rgba((size_t)kW * kH * 4);
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW; x++) {
            unsigned char* p = &rgba[((size_t)y * kW + x) * 4];
            p[0] = (unsigned char)(((x + y) % 7) * 36);
            p[1] = (unsigned char)(((x / 16) ^ (y / 16)) & 1 ? 200 : 40);
            p[2] = (unsigned char)(x * 255 / kW);
            p[3] = 255;
        }
    return rgba;
}

struct Fit {
    int x, y, w, h;   // from the drawable's bottom-left, as GL counts
};

Fit FitPicture(int dw, int dh) {
    Fit f{};
    if ((long)dw * kH <= (long)dh * kW) {
        f.w = dw;
        f.h = (int)(((long)dw * kH * 2 + kW) / (2 * kW));
    } else {
        f.h = dh;
        f.w = (int)(((long)dh * kW * 2 + kH) / (2 * kH));
    }
    f.x = (dw - f.w) / 2;
    f.y = dh - (dh - f.h) / 2 - f.h;
    return f;
}

typedef void(APIENTRY* GenFramebuffers)(GLsizei, GLuint*);
typedef void(APIENTRY* BindFramebuffer)(GLenum, GLuint);
typedef void(APIENTRY* FramebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint);
typedef void(APIENTRY* BlitFramebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                                        GLenum);

struct Presenter {
    Mode mode;
    GLuint texture = 0, fbo = 0;
    BindFramebuffer bind = nullptr;
    BlitFramebuffer blit = nullptr;

    bool Make() {
        if (mode == Mode::Clear) return true;
        const std::vector<unsigned char> rgba = Picture();
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        const GLint filter = mode == Mode::Linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kW, kH, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        if (mode == Mode::Linear || mode == Mode::Nearest) {
            glEnable(GL_TEXTURE_2D);
            return true;
        }
        auto gen = (GenFramebuffers)SDL_GL_GetProcAddress("glGenFramebuffers");
        auto attach = (FramebufferTexture2D)SDL_GL_GetProcAddress("glFramebufferTexture2D");
        bind = (BindFramebuffer)SDL_GL_GetProcAddress("glBindFramebuffer");
        blit = (BlitFramebuffer)SDL_GL_GetProcAddress("glBlitFramebuffer");
        if (!gen || !attach || !bind || !blit) return false;
        gen(1, &fbo);
        bind(GL_READ_FRAMEBUFFER, fbo);
        attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        return true;
    }

    void Draw(int dw, int dh) const {
        glViewport(0, 0, dw, dh);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (mode == Mode::Clear) return;
        const Fit f = FitPicture(dw, dh);
        if (mode == Mode::BlitNearest || mode == Mode::BlitLinear) {
            blit(0, 0, kW, kH, f.x, f.y, f.x + f.w, f.y + f.h, GL_COLOR_BUFFER_BIT,
                 mode == Mode::BlitLinear ? GL_LINEAR : GL_NEAREST);
            return;
        }
        glViewport(f.x, f.y, f.w, f.h);
        glBegin(GL_TRIANGLE_STRIP);
        glTexCoord2f(0, 0);
        glVertex2f(-1, -1);
        glTexCoord2f(1, 0);
        glVertex2f(1, -1);
        glTexCoord2f(0, 1);
        glVertex2f(-1, 1);
        glTexCoord2f(1, 1);
        glVertex2f(1, 1);
        glEnd();
    }
};

void SleepToNextFrame(timespec& deadline, int i) {
    deadline.tv_nsec += 1000000000L / 60 + (i % 3 != 0 ? 1 : 0);   // 1/60 s, exact every three
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_nsec -= 1000000000L;
        deadline.tv_sec++;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) != 0) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool paced = argc == 3 && std::strcmp(argv[1], "--paced") == 0;
    Presenter presenter{Mode::Clear};
    const bool presenting = argc >= 3 && std::strcmp(argv[1], "--present") == 0;
    if (presenting && !ParseMode(argv[2], presenter.mode)) {
        std::fprintf(stderr, "bench_gl_bare: no present mode %s\n", argv[2]);
        return 2;
    }
    const bool fullscreen = presenting && argc == 4 && std::strcmp(argv[3], "--fullscreen") == 0;
    if (presenting && argc > (fullscreen ? 4 : 3)) {
        std::fprintf(stderr, "usage: bench_gl_bare [--paced N | --present MODE [--fullscreen]]\n");
        return 2;
    }
    const int frames = paced ? std::atoi(argv[2]) : presenting ? -1 : 300;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    // Neither depth nor stencil: the picture needs only colour.
    if (presenting) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    }
    SDL_Window* window = SDL_CreateWindow(
        "bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kW, kH,
        SDL_WINDOW_OPENGL | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) return 1;
    if (!presenter.Make()) {
        std::fprintf(stderr, "bench_gl_bare: no framebuffer objects for %s\n", argv[2]);
        return 1;
    }
    if (paced || presenting) SDL_GL_SetSwapInterval(0);
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    bool quit = false;
    for (int i = 0; !quit && (frames < 0 || i < frames); i++) {
        int dw = kW, dh = kH;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        presenter.Draw(dw, dh);
        if (paced || presenting) {
            glFinish();
            SleepToNextFrame(deadline, i);
        }
        SDL_GL_SwapWindow(window);
        SDL_Event e;
        while (SDL_PollEvent(&e)) quit = quit || e.type == SDL_QUIT;
    }
    if (!paced && !presenting) std::printf("bare SDL+GL peak RSS: %.1f MB\n", PeakRssMb());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
