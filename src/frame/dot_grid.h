#pragma once
// The intro's wavy grid of coloured point pairs, drawn inside the band y 100 to 500.

// Draws the grid for phase `p` (4 x `intro_frame`).
void DrawDotGrid(int p);
