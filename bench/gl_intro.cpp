// Cost of one whole intro frame on the real GL back end (llvmpipe under Xvfb), unpaced, each frame
// presented and finished (glFinish) so the GL work is counted as the player pays it; beside it an
// empty frame through the same path and the same primitives drawn through SDL2's own SDL_Renderer
// (OpenGL driver, RenderGeometry), presented and finished alike. The capture tool's cost, a frame
// read back as well, has a benchmark of its own. Each benchmark times single frames and reports
// their median and 90th percentile; the ratios of the medians are printed at the end.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "frame/program.h"
#include "frame/state.h"
#include "platform/platform.h"
#include "platform/gl/gl.h"
#include "platform/gl/gl_display.h"

namespace {

constexpr int kFrames = 400;
constexpr int kWarmUp = 30;

std::map<std::string, double> g_ratio;   // of medians, from the interleaved run
SDL_Window* g_our_window = nullptr;
SDL_GLContext g_our_context = nullptr;

bool OpenIntro() {
    static bool ok = [] {
        if (!StartUpAnswered(Answer::No)) return false;
        PauseMusic(state().intro_music);   // its render thread would compete with the frames
        SetFramePacing(false);
        g_our_window = SDL_GL_GetCurrentWindow();
        g_our_context = SDL_GL_GetCurrentContext();
        return true;
    }();
    // The SDL_Renderer benchmark makes its own context current.
    if (ok) SDL_GL_MakeCurrent(g_our_window, g_our_context);
    return ok;
}

using Clock = std::chrono::steady_clock;

// CPU time of the whole process: llvmpipe rasterises on threads of its own, and on a shared
// machine this is steadier than the wall clock.
double ProcessCpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

struct Samples {
    std::vector<double> wall_ms, cpu_ms;
    void Add(double wall_s, double cpu_s) {
        wall_ms.push_back(wall_s * 1000);
        cpu_ms.push_back(cpu_s * 1000);
    }
    static double Quantile(std::vector<double> v, double q) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, (size_t)(v.size() * q))];
    }
    void Report(benchmark::State& st, const std::string& name) const {
        st.counters[name + "median_ms"] = Quantile(wall_ms, 0.5);
        st.counters[name + "p90_ms"] = Quantile(wall_ms, 0.9);
        st.counters[name + "cpu_median_ms"] = Quantile(cpu_ms, 0.5);
    }
};

// Times one call of `frame`: wall and process CPU time.
template <class F>
void TimeOne(Samples& out, F&& frame) {
    const double c0 = ProcessCpuSeconds();
    const auto t0 = Clock::now();
    frame();
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    out.Add(wall, ProcessCpuSeconds() - c0);
}

// Runs `frame` kWarmUp times untimed, then once per iteration, timing each.
template <class F>
void TimeFrames(benchmark::State& st, F&& frame) {
    for (int i = 0; i < kWarmUp; ++i) frame();
    Samples samples;
    for (auto _ : st) {
        TimeOne(samples, frame);
        st.SetIterationTime(samples.wall_ms.back() / 1000);
    }
    samples.Report(st, "");
}

void IntroFrameFinished() {
    if (!IntroFrame()) state().intro_running = 1;   // the intro never ends here
    glFinish();
}

void EmptyFrameFinished() {
    Cls();
    Present();
    glFinish();
}

void BM_IntroFrame(benchmark::State& st) {
    if (!OpenIntro()) return st.SkipWithError("no display");
    TimeFrames(st, IntroFrameFinished);
}
BENCHMARK(BM_IntroFrame)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

// What the capture tool pays for each frame it saves: the frame read back into memory.
void BM_IntroFrameReadBack(benchmark::State& st) {
    if (!OpenIntro()) return st.SkipWithError("no display");
    std::vector<uint8_t> pixels;
    TimeFrames(st, [&] {
        if (!IntroFrame()) state().intro_running = 1;
        ReadFramePixels(pixels);
    });
}
BENCHMARK(BM_IntroFrameReadBack)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& st) {
    if (!OpenIntro()) return st.SkipWithError("no display");
    TimeFrames(st, EmptyFrameFinished);
}
BENCHMARK(BM_EmptyFrame)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

// The intro's primitives through SDL_Renderer: the same grid points (with their colours), stars,
// raster pixels, 125 ovals, the logo and about 30 glyph quads, computed the same way every frame.
class SdlRendererIntro {
public:
    bool Open() {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");   // naming a driver would switch batching off
        window_ = SDL_CreateWindow("SDL_Renderer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 800, 600,
                                   SDL_WINDOW_OPENGL);
        if (!window_) return false;
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) return false;
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer_, &info);
        std::fprintf(stderr, "SDL_Renderer driver: %s\n", info.name);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        const ProgramState& s = state();
        logo_ = Texture(*s.logo_img, 0);
        // The 40 glyphs side by side in one texture.
        const Image& font = *s.chars_img;
        std::vector<uint8_t> strip((size_t)16 * 40 * 16 * 4);
        for (int f = 0; f < 40; ++f)
            for (int y = 0; y < 16; ++y)
                std::copy(font.Pixel(f, 0, y), font.Pixel(f, 0, y) + 64, &strip[((size_t)y * 640 + f * 16) * 4]);
        font_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 640, 16);
        SDL_UpdateTexture(font_, nullptr, strip.data(), 640 * 4);
        SDL_SetTextureBlendMode(font_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(font_, SDL_ScaleModeLinear);
        return logo_ && font_;
    }

    // `full_grid`: all 46 x 301 grid positions, as the grid is described; otherwise only the rows
    // and columns that can reach the band, as our frame draws them.
    void Frame(int n, bool full_grid) {
        const ProgramState& s = state();
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderClear(renderer_);

        Begin();
        for (int i = 0; i < 101; ++i) Pixel((float)((i * 37 + n * 2) % 800), (float)(i % 100), 200, 200, 200, 255);
        Flush(nullptr);

        const SDL_Rect band{0, 100, 800, 400};
        SDL_RenderSetClipRect(renderer_, &band);
        Begin();
        const int p = 4 * n;
        const int r0 = full_grid ? 0 : 5, r1 = full_grid ? 45 : 32;
        const int c0 = full_grid ? 0 : 1, c1 = full_grid ? 300 : 53;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const double A = Sin(p + 5 * c), B = Sin(p + 5 * r), C = Cos(p + 2.5 * r + 2.5 * c);
                Pixel((float)(16 * c - 30 + 20 * B), (float)(16 * r + 20 * A), (int)(127 * C + 127),
                      (int)(127 * B + 127), (int)(127 * A + 127), 255);
                Pixel((float)(16 * c - 28 + 20 * B), (float)(16 * r + 2 + 20 * A), (int)(64 * C + 64),
                      (int)(64 * B + 64), (int)(64 * A + 64), 255);
            }
        for (int i = 0; i < 125; ++i) {
            const auto& pt = s.cube_scr[s.cube_order[i]];
            Oval((float)pt[0], (float)pt[1], std::min(4 * i, 255), std::min(8 * i, 255), std::min(16 * i, 255));
        }
        Flush(nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);

        const SDL_FRect logo{(float)(240 + Cos(n * 5) * 40), 10, 320, (float)s.logo_img->height};
        SDL_RenderCopyF(renderer_, logo_, nullptr, &logo);

        Begin();
        for (int bar = 0; bar < 2; ++bar) {
            const int c = 2 * n - 1 + bar;
            const float y = bar ? 500.0f : 100.0f;
            const int red = std::min(255, (int)(255 * Cos(c + y) + 255));
            const int green = std::min(255, (int)(255 * Sin(c + y) + 255));
            for (int i = 0; i <= 800; ++i) Pixel((float)i, y, red, green, std::min(255, (int)(255 * Sin(c + i) + 255)), 255);
        }
        Flush(nullptr);

        Begin();
        for (int k = 0; k < 30; ++k) {
            const float x = 850 - 29.9f * k, y = 250 + 170 * (float)Sin(k * 12 + n), size = 16 * 1.3f;
            const float u0 = (float)(k % 40) / 40, u1 = u0 + 1.0f / 40;
            Quad(x, y, size, size, 255, 255, 255, 255, u0, 0, u1, 1);
        }
        Flush(font_);

        SDL_RenderPresent(renderer_);
        glFinish();   // its context is current
    }

private:
    SDL_Texture* Texture(const Image& img, int frame) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                           img.width, img.height);
        if (!t) return nullptr;
        SDL_UpdateTexture(t, nullptr, img.Pixel(frame, 0, 0), img.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    }
    void Begin() {
        vertices_.clear();
        indices_.clear();
    }
    void Quad(float x, float y, float w, float h, int r, int g, int b, int a, float u0 = 0, float v0 = 0,
              float u1 = 0, float v1 = 0) {
        const int base = (int)vertices_.size();
        const SDL_Color col{(Uint8)r, (Uint8)g, (Uint8)b, (Uint8)a};
        vertices_.push_back({{x, y}, col, {u0, v0}});
        vertices_.push_back({{x + w, y}, col, {u1, v0}});
        vertices_.push_back({{x + w, y + h}, col, {u1, v1}});
        vertices_.push_back({{x, y + h}, col, {u0, v1}});
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    }
    void Pixel(float x, float y, int r, int g, int b, int a) {
        Quad(std::floor(x), std::floor(y), 1, 1, std::min(r, 255), std::min(g, 255), std::min(b, 255), a);
    }
    void Oval(float x, float y, int r, int g, int b) {
        // A 16-sided fan inside the 8 x 8 box, at half alpha.
        const int centre = (int)vertices_.size();
        const SDL_Color col{(Uint8)r, (Uint8)g, (Uint8)b, 128};
        vertices_.push_back({{x + 4, y + 4}, col, {0, 0}});
        for (int i = 0; i < 16; ++i) {
            const double a = i * M_PI / 8;
            vertices_.push_back({{x + 4 + 4 * (float)std::cos(a), y + 4 + 4 * (float)std::sin(a)}, col, {0, 0}});
        }
        for (int i = 0; i < 16; ++i) {
            indices_.push_back(centre);
            indices_.push_back(centre + 1 + i);
            indices_.push_back(centre + 1 + (i + 1) % 16);
        }
    }
    void Flush(SDL_Texture* tex) {
        if (vertices_.empty()) return;
        SDL_RenderGeometry(renderer_, tex, vertices_.data(), (int)vertices_.size(), indices_.data(),
                           (int)indices_.size());
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* logo_ = nullptr;
    SDL_Texture* font_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

SdlRendererIntro* Sdl() {
    static SdlRendererIntro sdl;
    static bool ok = sdl.Open();
    return ok ? &sdl : nullptr;
}

// Argument 1: the full grid of 27,692 points; 0: the visible rows and columns only.
void BM_SdlRendererFrame(benchmark::State& st) {
    if (!OpenIntro()) return st.SkipWithError("no display");
    SdlRendererIntro* sdl = Sdl();
    if (!sdl) return st.SkipWithError(SDL_GetError());
    int n = 0;
    TimeFrames(st, [&] { sdl->Frame(++n, st.range(0) != 0); });
    SDL_GL_MakeCurrent(g_our_window, g_our_context);
}
BENCHMARK(BM_SdlRendererFrame)->Arg(1)->Arg(0)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

// The three kinds of frame taken in turn, so that the load of a shared machine falls on all of
// them alike; the ratios come from here.
void BM_Interleaved(benchmark::State& st) {
    if (!OpenIntro()) return st.SkipWithError("no display");
    SdlRendererIntro* sdl = Sdl();
    if (!sdl) return st.SkipWithError(SDL_GetError());
    Samples intro, empty, sdl_full, sdl_visible;
    int n = 0;
    for (auto _ : st) {
        SDL_GL_MakeCurrent(g_our_window, g_our_context);
        TimeOne(intro, IntroFrameFinished);
        TimeOne(empty, EmptyFrameFinished);
        sdl->Frame(++n, true);   // makes its context current outside the timing
        TimeOne(sdl_full, [&] { sdl->Frame(++n, true); });
        TimeOne(sdl_visible, [&] { sdl->Frame(++n, false); });
    }
    SDL_GL_MakeCurrent(g_our_window, g_our_context);
    intro.Report(st, "intro_");
    empty.Report(st, "empty_");
    sdl_full.Report(st, "sdl_full_");
    sdl_visible.Report(st, "sdl_visible_");
    for (bool cpu : {false, true}) {
        auto median = [&](const Samples& x) { return Samples::Quantile(cpu ? x.cpu_ms : x.wall_ms, 0.5); };
        const std::string key = cpu ? "cpu  " : "wall ";
        g_ratio[key + "intro/empty"] = median(intro) / median(empty);
        g_ratio[key + "intro/sdl_renderer(full grid)"] = median(intro) / median(sdl_full);
        g_ratio[key + "intro/sdl_renderer(visible grid)"] = median(intro) / median(sdl_visible);
    }
}
BENCHMARK(BM_Interleaved)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // No sound server: the music player falls back to silence instead of running a stream
    // thread beside the frames.
    setenv("PULSE_SERVER", "unix:/nonexistent/zing-bench", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // intro/empty only shows what the drawing adds to a bare present and swap: no goal.
    for (const auto& [name, ratio] : g_ratio) {
        if (name.find("empty") != std::string::npos)
            std::printf("%-40s %.2f\n", name.c_str(), ratio);
        else
            std::printf("%-40s %.2f  (goal <= %s)\n", name.c_str(), ratio,
                        name.find("full grid") != std::string::npos ? "0.2" : "0.4");
    }
    benchmark::Shutdown();
}
