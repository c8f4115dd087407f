#pragma once
#include "game/instance_list.h"

// A one-pixel line of flowing colour across the display.
struct rasters : Listed {
    float r = 0, g = 0, b = 0;   // not used
    float y = 0;                 // the row it is drawn on

    static void add(float y);
    static void UpdateAll();
    void Update();
    void draw();
};
