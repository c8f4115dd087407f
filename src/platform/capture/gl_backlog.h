#pragma once
// The GL's backlog of frames kept short. The capture waits for no frame it does not read back (no
// window shows one), so the program would run ahead of a software GL's rasterizers by as many
// frames as the driver queues: llvmpipe holds up to 64 scenes of binned frames, and in a capture
// of the title screen those grew to 1.8 GB; a long capture's memory and speed went with them. A
// fence every 10 presents, waited for 10 presents later, keeps at most 20 frames in flight: the
// rasterizers still work through several frames at a time, and the memory and the rate stay what
// a short capture has (a fence a second let a 250,000-present run grow by 13 MB and slow late).
class GlBacklog {
public:
    // Present n has been drawn (and read back, if it was).
    void Presented(long n);

private:
    static constexpr long kEvery = 10;
    void* waiting_ = nullptr;   // the fence of the second before, not yet passed
    bool looked_up_ = false;
};
