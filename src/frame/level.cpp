#include "frame/level.h"

#include "frame/state.h"
#include "game/asteroid.h"

void StartLevel(int32_t n) {
    const int32_t count = 2 * n + 2;
    for (int32_t i = 0; i < count; ++i)
        Asteroid::add(0, (float)DisplayWidth(), (float)DisplayHeight());
}

Channel PlaySoundAt(const SoundRef& sound, int32_t x, int32_t y, float quieter) {
    ProgramState& s = state();
    s.sfx_channel = AllocChannel();
    PlaySound(s.sfx_channel, sound);
    ChannelPan(s.sfx_channel, (float)(x / (DisplayWidth() / 2.0) - 1));
    // Integer division: every y on the screen plays at 1 - quieter, everything below it is silent.
    ChannelVolume(s.sfx_channel, (float)(1 - y / DisplayHeight()) - quieter);
    return s.sfx_channel;
}
