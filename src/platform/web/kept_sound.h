#pragma once
// The page's sound test: the session's sound mixed a present at a time, exactly as the capture
// tool writes it, and kept in the page's memory for the test to read instead of being played.

// Before start-up: no audio device is opened, and from now on each present's sound is kept.
void KeepSound();
bool KeepingSound();
// The present's sound, after its new sounds were committed.
void KeepPresentSound();
