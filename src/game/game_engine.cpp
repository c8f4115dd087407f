#include "game/game_engine.h"

#include "frame/state.h"
#include "game/ufo.h"

// The saucer timer: a new saucer every limit + 1 frames, whether or not one is still about.
void GameEngine::UpdateAll() {
    ProgramState& s = state();
    ++s.ufo_timer;
    const int32_t limit = s.level <= 48 ? s.ufo_interval - 50 * s.level : s.ufo_interval - 2400;
    if (s.ufo_timer > limit) {
        s.ufo_timer = 0;
        Ufo::add();
    }
}
