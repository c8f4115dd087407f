// The contract's keyboard, mouse and close request, read from the one polled input state.
#include "platform/input.h"

#include "platform/core/input/input_state.h"

int KeyHit(int key) { return Input().TakeKeyHits(key); }
bool KeyDown(int key) { return Input().IsKeyDown(key); }
int MouseHit(int button) { return Input().TakeButtonHits(button); }
bool CloseRequested() { return Input().TakeCloseRequest(); }
void FlushKeys() { Input().FlushKeys(); }
