/*
 * Draws the text of the game screens from the shared state, measuring each centred line first; the
 * title screen also flips blink as it draws.
 */
#include "frame/texts.h"

#include <string>

#include "frame/state.h"

namespace {

void DrawCentred(const std::string& text, int y) {
    DrawText(text, (float)(DisplayWidth() / 2 - TextWidth(text) / 2), (float)y);
}

}  // namespace

void DrawGameTitle() { DrawCentred("Z i N g O r b a l s", 50); }

void DrawTitleScreen() {
    ProgramState& s = state();
    // Toggles at frames 0, 50, 100 and so on; the first phase, from frame 0, is black.
    if (s.game_frame % 50 == 0) s.blink = s.blink == 255 ? 0 : 255;
    SetColor(s.blink, s.blink, s.blink);
    DrawCentred("INSERT COIN", DisplayHeight() / 2);
    SetColor(255, 255, 255);
    DrawCentred(s.status_text, DisplayHeight() / 2 - 40);
    DrawCentred("Highscore: " + std::to_string(s.highscore), 20);
    DrawCentred("PRESS ENTER TO PLAY", DisplayHeight() - 100);
}

void DrawStatus() {
    ProgramState& s = state();
    DrawText("SCORE: " + std::to_string(s.score), 100, 20);
    DrawText("LEVEL: " + std::to_string(s.level), 600, 20);
    // The life in play gets no icon: 3 lives draw two, at x 132 and 164.
    const int32_t n = s.lives - 1;
    for (int32_t i = 1; i <= n; ++i) {
        SetRotation(90);
        if (s.lives_img) DrawImage(*s.lives_img, (float)(32 * i + 100), 40, 0);
        SetRotation(0);
    }
}
