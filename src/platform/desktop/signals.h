#pragma once
// The desktop program's signals: SIGTERM, SIGINT and SIGHUP end it with status 128 + the signal
// (on Windows: a log-off, Ctrl+C and the console closed, with the same statuses).

// Call WatchSignals before any other thread is made: threads inherit the blocked signals.
void WatchSignals();
// The signal that has come, or 0.
int PendingSignal();
// Ends the program if one of them has come (the main thread, between frames).
void EndOnSignal();
// The question box is up: a signal ends the box's process too, so that its wait returns.
void AskingQuestion(bool now);
// Output goes to the terminal the program was started from (on Windows a GUI program has to ask
// for it); call it first.
void ConnectTerminal();
