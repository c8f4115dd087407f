/*
 * Animates a cube of 125 dots that turns while moving nearer and farther. SetUpCube must run
 * first, as it fills the arrays in the shared ProgramState. DrawCube then does one frame: it
 * projects the dots, draws them, sorts them by depth and moves the angles and the distance on for
 * the next call.
 */
#include "frame/cube.h"

#include <algorithm>
#include <utility>

#include "frame/state.h"
#include "platform/platform.h"

void SetUpCube() {
    ProgramState& s = state();
    s.cube_points = 125;
    s.cube_cx = 400.0f;
    s.cube_cy = 300.0f;
    s.cube_dist = 30.0f;
    s.cube_src.assign(s.cube_points, {0, 0, 0});
    s.cube_scr.assign(s.cube_points, {0, 0, 0});
    s.cube_order.assign(s.cube_points, 0);
    int k = 0;
    for (int o = -2; o <= 2; ++o)
        for (int m = -2; m <= 2; ++m)
            for (int i = -2; i <= 2; ++i) {
                // Five steps a side, centred on 0, with i changing fastest; the drawing order
                // starts as plain index order.
                s.cube_src[k] = {i, m, o};
                s.cube_order[k] = k;
                ++k;
            }
}

void RotateCube(float ax, float ay, float az) {
    ProgramState& s = state();
    // Every intermediate is a 32-bit float, as the dots' integer positions depend on its rounding.
    const float sa = (float)Sin(ax), ca = (float)Cos(ax);
    const float sb = (float)Sin(ay), cb = (float)Cos(ay);
    const float sc = (float)Sin(az), cc = (float)Cos(az);
    for (int k = 0; k < s.cube_points; ++k) {
        const float a = (float)s.cube_src[k][0];
        const float b = (float)s.cube_src[k][1];
        const float c = (float)s.cube_src[k][2];
        const float y1 = ca * b - sa * c;
        const float z1 = sa * b + ca * c;
        const float z2 = cb * z1 - sb * a;
        const float x2 = sb * z1 + cb * a;
        const float x3 = cc * x2 - sc * y1;
        const float y3 = sc * x2 + cc * y1;
        // DrawCube keeps the distance at 8 or more while Sin stays within -1 to 1, and a dot lies
        // at most about 3.5 from the centre, so d stays positive. Unrotated, x = 2 and z = -2 at
        // distance 30 give 2 / 28 * 512 + 400, cut to 436.
        const float d = s.cube_dist + z2;
        s.cube_scr[k] = {(int32_t)(x3 / d * 512.0f + s.cube_cx), (int32_t)(y3 / d * 512.0f + s.cube_cy),
                         (int32_t)z2};
    }
}

void DrawCubePoints() {
    ProgramState& s = state();
    for (int i = 0; i < s.cube_points; ++i) {
        const auto& p = s.cube_scr[s.cube_order[i]];
        // Later dots are brighter: blue is full from i = 16, green from 32, red from 64.
        SetColor(std::min(4 * i, 255), std::min(8 * i, 255), std::min(16 * i, 255));
        DrawOval((float)p[0], (float)p[1], 8, 8);
    }
    SetColor(255, 255, 255);
}

void SortCubePoints() {
    ProgramState& s = state();
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (int j = 0; j + 1 < s.cube_points; ++j) {
            int32_t& here = s.cube_order[j];
            int32_t& next = s.cube_order[j + 1];
            // Farthest first, so near dots cover far ones. The strict comparison leaves equal
            // depths alone; swapping them would keep the loop running for ever.
            if (s.cube_scr[here][2] < s.cube_scr[next][2]) {
                std::swap(here, next);
                exchanged = true;
            }
        }
    }
}

void DrawCube() {
    ProgramState& s = state();
    SetBlend(Blend::Alpha);
    SetAlpha(0.5f);
    RotateCube(s.cube_ax, s.cube_ay, s.cube_az);
    // Drawn before sorting: each frame uses the depth order of the frame before.
    DrawCubePoints();
    SortCubePoints();
    s.cube_ax += 1.0f;
    s.cube_ay += 0.21f;
    s.cube_az += 0.3f;
    // Swings between 8 and 52, for the next frame's projection.
    s.cube_dist = (float)(30 + Sin(s.cube_ax) * 22);
    SetAlpha(1);
}
