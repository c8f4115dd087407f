#pragma once
// A bound on the frames the GL has been given but not yet drawn. Unpaced presents (the capture
// tool, benchmarks) would otherwise queue frames faster than a software rasteriser on few cores
// draws them, and its queue holds every one: gigabytes within seconds.
class FramesInFlight {
public:
    // In the current context; where it has no fences, each frame is finished instead.
    void Start();
    void Stop();
    // After a frame is handed to GL: waits until the frame kDepth before it is drawn, so that the
    // program works on the next frames while the GL draws these.
    void FrameSent();

    static constexpr int kDepth = 3;

private:
    void* fences_[kDepth] = {};   // the last frames', oldest first
    bool have_fences_ = false;
};
