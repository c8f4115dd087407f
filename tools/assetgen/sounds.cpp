// The four sound effects: laser shot, explosion, saucer hum (a seamless loop) and the ship's crash.
#include "common.h"

#include <algorithm>

namespace assetgen {

namespace {

// RBJ biquad; coefficients are recomputed when a sweep moves the cutoff.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    void lowpass(double f, double q, double rate) { set(f, q, rate, 0); }
    void bandpass(double f, double q, double rate) { set(f, q, rate, 1); }
    void highpass(double f, double q, double rate) { set(f, q, rate, 2); }
    void set(double f, double q, double rate, int kind) {
        f = clampd(f, 10, rate * 0.45);
        double w = 2 * kPi * f / rate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        double a0 = 1 + alpha;
        if (kind == 0) b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
        if (kind == 1) b0 = alpha, b1 = 0, b2 = -alpha;
        if (kind == 2) b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
        a1 = -2 * cw;
        a2 = 1 - alpha;
        b0 /= a0, b1 /= a0, b2 /= a0, a1 /= a0, a2 /= a0;
    }
    double run(double x) {  // transposed direct form II
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Scales interleaved samples so the loudest reaches `peak`.
void normalize(std::vector<float>& pcm, double peak) {
    double m = 0;
    for (float s : pcm) m = std::max(m, double(std::fabs(s)));
    if (m > 0)
        for (float& s : pcm) s = float(s * peak / m);
}

// Raised-cosine fade-in over the first `in` frames and fade-out over the last `out` frames,
// so the sound starts and ends at silence without a click.
void fades(std::vector<float>& pcm, int channels, long in, long out) {
    long n = long(pcm.size()) / channels;
    for (long i = 0; i < n; ++i) {
        double g = 1;
        if (i < in) g *= 0.5 - 0.5 * std::cos(kPi * i / in);
        if (i >= n - out) g *= 0.5 - 0.5 * std::cos(kPi * (n - 1 - i) / out);
        for (int c = 0; c < channels; ++c) pcm[size_t(i) * channels + c] *= float(g);
    }
}

// Band-limited square from its odd harmonics, phase in cycles.
double square(double phase, double freq, double rate) {
    double s = 0;
    for (int k = 1; k * freq < rate * 0.45 && k < 40; k += 2) s += std::sin(2 * kPi * k * phase) / k;
    return s * 4 / kPi;
}

}  // namespace

bool makePlayerFire(const std::string& path) {
    const int rate = 22050, frames = 23416;
    std::vector<float> dry(size_t(frames) * 2, 0);
    Rng rng(0xF12Eu);
    double ph[2] = {0, 0.25};
    Biquad zap[2];
    for (int c = 0; c < 2; ++c) zap[c].highpass(3000, 0.7, rate);
    for (int i = 0; i < frames; ++i) {
        double t = double(i) / rate;
        for (int c = 0; c < 2; ++c) {
            // A fast falling sweep; the channels fall at slightly different rates for width.
            double f = 190 + 1900 * std::exp(-t * (15.0 + 1.5 * c));
            ph[c] += f / rate;
            double env = (1 - std::exp(-t * 900)) * std::exp(-t * 9.0);
            double tone = 0.55 * square(ph[c], f, rate) + 0.45 * std::sin(2 * kPi * ph[c] * 0.5);
            double noise = zap[c].run(rng.bipolar()) * std::exp(-t * 120);
            dry[size_t(i) * 2 + c] = float(tone * env * 0.6 + noise * 0.35);
        }
    }
    // Ping-pong echo with a darkening feedback path, so the shot rings out across the room.
    std::vector<float> out(dry);
    const int dl = int(0.115 * rate), dr = int(0.17 * rate);
    std::vector<double> bufL(dl, 0), bufR(dr, 0);
    double lpL = 0, lpR = 0;
    for (int i = 0; i < frames; ++i) {
        double eL = bufL[i % dl], eR = bufR[i % dr];
        lpL += 0.45 * (eL - lpL);
        lpR += 0.45 * (eR - lpR);
        double inL = dry[size_t(i) * 2], inR = dry[size_t(i) * 2 + 1];
        bufL[i % dl] = inL + lpR * 0.5;
        bufR[i % dr] = inR + lpL * 0.5;
        out[size_t(i) * 2] = float(inL + 0.42 * lpL);
        out[size_t(i) * 2 + 1] = float(inR + 0.42 * lpR);
    }
    fades(out, 2, 160, 4000);
    normalize(out, 0.85);
    return writeOggVorbis(path, out, 2, rate, 0.8f);
}

bool makeExplode(const std::string& path) {
    const int rate = 22050, frames = 28546;
    std::vector<float> out(size_t(frames) * 2, 0);
    Rng rng(0xE8B10DEu);
    Biquad body[2], crack[2], debris[2];
    double brown[2] = {0, 0}, thump = 0;
    double spark[2] = {0, 0};
    for (int c = 0; c < 2; ++c) {
        crack[c].highpass(1500, 0.7, rate);
        debris[c].bandpass(2200, 3.0, rate);
    }
    for (int i = 0; i < frames; ++i) {
        double t = double(i) / rate;
        double cutoff = 140 + 3200 * std::exp(-t * 4.5);
        double shared = rng.bipolar();
        thump += 2 * kPi * (34 + 50 * std::exp(-t * 18)) / rate;
        double sub = std::sin(thump) * std::exp(-t * 5.5) * (1 - std::exp(-t * 400));
        for (int c = 0; c < 2; ++c) {
            body[c].lowpass(cutoff, 0.9, rate);
            double w = 0.6 * shared + 0.4 * rng.bipolar();  // partly shared: a wide but solid blast
            brown[c] = brown[c] * 0.985 + w * 0.15;
            double rumble = body[c].run(brown[c] * 2.5 + w * 0.6);
            double envBody = (1 - std::exp(-t * 250)) * (0.55 * std::exp(-t * 2.6) + 0.45 * std::exp(-t * 7));
            double cr = crack[c].run(rng.bipolar()) * std::exp(-t * 60);
            // Sparse crackles of flying debris, thinning out.
            if (rng.uniform() < 0.003 * std::exp(-t * 3.5)) spark[c] = rng.range(0.3, 1.0);
            spark[c] *= 0.995;
            double deb = debris[c].run(spark[c] * rng.bipolar()) * 0.7;
            out[size_t(i) * 2 + c] = float(rumble * envBody * 1.2 + cr * 0.5 + sub * 0.55 + deb);
        }
    }
    fades(out, 2, 160, 5000);
    normalize(out, 0.9);
    return writeOggVorbis(path, out, 2, rate, 0.8f);
}

bool makeUfoHum(const std::string& path) {
    // Every partial and the warble complete whole cycles over the loop, so its end joins its start.
    const int rate = 44100, frames = 17014;
    const double T = double(frames) / rate;
    const double fc = 200 / T;       // 518.4 Hz
    const double fl = 3 / T;         // 7.8 Hz warble
    const double depth = 0.16 * fc;  // frequency swing of the warble
    const double fh = 46 / T;        // 119 Hz drone underneath
    std::vector<float> out(frames);
    for (int i = 0; i < frames; ++i) {
        double t = double(i) / rate;
        double phase = fc * t - depth / (2 * kPi * fl) * std::cos(2 * kPi * fl * t);  // cycles
        double w = 2 * kPi * phase;
        double voice = std::sin(w) + 0.45 * std::sin(2 * w) + 0.25 * std::sin(3 * w) + 0.12 * std::sin(5 * w);
        double fifth = 0.35 * std::sin(1.5 * w);
        double drone = 0.4 * std::sin(2 * kPi * fh * t) + 0.15 * std::sin(2 * kPi * 2 * fh * t);
        double trem = 0.8 + 0.2 * std::sin(2 * kPi * fl * t + 1.0);
        out[i] = float((voice + fifth) * trem + drone);
    }
    normalize(out, 0.55);
    return writeWav16(path, out, 1, rate);
}

bool makePlayerDead(const std::string& path) {
    const int rate = 44100, frames = 27146;
    std::vector<float> out(frames);
    Rng rng(0xDEADu);
    Biquad sweep, low, tame;
    double ph = 0, held = 0;
    int holdLeft = 0;
    for (int i = 0; i < frames; ++i) {
        double t = double(i) / rate, u = double(i) / frames;
        // A falling, buzzing tone and a falling band of noise.
        double f = 55 + 760 * std::exp(-t * 5.5);
        ph += f / rate;
        double saw = 2 * (ph - std::floor(ph)) - 1;
        double buzz = std::tanh(3 * (0.6 * saw + 0.4 * square(ph, f, rate)));
        sweep.bandpass(120 + 2600 * std::exp(-t * 4.0), 2.5, rate);
        low.lowpass(900 * std::exp(-t * 2.5) + 120, 0.7, rate);
        double noise = sweep.run(rng.bipolar()) * 2.2 + low.run(rng.bipolar()) * 0.9;
        double x = 0.45 * buzz * (1 - u) + noise;
        // Growing sample-and-hold grit as the ship breaks up.
        if (--holdLeft <= 0) {
            held = x;
            holdLeft = 1 + int(u * 10);
        }
        double env = (1 - std::exp(-t * 300)) * std::exp(-t * 2.2) * (1 - u * 0.5);
        // Soften the grit's hiss, darker as the crash dies away.
        tame.lowpass(7000 * std::exp(-t * 2.0) + 1500, 0.6, rate);
        out[i] = float(tame.run(std::tanh(1.4 * held)) * env);
    }
    fades(out, 1, 60, 6000);
    normalize(out, 0.85);
    return writeWav16(path, out, 1, rate);
}

}  // namespace assetgen
