#include "platform/gl/draw_state.h"

#include <algorithm>
#include <cmath>

#include "platform/gl/batch.h"

namespace {

DrawState& state = draw_state::current;
bool& ready = draw_state::ready;

// The masked blend's alpha test is the programs' (each run's key says it).
void ApplyBlend() {
    if (state.blend == Blend::Masked) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void ApplyClip() {
    // Both targets count rows from the bottom, as GL does; screen y runs down.
    glScissor(state.clip_x, kDisplayHeight - state.clip_y - state.clip_h, state.clip_w, state.clip_h);
}

}  // namespace

void RestoreDrawState(const DrawState& saved) { state = saved; }

void SetDrawingReady(bool r) { ready = r; }

void ApplyDrawState() {
    // The programs map the frame's pixels (y down) to clip space; both targets' rows run up.
    glViewport(0, 0, kDisplayWidth, kDisplayHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    ApplyClip();
    ApplyBlend();
}

void SetColor(int r, int g, int b) {
    state.r = (uint8_t)std::clamp(r, 0, 255);
    state.g = (uint8_t)std::clamp(g, 0, 255);
    state.b = (uint8_t)std::clamp(b, 0, 255);
}

void SetAlpha(float a) {
    if (!(a >= 0)) a = 0;   // also NaN
    if (a > 1) a = 1;
    state.a = (uint8_t)std::lround(a * 255.0f);
}

void SetBlend(Blend mode) {
    if (mode == state.blend) return;
    if (ready) FlushBatch();
    state.blend = mode;
    if (ready) ApplyBlend();
}

void SetRotation(float degrees) { state.rotation = degrees; }

void SetScale(float sx, float sy) {
    state.scale_x = sx;
    state.scale_y = sy;
}

void SetViewport(int x, int y, int w, int h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (x == state.clip_x && y == state.clip_y && w == state.clip_w && h == state.clip_h) return;
    if (ready) FlushBatch();
    state.clip_x = x;
    state.clip_y = y;
    state.clip_w = w;
    state.clip_h = h;
    if (ready) ApplyClip();
}
