#pragma once
// The OpenGL display as its owners see it: the program's SDL back end, the capture tool, tests and
// benchmarks. The rules reach the display through platform/display.h only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct SDL_Window;

// Input as the rules' polled state takes it: a new press, a release, a held key's repeat, the
// focus lost (every key up), a left click, a close request.
enum class InputKind { KeyDown, KeyUp, KeyRepeat, FocusLost, Click, Close };
// Input that does not come from the window system (a key script), straight to the polled state.
void FeedInput(InputKind kind, int key = 0);

// How the display's owner joins it to the rest of its back end.
struct DisplayHooks {
    // After every present: the audio half makes the frame's new sounds audible, together with the
    // volume and pan set right after them.
    std::function<void()> frame_end;
    // On every finished frame, before it is shown (the capture tool reads it back here).
    std::function<void()> present_observer;
    // The window has been made (still hidden): the owner may give it an icon.
    std::function<void(SDL_Window*)> window_made;
    // Unset: presents go on while the window is minimised. Set: a minimised or hidden window
    // stops the program inside Present until it is seen again; this is told false before the
    // wait (pause the sound) and true after it.
    std::function<void(bool seen)> visibility;
    // Every input event on its way to the rules (the display's own keys are never among them),
    // before it reaches the polled state: answer false to keep it from the rules. A key is its
    // virtual-key code (-1: one the program does not name). `to_rules` is false for a press or
    // release of a key that another source (keyboard, controller) holds: it changes nothing the
    // rules see, so it is not to be recorded. Recording and replaying use it.
    std::function<bool(InputKind kind, int key, bool to_rules)> input_filter;
};
void SetDisplayHooks(DisplayHooks hooks);

// Makes the hidden window, the GL context and everything drawing needs, and draws one of every
// kind once, so that OpenDisplay only has to show the window. OpenDisplay calls it if nobody has.
bool PrepareDisplay();
// Window <-> desktop full screen, keeping the GL context and everything in it (Alt+Enter, F11).
void ToggleFullscreen();
bool DisplayFullscreen();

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
// How many images the display holds textures for (tests: they go with their images).
size_t CachedImageTextures();
// Off: images are drawn as whole frames instead of only the part holding pixels with alpha > 0
// (tests compare the two; the picture must not change).
void UseImageTrimming(bool on);
