#pragma once
// The OpenGL display as its owners see it: the hosts (desktop, capture tool, page), tests and
// benchmarks. The rules reach the display through platform/display.h only; the window under it is
// the host's (surface.h).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// How the display's owner joins it to the rest of its host.
struct DisplayHooks {
    // After every present: the audio half makes the frame's new sounds audible, together with the
    // volume and pan set right after them.
    std::function<void()> frame_end;
    // On every finished frame, before it is shown, after the host has counted it (HostFrameDrawn,
    // host.h; the capture tool reads it back here).
    std::function<void()> present_observer;
    // Unset: presents go on while the window is minimised. Set: a minimised or hidden window
    // stops the program inside Present until it is seen again; this is told false before the
    // wait (pause the sound) and true after it.
    std::function<void(bool seen)> visibility;
    // Set: the player can pause. Asked at every present: while it answers true, the frames are
    // drawn into the offscreen target, and the first of them is kept and shown with a small
    // PAUSED over it (pause_sign.h) in place of the frames after it: nothing advances. With
    // `wait_while_paused` Present waits for events until it answers false (the desktop); without,
    // Present returns, and the host shows the kept frame with ShowPausedFrame instead of running
    // the rules (the page, whose animation frames cannot wait).
    std::function<bool()> paused;
    bool wait_while_paused = true;
    // Told true as a frame is kept for the pause and false as it goes (the sound waits between).
    std::function<void(bool held)> holding;
};
void SetDisplayHooks(DisplayHooks hooks);

// Makes the hidden window, the GL context and everything drawing needs, and draws one of every
// kind once, so that OpenDisplay only has to show the window. OpenDisplay calls it if nobody has.
bool PrepareDisplay();
// Window <-> desktop full screen, keeping the GL context and everything in it (Alt+Enter, F11).
void ToggleFullscreen();
bool DisplayFullscreen();

// The page's pause, once Present has kept a frame for it: pumps the events, then, while the pause
// lasts, shows the kept frame with its sign again where the drawable has changed size and answers
// true; once it is over, lets the frame go and answers false (the rules run again).
bool ShowPausedFrame();
// A frame is kept for the pause: the rules are not to run.
bool DisplayPaused();

// Frees everything the display made (window, context, textures, targets); OpenDisplay may open
// it again afterwards.
void CloseDisplay();


// Flushes queued drawing and reads the 800 x 600 frame being drawn back, top row first, RGBA.
// Call it before Present: once shown, a frame drawn into the window's back buffer is gone.
void ReadFramePixels(std::vector<uint8_t>& rgba);
// On: frames go through the offscreen target even where the window's buffer is exactly 800 x 600
// (tests and benchmarks compare the two ways). Off by default.
void ForceFrameTarget(bool on);
// Off: Present neither sleeps nor waits for the vertical blank (benchmarks).
void SetFramePacing(bool on);
// On: nobody looks at the window (the capture tool's offscreen one). Full screen is then never
// entered: the frames are drawn and read exactly as in a window, and no scaled copy of each is
// made for a screen that does not exist. Call it before OpenDisplay.
void SetWindowUnseen(bool on);
// On: the rules' drawing calls are dropped and Present draws, reads and shows nothing, yet
// counts the present and calls its hooks: the capture's worker runs the rules to its own part
// of the run at their speed. Off: the next frame is drawn as usual. Callable at any time.
void SkipDrawing(bool on);
// How many images the display holds textures for (tests: they go with their images).
size_t CachedImageTextures();
// Off: images are drawn as whole frames instead of only the part holding pixels with alpha > 0
// (tests compare the two; the picture must not change).
void UseImageTrimming(bool on);
