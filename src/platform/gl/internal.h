#pragma once
// How the display, drawing and input files of the OpenGL display meet. Not for the rules.
#include <SDL.h>
#include <SDL_opengl.h>

// draw.cpp
bool DrawingReady();                 // a GL context is current
void StartDrawing();                 // after the context is made: font texture, initial GL state
void StopDrawing();                  // before the context goes
void FlushBatch();                   // sends the queued vertices to GL
void ApplyDrawState();               // re-applies projection, clip, blend to the frame target
// Draws one of every kind of primitive, blend and sampling into the bound target, then restores
// the drawing state: the driver makes its shader variants now rather than in the first frames.
void WarmUpDrawing();
// A clamped, nearest-sampled RGBA8 texture of width x height from `pixels` given in `format`
// (null: contents undefined); left bound.
GLuint NewTexture(int width, int height, GLenum format, const void* pixels);

// display.cpp
enum class InputKind;
bool InputAllowed(InputKind kind, int key, bool to_rules = true);   // the owner's input filter, if any, lets it through

// input.cpp
int VirtualKey(SDL_Keycode key);     // -1 for keys the program does not name
void HandleEvent(const SDL_Event& e);
void PumpEvents();
// A key of one source (InputState::kKeyboard, or a controller's) going down or up, through the
// owner's input filter.
void SourceKey(int key, int source, bool down);
class InputState;
InputState& Input();                 // the polled state the events feed

// controllers.cpp: opens, closes and reads game controllers; false for any other event.
bool HandleControllerEvent(const SDL_Event& e);
