#include "frame/dot_grid.h"

#include "platform/platform.h"

namespace {
// The full grid is 46 rows by 301 columns, but a point moves at most 20 pixels from its place
// (16 r, 16 c - 30) and its dim twin lies 2 further right and down, so only these rows and
// columns can reach the band x 0..799, y 100..499: row 5's highest dim point is at 5*16 + 2 + 20 =
// 102 and row 4's at 86; row 32's lowest bright point is at 492, row 33's at 508; column 1's
// rightmost is at 16 - 30 + 20 + 2 = 8 (column 0's at -8), column 53's leftmost at 798, column
// 54's at 814. Leaving the rest out draws the same picture with a tenth of the points.
constexpr int kFirstRow = 5, kLastRow = 32;
constexpr int kFirstColumn = 1, kLastColumn = 53;
}  // namespace

void DrawDotGrid(int p) {
    // A depends on the column, B on the row and C on their sum: look each up once per frame.
    double column_wave[kLastColumn + 1];
    double row_wave[kLastRow + 1];
    double diagonal[kLastRow + kLastColumn + 1];
    for (int c = kFirstColumn; c <= kLastColumn; ++c) column_wave[c] = Sin(p + 5 * c);
    for (int r = kFirstRow; r <= kLastRow; ++r) row_wave[r] = Sin(p + 5 * r);
    // p + 2.5 r + 2.5 c is a multiple of 0.5, exact in a double whichever way it is summed.
    for (int d = kFirstRow + kFirstColumn; d <= kLastRow + kLastColumn; ++d) diagonal[d] = Cos(p + 2.5 * d);

    for (int r = kFirstRow; r <= kLastRow; ++r) {
        const double B = row_wave[r];
        for (int c = kFirstColumn; c <= kLastColumn; ++c) {
            const double A = column_wave[c];
            const double C = diagonal[r + c];
            SetColor((int)(127 * C + 127), (int)(127 * B + 127), (int)(127 * A + 127));
            Plot((float)(16 * c - 30 + 20 * B), (float)(16 * r + 20 * A));
            SetColor((int)(64 * C + 64), (int)(64 * B + 64), (int)(64 * A + 64));
            Plot((float)(16 * c - 28 + 20 * B), (float)(16 * r + 2 + 20 * A));
        }
    }
}
