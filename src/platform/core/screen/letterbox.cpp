/*
 * Grows the picture until its width or height meets the drawable's, rounds the other side to the
 * nearest pixel and halves what is left for the bars.
 */
#include "platform/core/screen/letterbox.h"

#include <algorithm>
#include <cmath>

#include "platform/display.h"

Letterbox FitLetterbox(int dw, int dh) {
    dw = std::max(dw, 1);
    dh = std::max(dh, 1);
    // Integer comparisons: the scale is limited by the width exactly when dw / 800 <= dh / 600.
    Letterbox box{};
    if ((long)dw * kDisplayHeight <= (long)dh * kDisplayWidth) {
        box.w = dw;
        box.h = (int)(((long)dw * kDisplayHeight * 2 + kDisplayWidth) / (2 * kDisplayWidth));
    } else {
        box.h = dh;
        box.w = (int)(((long)dh * kDisplayWidth * 2 + kDisplayHeight) / (2 * kDisplayHeight));
    }
    box.x = (dw - box.w) / 2;
    box.y = (dh - box.h) / 2;
    // Rounds up: a 1920 x 1080 drawable gives a box 1440 wide, a scale of 1.8, so prescale is 2.
    box.prescale = std::max(1, (box.w + kDisplayWidth - 1) / kDisplayWidth);
    return box;
}

WindowFit FitWindow(int usable_w, int usable_h) {
    if (usable_w >= kDisplayWidth && usable_h >= kDisplayHeight) return {kDisplayWidth, kDisplayHeight};
    // The floor keeps a tiny or negative usable area from shrinking the window below 80 x 60.
    Letterbox box = FitLetterbox(std::max(usable_w, 80), std::max(usable_h, 60));
    return {box.w, box.h};
}
