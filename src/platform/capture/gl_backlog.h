#pragma once
// The GL's backlog of frames kept short. The capture waits for no frame it does not read back (no
// window shows one), so the program would run ahead of a software GL's rasterizers by as many
// frames as the driver queues: llvmpipe holds up to 64 scenes of binned frames, and in a capture
// of the title screen those grew to 1.8 GB; a long capture's memory and speed went with them. A
// fence every second of presents, waited for a second later, keeps at most two seconds in flight:
// the rasterizers still work through many frames at a time, and the memory stays what a short
// capture uses.
class GlBacklog {
public:
    // Present n has been drawn (and read back, if it was).
    void Presented(long n);

private:
    static constexpr long kEvery = 60;
    void* waiting_ = nullptr;   // the fence of the second before, not yet passed
    bool looked_up_ = false;
};
