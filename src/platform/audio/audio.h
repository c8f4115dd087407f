#pragma once
// The process's one audio graph, behind the sound and music contract the rules call. Each host
// selects its drivers (SelectMusicDriver, SelectSoundDriver) and pulls the stream: the desktop and
// the page through an audio device (sdl_device.h), the capture tool a present's worth at a time.
#include "platform/core/audio/audio_graph.h"

AudioGraph& TheAudio();
