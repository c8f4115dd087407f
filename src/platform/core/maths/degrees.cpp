// The run time's maths in degrees: sines and cosines exact at quarter turns, and the whole degrees
// the rules use most from a table worked out by the same functions.
#include <cmath>

#include "platform/core/maths/maths.h"
#include "platform/system.h"

namespace {

constexpr double kRad = 3.14159265358979323846 / 180.0;

// Exact at multiples of 90 degrees, where the rules expect exact axes. Those are whole numbers, so
// any other angle is settled without the remainder of a division.
bool QuarterTurn(double degrees, int* quarter) {
    if (degrees != std::floor(degrees)) return false;   // NaN too
    if (std::fabs(degrees) < 1e9) {
        const long long n = (long long)degrees;
        if (n % 90 != 0) return false;
        *quarter = (int)((n / 90 % 4 + 4) % 4);
        return true;
    }
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    if (d != 0 && d != 90 && d != 180 && d != 270) return false;
    *quarter = (int)(d / 90);
    return true;
}

// Worked out every time: exact at quarter turns, otherwise the shared sine and cosine.
double SinOf(double degrees) {
    int q;
    if (QuarterTurn(degrees, &q)) return q == 1 ? 1.0 : q == 3 ? -1.0 : 0.0;
    return maths::Sin(degrees * kRad);
}

double CosOf(double degrees) {
    int q;
    if (QuarterTurn(degrees, &q)) return q == 0 ? 1.0 : q == 2 ? -1.0 : 0.0;
    return maths::Cos(degrees * kRad);
}

// Whole degrees within two turns either way (the particles' and the saucer bullets' angles), each
// worked out once by the same functions, so the table gives the same bits, quarter turns included.
constexpr int kWholeDegrees = 720;
struct WholeDegrees {
    double sin[2 * kWholeDegrees + 1], cos[2 * kWholeDegrees + 1];
    WholeDegrees() {
        for (int n = -kWholeDegrees; n <= kWholeDegrees; ++n) {
            sin[n + kWholeDegrees] = SinOf(n);
            cos[n + kWholeDegrees] = CosOf(n);
        }
    }
};

// The table's index for `degrees`, or -1.
int WholeDegree(double degrees) {
    if (!(std::fabs(degrees) <= kWholeDegrees) || degrees != std::floor(degrees)) return -1;
    return (int)degrees + kWholeDegrees;
}

const WholeDegrees& Table() {
    static const WholeDegrees table;
    return table;
}

}  // namespace

double Sin(double degrees) {
    if (int i = WholeDegree(degrees); i >= 0) return Table().sin[i];
    return SinOf(degrees);
}

double Cos(double degrees) {
    if (int i = WholeDegree(degrees); i >= 0) return Table().cos[i];
    return CosOf(degrees);
}

double ATan2(double y, double x) { return maths::Atan2(y, x) / kRad; }
