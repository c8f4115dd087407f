#pragma once
// The audio graph played through one SDL2 audio device (44100 Hz, stereo, S16), for the desktop
// and the page. Selecting a driver opens the device once; a device that cannot be opened leaves
// the program silent and running: channels still get ids and every operation is harmless.

// The window is unseen (minimised, the page hidden): the device stops, and the song and the
// sounds wait where they are.
void HoldAudio(bool held);
// The player's pause, the same way; the device plays again once neither holds it.
void PauseAudio(bool paused);
// The device closes and the graph's channels go (the program is ending).
void ShutdownAudio();
// Instead of a device, the host renders the graph a present at a time (the page's sound test):
// called before the first driver is selected.
void RenderAudioByPresents();
