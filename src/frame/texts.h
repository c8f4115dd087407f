#pragma once
// The plain texts of the game screens, in the built-in font.

void DrawGameTitle();     // "Z i N g O r b a l s", every game-loop frame
void DrawTitleScreen();   // blink, "INSERT COIN", status line, high score, "PRESS ENTER TO PLAY"
void DrawStatus();        // score, level and the spare-ship icons, first thing of a play frame
