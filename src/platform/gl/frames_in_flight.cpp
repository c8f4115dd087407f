#include "platform/gl/frames_in_flight.h"

#include "platform/gl/gl.h"

#ifndef __EMSCRIPTEN__
namespace {

// GL 3.2 and ARB_sync, which compatibility contexts have too; the types are ours so that no
// system's headers need to declare them.
typedef void* Sync;
typedef Sync(APIENTRY* FenceSyncProc)(GLenum condition, GLbitfield flags);
typedef GLenum(APIENTRY* ClientWaitSyncProc)(Sync sync, GLbitfield flags, uint64_t timeout);
typedef void(APIENTRY* DeleteSyncProc)(Sync sync);
constexpr GLenum kGpuCommandsComplete = 0x9117;   // GL_SYNC_GPU_COMMANDS_COMPLETE
constexpr GLbitfield kFlushCommands = 0x1;        // GL_SYNC_FLUSH_COMMANDS_BIT
constexpr GLenum kTimeoutExpired = 0x911B;        // GL_TIMEOUT_EXPIRED
constexpr uint64_t kSecond = 1000000000ull;

FenceSyncProc fenceSync;
ClientWaitSyncProc clientWaitSync;
DeleteSyncProc deleteSync;

}  // namespace
#endif

void FramesInFlight::Start() {
    Stop();
#ifdef __EMSCRIPTEN__
    have_fences_ = false;   // the browser draws each animation frame before the next
#else
    fenceSync = (FenceSyncProc)GlFunction("glFenceSync");
    clientWaitSync = (ClientWaitSyncProc)GlFunction("glClientWaitSync");
    deleteSync = (DeleteSyncProc)GlFunction("glDeleteSync");
    have_fences_ = fenceSync && clientWaitSync && deleteSync;
#endif
}

void FramesInFlight::Stop() {
    sent_ = 0;
#ifndef __EMSCRIPTEN__
    for (void*& f : fences_) {
        if (f) deleteSync(f);
        f = nullptr;
    }
#endif
}

void FramesInFlight::FrameSent() {
#ifndef __EMSCRIPTEN__
    if (++sent_ % kEvery != 0) return;
    if (!have_fences_) {
        glFinish();
        return;
    }
    if (Sync oldest = fences_[0]) {
        // Bounded, so that a lost context cannot hang the program; a frame takes milliseconds.
        for (int i = 0; i < 10; ++i)
            if (clientWaitSync(oldest, kFlushCommands, kSecond) != kTimeoutExpired) break;
        deleteSync(oldest);
    }
    for (int i = 0; i + 1 < kDepth; ++i) fences_[i] = fences_[i + 1];
    fences_[kDepth - 1] = fenceSync(kGpuCommandsComplete, 0);
    if (!fences_[kDepth - 1]) glFinish();   // no fence made: finish this frame instead
    glFlush();   // the frame goes to the rasteriser now, not when the next is waited for
#endif
}
