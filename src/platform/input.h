#pragma once
// Polled input. Keys are Windows virtual-key codes.
enum Key : int { kKeyEnter = 13, kKeyEscape = 27, kKeySpace = 32, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39 };

int KeyHit(int key);        // presses since this key was last asked about; resets the count
bool KeyDown(int key);      // held now
int MouseHit(int button);   // 1 = left; presses since last asked; resets
bool CloseRequested();      // a close request since last asked; resets
void FlushKeys();           // every key up, every count 0
