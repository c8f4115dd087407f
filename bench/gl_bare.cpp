// The reference for memory: a bare SDL + OpenGL program (a window, a context, 300 frames of clear
// and swap) and its peak resident memory, to set beside the program's own (bench_gl_pacing).
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>

#include "bench/peak_rss.h"

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 800, 600,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) return 1;
    for (int i = 0; i < 300; i++) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }
    std::printf("bare SDL+GL peak RSS: %.1f MB\n", PeakRssMb());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
