// The capture tool's audio: rendered on demand, a present's worth at a time, by the virtual clock.
#include "platform/audio/audio.h"
#include "platform/sound.h"

void SelectMusicDriver() { TheAudio().SelectMusic(); }
void SelectSoundDriver() { TheAudio().SelectSound(); }
