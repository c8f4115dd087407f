#pragma once
// The intro's tumbling cube of 5 x 5 x 5 dots; its state lives in the program-wide `cube_*`.

// Sets the cube's centre, distance and angles and fills `cube_src`, `cube_scr` and `cube_order`.
void SetUpCube();
// One frame: rotate, draw (in last frame's depth order), sort, advance the angles.
void DrawCube();
// Projects every model point into `cube_scr` (screen x, screen y, depth).
void RotateCube(float ax, float ay, float az);
// Draws the dots in `cube_order`, farthest first and darkest.
void DrawCubePoints();
// Bubble sort of `cube_order` by depth, largest first; equal depths keep their order.
void SortCubePoints();
