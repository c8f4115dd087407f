// An outside view of a program's frames: preloaded (LD_PRELOAD), it times the return of every
// SDL_GL_SwapWindow the program makes and, at exit, writes the times (steady clock, ns, one a
// line) to the file named by ZING_SWAP_TIMES. It knows nothing of the program it times.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef struct SDL_Window SDL_Window;

static int64_t* times;
static size_t count, room;

static int64_t Now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    static void (*real)(SDL_Window*);
    if (!real) real = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    const int64_t t = Now();
    if (count == room) {
        size_t more = room ? room * 2 : 4096;
        int64_t* grown = realloc(times, more * sizeof *times);
        if (!grown) return;
        times = grown;
        room = more;
    }
    times[count++] = t;
}

__attribute__((destructor)) static void WriteTimes(void) {
    const char* path = getenv("ZING_SWAP_TIMES");
    FILE* f = path ? fopen(path, "w") : NULL;
    if (!f) return;
    for (size_t i = 0; i < count; i++) fprintf(f, "%lld\n", (long long)times[i]);
    fclose(f);
}
