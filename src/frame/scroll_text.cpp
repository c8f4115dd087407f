#include "frame/scroll_text.h"

namespace {
// The runs of spaces are part of the timing (one character every 13 frames): spelled out as counts.
std::string Spaces(int n) { return std::string((size_t)n, ' '); }
}  // namespace

std::string BuildScrollText() {
    std::string text;
    text += Spaces(10) + "Quarnelith presents" + Spaces(5) + "#" + Spaces(6);
    text += Spaces(14) + "ZiNgOrbals" + Spaces(10) + "#" + Spaces(6);
    text += "Shit happend and most of us could not come to this ";
    text += "years party but at least we managed to finish of a ";
    text += "few small things to make sure you dont forget us! ";
    text += "Party hard without us! See you next time......" + Spaces(4);
    text += Spaces(11) + "Code by Kelvaro" + Spaces(8) + "#" + Spaces(7);
    text += Spaces(11) + "Music by PoLdiX" + Spaces(8) + "#" + Spaces(13) + "Play ball!" +
            std::string(29, '.');
    // Only A to Z change; the font has lower-case glyphs and a capital O that nothing reaches.
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z') ch = (char)(ch - 'A' + 'a');
    return text;
}
