#pragma once
// The audio drivers of back ends that render sound when asked rather than on a device's own
// thread (the capture tool's virtual clock, the page's single thread). They answer the sound and
// music contract: the music driver plays the cued modules, the sound-effect driver our mixer.
// Each back end defines SelectMusicDriver and SelectSoundDriver itself and calls these from them.
#include <cstddef>
#include <cstdint>

void RenderedMusicSelected();   // the sound effects go
void RenderedSoundSelected();   // the music driver's channels go
// Makes the sound effects started since the last call audible (as a frame's end does).
void CommitRenderedSounds();
// Renders `frames` stereo frames of what the selected driver plays: the resumed music channels of
// the music driver, or the sound effects of the sound-effect driver.
void RenderAudio(int16_t* out, size_t frames);
// Both drivers' channels go (the program is ending).
void ClearRenderedAudio();
