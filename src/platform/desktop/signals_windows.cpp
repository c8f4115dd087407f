// Windows' counterparts of the signals that end the program on Linux, with the same statuses:
// Ctrl+C or Ctrl+Break (as SIGINT, 130), the console closed (as SIGHUP, 129), a log-off or
// shut-down (as SIGTERM, 143). Windows calls the handler on a thread of its own; the main thread
// ends the program at its next frame (or as the question box returns) with the audio closed. A
// main thread that cannot get there does not keep the process alive: the handler ends it. A
// console closed gives the handler a few seconds only, so it does not wait long.
#include <SDL.h>
#include <windows.h>

#include <atomic>
#include <cstdio>

#include "platform/desktop/signals.h"
#include "platform/system.h"

namespace {

constexpr DWORD kGraceMs = 2000;   // closing the audio device takes a moment
constexpr int kSigHup = 1, kSigInt = 2, kSigTerm = 15;

std::atomic<int> pending{0};

BOOL WINAPI OnControl(DWORD event) {
    int sig = 0;
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT: sig = kSigInt; break;
        case CTRL_CLOSE_EVENT: sig = kSigHup; break;
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT: sig = kSigTerm; break;
        default: return FALSE;
    }
    pending.store(sig);
    // A window waiting to be seen again wakes on an event.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Sleep(kGraceMs);
    ExitProcess(128 + sig);
}

}  // namespace

void ConnectTerminal() {
    // A GUI program has no console of its own: the one it was started from, if any, takes its
    // output (--help, --version, messages). Started from Explorer, there is none, and nothing shows.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
}

void WatchSignals() {
    static bool watching = false;
    if (watching) return;
    watching = true;
    SetConsoleCtrlHandler(OnControl, TRUE);
}

void AskingQuestion(bool now) {
    if (now) EndOnSignal();
}

int PendingSignal() { return pending.load(); }

void EndOnSignal() {
    if (int sig = pending.load()) EndProgram(128 + sig);
}
