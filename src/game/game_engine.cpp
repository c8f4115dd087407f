#include "game/game_engine.h"

// Not built yet.
void GameEngine::UpdateAll() {}
