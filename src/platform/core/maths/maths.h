// The transcendental functions behind the rules, the overlap test, the drawing and the mixer, of
// our own, so every C library gives the same bits: the C libraries of Linux, Windows and the page
// round differently in the last bit, and a recording must replay to the same end everywhere.
// Only additions, multiplications, divisions and comparisons are used, each rounded by IEEE 754
// alike on every machine; working at about 100 bits, each result is the correctly rounded one but
// for inputs rarer than one in a billion.
#pragma once
#include "platform/float_mode.h"

namespace maths {

// Radians. Exact to the last bit for |x| below 2e8; beyond, where one unit in the last place of
// x is already many turns' worth, still the same on every system but not the true sine.
double Sin(double x);
double Cos(double x);
double Atan2(double y, double x);   // -pi..pi, with C's rules for zeros and infinities
double Exp(double x);
double Expm1(double x);
float Expm1(float x);
double Log(double x);
double Pow(double x, double y);   // C's rules for zeros, infinities, NaNs and negative bases

// The sine and cosine of an angle in degrees, taken modulo a turn first; exact at multiples of 90
// degrees, so unturned and quarter-turned sprites are drawn and hit-tested on whole pixels.
void SinCosDegrees(double degrees, double* s, double* c);

}  // namespace maths
