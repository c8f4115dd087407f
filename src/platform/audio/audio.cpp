// The sound and music contract, answered by the one audio graph.
#include "platform/audio/audio.h"

// Built on the first call and kept for the process, so even a caller running during static
// initialisation gets a constructed graph.
AudioGraph& TheAudio() {
    static AudioGraph graph;
    return graph;
}

// The id comes from a static Mixer call, not through TheAudio(); the graph is handed the channel
// by later calls such as PlaySound.
Channel AllocChannel() { return Channel{Mixer::NewId()}; }
void PlaySound(Channel ch, const SoundRef& snd) { TheAudio().Play(ch, snd); }
void StopChannel(Channel ch) { TheAudio().Stop(ch); }
void PauseChannel(Channel ch) { TheAudio().Pause(ch); }
void ResumeChannel(Channel ch) { TheAudio().Resume(ch); }
void ChannelVolume(Channel ch, float volume) { TheAudio().SetVolume(ch, volume); }
void ChannelPan(Channel ch, float pan) { TheAudio().SetPan(ch, pan); }
bool ChannelPlaying(Channel ch) { return TheAudio().Playing(ch); }

MusicChannel CueMusic(const MusicRef& music) { return TheAudio().Cue(music); }
void ResumeMusic(MusicChannel ch) { TheAudio().SetMusicPlaying(ch, true); }
void PauseMusic(MusicChannel ch) { TheAudio().SetMusicPlaying(ch, false); }
