#pragma once
#include <cstdint>
#include "game/instance_list.h"

// One letter of the sine scroller.
struct scroll : Listed {
    float angle = 0;          // phase of the wave, degrees
    float scale = 0;          // 1.0 at creation
    float scale_spd = 0.03f;  // sign flips at the limits
    int32_t r = 0, g = 0, b = 0;   // not used for drawing
    float xx = 0, yy = 0;     // not used
    float x = 0, y = 0;       // top-left of the glyph
    float dx = 0;             // extra leftward speed; nothing sets it
    float dy = 0;             // vertical step of the current update
    float dxx = 0;            // not used
    int32_t id = 0;           // glyph index, the frame of `chars_img`

    static void add(int32_t id);
    static void UpdateAll();
    void Update();
    void draw();
};
