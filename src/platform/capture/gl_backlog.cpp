/*
 * Each kEvery-th present waits for the fence held in waiting_, deletes it and sets the next;
 * presents between return at once.
 */
#include "platform/capture/gl_backlog.h"

#include "platform/gl/gl.h"

namespace {
PFNGLFENCESYNCPROC fence_sync = nullptr;
PFNGLCLIENTWAITSYNCPROC client_wait_sync = nullptr;
PFNGLDELETESYNCPROC delete_sync = nullptr;
}  // namespace

void GlBacklog::Presented(long n) {
    if (n % kEvery) return;
    if (!looked_up_) {
        looked_up_ = true;
        fence_sync = (PFNGLFENCESYNCPROC)GlFunction("glFenceSync");
        client_wait_sync = (PFNGLCLIENTWAITSYNCPROC)GlFunction("glClientWaitSync");
        delete_sync = (PFNGLDELETESYNCPROC)GlFunction("glDeleteSync");
    }
    if (!fence_sync || !client_wait_sync || !delete_sync) {
        glFinish();   // a GL without fences: everything before is done, once a second
        return;
    }
    if (waiting_) {
        const GLsync sync = (GLsync)waiting_;
        // The flush bit gets the fence submitted to the GL; without it, a wait with practically no
        // timeout might never end.
        client_wait_sync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, ~GLuint64(0));
        delete_sync(sync);
    }
    waiting_ = fence_sync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}
