#pragma once
// A bound on the frames the GL has been given but not yet drawn. Unpaced presents (the capture
// tool, benchmarks) would otherwise queue frames faster than a software rasteriser on few cores
// draws them, and its queue holds every one: gigabytes within seconds.
class FramesInFlight {
public:
    // In the current context; where it has no fences, each frame is finished instead.
    void Start();
    void Stop();
    // After a frame is handed to GL. Every kEvery frames a fence is set and the one kDepth fences
    // before is waited for, so that at most kDepth * kEvery frames are in flight. A fence each
    // frame would bound them as well but costs twice the time on llvmpipe: every fence ends a
    // scene, and its rasteriser threads meet at a barrier for each.
    void FrameSent();

    static constexpr int kEvery = 10;
    static constexpr int kDepth = 2;

private:
    void* fences_[kDepth] = {};   // the last fences, oldest first
    long sent_ = 0;
    bool have_fences_ = false;
};
