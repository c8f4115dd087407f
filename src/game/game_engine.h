#pragma once
#include "game/instance_list.h"

// Base of the six game entity types. Its one type-level operation is the saucer timer.
struct GameEngine : Listed {
    virtual ~GameEngine() = default;
    static void UpdateAll();
};
