#pragma once
// The program's icon for its window: the same pictures as the installed hicolor set (assets/icons),
// built into the executable. Needs no device.
#include <cstdint>
#include <vector>

// The sizes built in, smallest first: 32, 48, 64, 128 and 256.
std::vector<int> WindowIconSizes();
// Decodes the icon of size x size pixels into `rgba`: 8 bits per channel, R G B A, rows top to
// bottom, size * size * 4 bytes. False, with `rgba` empty, for a size that is not built in.
bool WindowIcon(int size, std::vector<uint8_t>& rgba);
