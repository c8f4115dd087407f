/*
 * Escapes control bytes in paths for display, and ends the process with a status, after a message
 * when refusing.
 */
#include "platform/capture/messages.h"

#include <cstdio>
#include <cstdlib>

std::string Shown(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += (char)c;
        }
    }
    return out;
}

void Leave(int status) {
    // _Exit does not flush stdio, so buffered text could be lost without these calls.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

void Refuse(const std::string& message) {
    std::fprintf(stderr, "zingorbals-capture: %s\n", message.c_str());
    Leave(2);
}
