#pragma once
// Internal to the SDL2 back end: how its display and audio halves meet.

// Stops the music stream and closes the sound device (called by EndProgram).
void ShutdownAudio();
