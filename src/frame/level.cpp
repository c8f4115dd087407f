#include "frame/level.h"

// Not built yet.
void StartLevel(int32_t) {}
Channel PlaySoundAt(const SoundRef&, int32_t, int32_t, float) { return Channel{}; }
