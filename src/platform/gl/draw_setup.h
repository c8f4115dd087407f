#pragma once
// The drawing's life in a GL context: what it makes there, the first draw of every kind, and
// freeing it all.

// After the context is made: the font texture, the programs, the initial GL state. False (and
// nothing left made) where the driver has no programs or buffer objects.
bool StartDrawing();
// Before the context goes: every texture and program drawing made.
void StopDrawing();
// Draws one of every kind of primitive, blend and sampling into the bound target, then restores
// the drawing state: the driver makes its shader variants now rather than in the first frames.
void WarmUpDrawing();
