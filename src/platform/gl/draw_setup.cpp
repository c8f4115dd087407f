/*
 * Makes and frees what drawing needs in the current GL context, and runs sample draws early.
 * StartDrawing comes first: only once it raises the ready flag do the state setters reach GL.
 */
#include "platform/gl/draw_setup.h"

#include "platform/display.h"
#include "platform/gl/batch.h"
#include "platform/gl/draw_state.h"
#include "platform/gl/font_texture.h"
#include "platform/gl/image_textures.h"
#include "platform/gl/oval_atlas.h"

bool StartDrawing() {
    if (!StartBatch()) {
        StopBatch();
        return false;
    }
    StartImageTextures();
    MakeFontTexture();
    SetDrawingReady(true);
    // Setters called before the flag was on only stored their values; this puts the stored clip
    // and blend into GL.
    ApplyDrawState();
    return true;
}

void StopDrawing() {
    StopBatch();
    StopImageTextures();
    FreeFontTexture();
    FreeOvalAtlas();
    SetDrawingReady(false);
}

void WarmUpDrawing() {
    const DrawState saved = CurrentDrawState();
    Image img;
    img.width = img.height = 4;
    img.frames = 1;
    img.rgba.assign(4 * 4 * 4, 200);
    for (Blend blend : {Blend::Masked, Blend::Alpha}) {
        SetBlend(blend);
        SetAlpha(0.5f);
        for (int x = 1; x <= 16; ++x) Plot((float)x, 1);   // a strip
        Plot(1, 3);                                         // a pair
        Plot(3, 5);
        DrawOval(10, 10, 8, 8);                  // atlas mask
        DrawOval(30, 10, kOvalMaxMask, 20);      // spans
        DrawText("A", 100, 10);
        DrawImage(img, 120, 10);
        SetRotation(30);
        SetScale(2, 2);
        DrawImage(img, 140, 10);                 // filtered
        DrawText("A", 160, 10);
        SetRotation(0);
        SetScale(1, 1);
        // Restoring the state flushes nothing, so the last pass's queued draws must go out here,
        // under their own blend.
        FlushBatch();
    }
    RestoreDrawState(saved);
    ApplyDrawState();
    Cls();
}
