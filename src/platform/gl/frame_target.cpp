/*
 * Lets drawing go to a texture instead of the window, by way of a framebuffer object. The GL entry
 * points are file-wide pointers filled by Make, so Make has to succeed before Bind is used. When
 * Make returns false, whatever it had created stays held until Free releases it.
 */
#ifdef __EMSCRIPTEN__
// Must come before the GL header, which declares the framebuffer functions as linkable prototypes
// only when this is set.
#define GL_GLEXT_PROTOTYPES 1   // the page links GL itself
#endif
#include "platform/gl/frame_target.h"

#include "platform/display.h"
#include "platform/gl/texture.h"

namespace {

PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D;
PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;

#ifdef __EMSCRIPTEN__
// The page links them.
bool LoadFunctions() {
    genFramebuffers = glGenFramebuffers;
    bindFramebuffer = glBindFramebuffer;
    framebufferTexture2D = glFramebufferTexture2D;
    checkFramebufferStatus = glCheckFramebufferStatus;
    deleteFramebuffers = glDeleteFramebuffers;
    return true;
}
#else
// The desktop asks the driver, under the core name or the older extension's.
template <class F>
bool Load(F& fn, const char* name, const char* ext_name) {
    fn = (F)GlFunction(name);
    if (!fn) fn = (F)GlFunction(ext_name);
    return fn != nullptr;
}

bool LoadFunctions() {
    // Stops at the first function found under neither name; the ones after it are not looked up.
    return Load(genFramebuffers, "glGenFramebuffers", "glGenFramebuffersEXT") &&
           Load(bindFramebuffer, "glBindFramebuffer", "glBindFramebufferEXT") &&
           Load(framebufferTexture2D, "glFramebufferTexture2D", "glFramebufferTexture2DEXT") &&
           Load(checkFramebufferStatus, "glCheckFramebufferStatus", "glCheckFramebufferStatusEXT") &&
           Load(deleteFramebuffers, "glDeleteFramebuffers", "glDeleteFramebuffersEXT");
}
#endif

}  // namespace

bool FrameTarget::Make(GLenum format) {
    if (!LoadFunctions()) return false;
    texture_ = NewTexture(kDisplayWidth, kDisplayHeight, format, nullptr);
    genFramebuffers(1, &fbo_);
    bindFramebuffer(GL_FRAMEBUFFER, fbo_);
    framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    return checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void FrameTarget::Free() {
    // After a failed LoadFunctions the delete pointer may be null, but fbo_ is then still 0 and
    // the call is skipped. Zeroing both names below makes a second Free do nothing.
    if (fbo_) deleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
    fbo_ = 0;
    texture_ = 0;
}

void FrameTarget::Bind(bool window) const { bindFramebuffer(GL_FRAMEBUFFER, window ? 0 : fbo_); }
