#pragma once
// System services, random numbers and the run-time's maths (angles in degrees).
#include <cstdint>
#include <string>

enum class Answer { Yes, No, Cancel };
// Yes/No/Cancel box with an information icon, on top, with `caption` as its title.
Answer AskYesNoCancel(const std::string& text, const std::string& caption);
uint32_t Millisecs();   // milliseconds since an arbitrary start

void SeedRnd(uint32_t seed);
int Rand(int low, int high);         // uniform over [low, high], inclusive
float Rnd(float low, float high);    // uniform over [low, high)

double Sin(double degrees);
double Cos(double degrees);
double ATan2(double y, double x);    // degrees, -180..180

// Starts the platform's facilities (nothing the rules rely on beyond making them available).
void StartPlatform();
// Shuts the audio and the display down cleanly and ends the process with `status`.
[[noreturn]] void EndProgram(int status);
