#pragma once
#include <cstdint>
#include "game/instance_list.h"

// One star of the intro's star band.
struct shimmel : Listed {
    float x = 0, y = 0;
    float z = 0;        // not used
    float spd = 0;      // rightward, pixels per frame
    int32_t r = 0, g = 0, b = 0;

    static void add();
    static void UpdateAll();
    void Update();
    void draw();
};
