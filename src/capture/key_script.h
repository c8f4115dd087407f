#pragma once
// Key scripts of the capture tool: one event a line, stamped with the present count before whose
// frame it takes effect (so "120 press Escape" ends the intro after present 119), e.g.
//   120 press Escape     a tap: one hit, held for that one frame
//   300 down Return      the key goes down and stays down (one hit)
//   318 up Return        the key is released
//   400 click            a left mouse button press
//   500 close            a window close request
// Blank lines and lines starting with '#' are ignored.
#include <string>
#include <vector>

struct ScriptEvent {
    enum Kind { kPress, kDown, kUp, kClick, kClose } kind;
    int frame = 0;
    int key = 0;   // virtual-key code, for kPress, kDown and kUp
};

// Parses `text`; on a bad line answers false with `error` naming the line.
bool ParseKeyScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error);
// The virtual-key code of a key name (Escape, Return or Enter, Space, Left, Up, Right), or -1.
int KeyByName(const std::string& name);
