#pragma once
// The two services the game's types share: starting a level and playing a sound at a position.
#include <cstdint>
#include "platform/sound.h"

// Adds 2 n + 2 large asteroids at the bottom-right corner.
void StartLevel(int32_t n);
// Plays `sound` on a new channel, panned by x and silenced below the screen; returns the channel.
Channel PlaySoundAt(const SoundRef& sound, int32_t x, int32_t y, float quieter);
