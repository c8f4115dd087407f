// The capture tool's audio: rendered on demand, a present's worth at a time, by the virtual clock.
#include "platform/rendered/rendered_audio.h"
#include "platform/sound.h"

void SelectMusicDriver() { RenderedMusicSelected(); }
void SelectSoundDriver() { RenderedSoundSelected(); }
