// The references outside our code: a bare SDL + OpenGL program (a window, a context, 300 frames of
// clear and swap) and its peak resident memory, to set beside the program's own; with
// `--paced N`, N frames of clear and swap at 60 a second, each slept for to its deadline on the
// monotonic clock: the pacing floor bench_gl_pacing times from outside under the same load.
#include <SDL.h>
#include <SDL_opengl.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/peak_rss.h"

int main(int argc, char** argv) {
    const bool paced = argc == 3 && std::strcmp(argv[1], "--paced") == 0;
    const int frames = paced ? std::atoi(argv[2]) : 300;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 800, 600,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) return 1;
    if (paced) SDL_GL_SetSwapInterval(0);
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    for (int i = 0; i < frames; i++) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (paced) {
            glFinish();
            deadline.tv_nsec += 1000000000L / 60 + (i % 3 != 0 ? 1 : 0);   // 1/60 s, exact every three
            if (deadline.tv_nsec >= 1000000000L) {
                deadline.tv_nsec -= 1000000000L;
                deadline.tv_sec++;
            }
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) != 0) {
            }
        }
        SDL_GL_SwapWindow(window);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }
    if (!paced) std::printf("bare SDL+GL peak RSS: %.1f MB\n", PeakRssMb());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
