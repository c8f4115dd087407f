#pragma once
// How the capture tool speaks and leaves: paths shown safely, a refusal before anything was
// written, and the one way out.
#include <string>

// Paths are shown as given, but never with control characters in them.
std::string Shown(const std::string& path);
// Every way out ends here: the process ends at once, without running static destructors while
// the platform's objects may still be in use further up this stack.
[[noreturn]] void Leave(int status);
// A mistake on the command line, before anything was written: the message, then status 2.
[[noreturn]] void Refuse(const std::string& message);
