/*
 * Turns script text into a list of events in frame order, ready for a player that walks it once
 * from front to back. Each line is split into words and checked in turn, with key names looked up
 * in a small table, and the first bad line stops the parse.
 */
#include "capture/key_script.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/input.h"

int KeyByName(const std::string& name) {
    std::string n;
    // The cast matters because tolower is undefined for negative char values.
    for (char c : name) n += (char)std::tolower((unsigned char)c);
    if (n == "escape" || n == "esc") return kKeyEscape;
    if (n == "return" || n == "enter") return kKeyEnter;
    if (n == "space") return kKeySpace;
    if (n == "left") return kKeyLeft;
    if (n == "up") return kKeyUp;
    if (n == "right") return kKeyRight;
    return -1;
}

bool ParseKeyScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    std::vector<ScriptEvent> parsed;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
        auto bad = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why + ": \"" + line + "\"";
            return false;
        };
        // Digits alone rule out signs, and nine of them reach at most 999999999, so stoi below
        // cannot overflow and throw.
        if (!std::all_of(first.begin(), first.end(), [](char c) { return std::isdigit((unsigned char)c); }) ||
            first.size() > 9)
            return bad("expected a frame number");
        ScriptEvent e{ScriptEvent::kPress, std::stoi(first), 0};
        std::string verb, key, extra;
        if (!(words >> verb)) return bad("expected press, down, up, click or close");
        if (verb == "click" || verb == "close") {
            e.kind = verb == "click" ? ScriptEvent::kClick : ScriptEvent::kClose;
        } else if (verb == "press" || verb == "down" || verb == "up") {
            e.kind = verb == "press" ? ScriptEvent::kPress : verb == "down" ? ScriptEvent::kDown : ScriptEvent::kUp;
            if (!(words >> key)) return bad("expected a key name");
            e.key = KeyByName(key);
            if (e.key < 0) return bad("unknown key \"" + key + "\"");
        } else {
            return bad("unknown action \"" + verb + "\"");
        }
        // Also refuses a key after click or close, as in "400 click Left".
        if (words >> extra) return bad("unexpected \"" + extra + "\"");
        parsed.push_back(e);
    }
    // Stable, so events sharing a frame keep their file order, such as a down followed by its up.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    // Reached only when every line parsed; after an error the caller's list is unchanged.
    events = std::move(parsed);
    return true;
}
