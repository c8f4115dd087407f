#pragma once
// The display and the 2D drawing layer. Drawing state is global and stays as set.
#include <string>
#include "image.h"

constexpr int kDisplayWidth = 800;
constexpr int kDisplayHeight = 600;

enum class Blend { Masked, Alpha };   // Masked: alpha >= 0.5 drawn opaque, the rest not at all

void SetWindowTitle(const std::string& title);
// Opens the 800 x 600 display: desktop full screen (scaled to fit, black bars) or a centred,
// fixed-size window. False when no display can be opened.
bool OpenDisplay(bool fullscreen);
void HidePointer();
int DisplayWidth();
int DisplayHeight();

void Cls();       // clears the frame to black
void Present();   // shows the frame, paced to 60 per second; also polls input

void SetColor(int r, int g, int b);      // each limited to 0..255
void SetAlpha(float a);                  // limited to 0..1
void SetBlend(Blend mode);
void SetRotation(float degrees);         // clockwise on screen
void SetScale(float sx, float sy);
void SetViewport(int x, int y, int w, int h);   // clips all drawing

void DrawImage(const Image& img, float x, float y, int frame = 0);
void Plot(float x, float y);                       // one pixel, in the current colour and alpha
void DrawOval(float x, float y, float w, float h); // filled, by bounding box
void DrawText(const std::string& text, float x, float y);
int TextWidth(const std::string& text);
