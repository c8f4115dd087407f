#pragma once
// The process's one audio graph, behind the sound and music contract the rules call. Each host
// selects its drivers (SelectMusicDriver, SelectSoundDriver: host.h) and pulls the stream: the
// desktop and the page through an audio device (sdl/audio_device.h), the capture tool a present's
// worth at a time.
#include "platform/core/audio/audio_graph.h"

AudioGraph& TheAudio();
