#include "encoders/i420.h"

// The usual 8-bit fixed-point BT.601 weights (luma within a level of the exact formula). Written
// as plain loops over a row pair so that the compiler vectorises them.
void RgbaToI420(const uint8_t* rgba, int width, int height, uint8_t* i420) {
    const size_t w = (size_t)width, cw = w / 2;
    uint8_t* const luma = i420;
    uint8_t* const blue = luma + w * height;
    uint8_t* const red = blue + cw * (height / 2);
    for (int y = 0; y < height; y += 2) {
        const uint8_t* top = rgba + (size_t)y * w * 4;
        const uint8_t* bottom = top + w * 4;
        for (size_t x = 0; x < w; x++) {
            const uint8_t* t = top + x * 4;
            const uint8_t* b = bottom + x * 4;
            luma[y * w + x] = (uint8_t)(((66 * t[0] + 129 * t[1] + 25 * t[2] + 128) >> 8) + 16);
            luma[(y + 1) * w + x] = (uint8_t)(((66 * b[0] + 129 * b[1] + 25 * b[2] + 128) >> 8) + 16);
        }
        for (size_t x = 0; x < cw; x++) {
            const uint8_t* t = top + x * 8;
            const uint8_t* b = bottom + x * 8;
            const int r = t[0] + t[4] + b[0] + b[4];
            const int g = t[1] + t[5] + b[1] + b[5];
            const int bl = t[2] + t[6] + b[2] + b[6];
            // Sums of four: the weights' 8 bits and the average's 2 go in one rounded shift.
            blue[(y / 2) * cw + x] = (uint8_t)(((-38 * r - 74 * g + 112 * bl + 512) >> 10) + 128);
            red[(y / 2) * cw + x] = (uint8_t)(((112 * r - 94 * g - 18 * bl + 512) >> 10) + 128);
        }
    }
}
