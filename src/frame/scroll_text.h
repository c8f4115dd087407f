#pragma once
#include <string>

// The scroller's text: eight lines joined and lower-cased. A "#" holds the row for a while.
std::string BuildScrollText();
