// The intro music: a 4-channel module in the ProTracker "M.K." layout, composed here note by note.
// Voices: bass, lead, arpeggio chords (effect 0xy) and drums. A minor, eight patterns of
// four bars, played once each and looped.
#include "common.h"

#include <array>
#include <cstring>
#include <map>

namespace assetgen {

namespace {

// ProTracker periods, finetune 0, C-1 .. B-3.
const int kPeriods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                          428, 404, 381, 360, 340, 320, 302, 285, 269, 254, 240, 226,
                          214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

// "A-2", "G#1" -> semitone 0..35 from C-1.
int semitone(const char* n) {
    static const std::map<std::string, int> names = {{"C-", 0}, {"C#", 1}, {"D-", 2}, {"D#", 3},
                                                      {"E-", 4}, {"F-", 5}, {"F#", 6}, {"G-", 7},
                                                      {"G#", 8}, {"A-", 9}, {"A#", 10}, {"B-", 11}};
    return names.at(std::string(n, 2)) + 12 * (n[2] - '1');
}

struct Cell {
    int period = 0, sample = 0, effect = 0, param = 0;
};

enum Sample { kBass = 1, kHat = 2, kPulse = 3, kSquare = 4, kFlute = 5, kOrgan = 6, kDrum = 7 };

// Sound of the bass sample: its 44-byte cycle plays 5.5 semitones below a 32-byte one and its
// finetune of +4 lifts it half a semitone, so a bass note is written 5 semitones above its pitch.
constexpr int kBassTranspose = 5;

struct Song {
    std::array<std::array<std::array<Cell, 4>, 64>, 8> pat{};

    Cell& at(int p, int row, int ch) { return pat[p][row][ch]; }
    void note(int p, int row, int ch, int semi, int sample, int effect = 0, int param = 0) {
        Cell& c = at(p, row, ch);
        c.period = kPeriods[semi];
        c.sample = sample;
        c.effect = effect;
        c.param = param;
    }
    void fx(int p, int row, int ch, int effect, int param) {
        at(p, row, ch).effect = effect;
        at(p, row, ch).param = param;
    }
};

struct Chord {
    const char* root;   // arpeggio root note
    int arp;            // 0xy parameter: the two upper chord tones
    const char* bass1;  // bass notes, named one octave above the pitch they sound at
    const char* bass2;
};

// Bass names sound an octave lower than the same names on the other voices: "A-1" is written
// D-1 (bassSemi) and sounds near A2 = 110 Hz.
const Chord kAm{"A-1", 0x37, "A-1", "A-2"};
const Chord kF{"F-1", 0x47, "F-2", "C-2"};
const Chord kC{"C-2", 0x47, "C-2", "C-3"};
const Chord kG{"G-1", 0x47, "G-1", "G-2"};
const Chord kE{"E-1", 0x47, "E-2", "B-1"};
const Chord kDm{"D-2", 0x37, "D-2", "A-1"};

int bassSemi(const char* n) { return semitone(n) - 12 + kBassTranspose; }

// Bass: plucked eighth notes bouncing between two chord tones; each decays by volume slides.
void bassBar(Song& s, int p, int bar, const Chord& c, bool busy) {
    for (int r = 0; r < 16; r += 2) {
        int row = bar * 16 + r;
        const char* n = (r % 4 == 0) ? c.bass1 : c.bass2;
        if (!busy && r % 4 == 2 && r != 14) continue;
        s.note(p, row, 0, bassSemi(n), kBass, 0xA, 0x03);
        s.fx(p, row + 1, 0, 0xA, 0x03);
    }
}

// Arpeggio: the chord as a fast 0xy arpeggio, struck again on every beat.
void arpBar(Song& s, int p, int bar, const Chord& c, int sample, int every) {
    for (int r = 0; r < 16; ++r) {
        int row = bar * 16 + r;
        if (r % every == 0)
            s.note(p, row, 2, semitone(c.root) + (sample == kOrgan ? 12 : 0), sample, 0x0, c.arp);
        else
            s.fx(p, row, 2, 0x0, c.arp);
    }
}

// Drums on one channel: 'K' kick, 'S' snare (the drum sample pitched up), 'H' closed hat,
// 'O' open hat, 'k' soft kick, '.' nothing.
void drumBar(Song& s, int p, int bar, const char* pattern) {
    for (int r = 0; r < 16; ++r) {
        int row = bar * 16 + r;
        switch (pattern[r]) {
            case 'K': s.note(p, row, 3, semitone("C-1"), kDrum); break;
            case 'k': s.note(p, row, 3, semitone("C-1"), kDrum, 0xC, 32); break;
            case 'S': s.note(p, row, 3, semitone("C-2"), kDrum); break;
            case 'T': s.note(p, row, 3, semitone("G-1"), kDrum, 0xC, 40); break;  // tom, for fills
            case 'H': s.note(p, row, 3, semitone("B-3"), kHat, 0xE, 0xC2); break;
            case 'O': s.note(p, row, 3, semitone("A-3"), kHat, 0xE, 0xC5); break;
            default: break;
        }
    }
}

// Lead: a melody as (note, rows) pairs over four bars; "..." rests. Long notes get a delayed vibrato.
struct Step {
    const char* n;
    int rows;
};
void melody(Song& s, int p, const std::vector<Step>& steps, int sample, int transpose = 0) {
    int row = 0;
    for (const Step& st : steps) {
        if (std::strcmp(st.n, "...") == 0) {
            s.fx(p, row, 1, 0xC, 0);  // rest: silence the held note
        } else {
            s.note(p, row, 1, semitone(st.n) + transpose, sample);
            for (int r = 2; r < st.rows; ++r) s.fx(p, row + r, 1, 0x4, 0x42);
        }
        row += st.rows;
    }
}

const std::vector<Step> kMelodyA = {
    {"E-3", 4}, {"C-3", 2}, {"D-3", 2}, {"E-3", 4}, {"A-2", 4},   // Am
    {"C-3", 4}, {"A-2", 2}, {"C-3", 2}, {"F-3", 6}, {"E-3", 2},   // F
    {"E-3", 4}, {"G-3", 4}, {"E-3", 2}, {"D-3", 2}, {"C-3", 4},   // C
    {"D-3", 6}, {"B-2", 2}, {"G-2", 4}, {"B-2", 2}, {"D-3", 2}};  // G
const std::vector<Step> kMelodyB = {
    {"A-3", 6}, {"G-3", 2}, {"E-3", 4}, {"C-3", 4},               // Am
    {"F-3", 4}, {"A-3", 4}, {"G-3", 2}, {"F-3", 2}, {"E-3", 4},   // F
    {"G-3", 6}, {"E-3", 2}, {"C-3", 4}, {"E-3", 4},               // C
    {"D-3", 8}, {"B-2", 4}, {"D-3", 2}, {"E-3", 2}};              // G
const std::vector<Step> kMelodyC = {
    {"C-3", 4}, {"A-2", 4}, {"C-3", 4}, {"F-3", 4},               // F
    {"D-3", 4}, {"B-2", 4}, {"D-3", 4}, {"G-3", 4},               // G
    {"E-3", 12}, {"D-3", 2}, {"C-3", 2},                          // Am
    {"B-2", 8}, {"G#2", 4}, {"B-2", 4}};                          // E

Song compose() {
    Song s;
    const Chord main[4] = {kAm, kF, kC, kG};
    const Chord turn[4] = {kF, kG, kAm, kE};
    const Chord brk[4] = {kDm, kF, kC, kG};
    const char* beat = "K.H.S.H.K.KHS.HO";
    const char* beatB = "K.H.S.H.K.H.S.HH";
    const char* four = "K.H.K.H.K.H.K.HO";
    const char* hats = "..H...H...H...HH";
    const char* intro = "K.H...H.K.H...H.";

    for (int bar = 0; bar < 4; ++bar) {
        // 0: intro, bass, chords, kick and hats.
        bassBar(s, 0, bar, main[bar], false);
        arpBar(s, 0, bar, main[bar], kSquare, 4);
        drumBar(s, 0, bar, intro);
        // 1: the lead enters.
        bassBar(s, 1, bar, main[bar], true);
        arpBar(s, 1, bar, main[bar], kSquare, 4);
        drumBar(s, 1, bar, bar % 2 ? beatB : beat);
        // 2: second theme.
        bassBar(s, 2, bar, main[bar], true);
        arpBar(s, 2, bar, main[bar], kSquare, 2);
        drumBar(s, 2, bar, bar % 2 ? beatB : beat);
        // 3: turnaround.
        bassBar(s, 3, bar, turn[bar], true);
        arpBar(s, 3, bar, turn[bar], kSquare, 4);
        drumBar(s, 3, bar, bar == 3 ? "K.H.S.H.K.SSS.SS" : beat);
        // 4: breakdown, organ chords, hats only.
        bassBar(s, 4, bar, brk[bar], false);
        arpBar(s, 4, bar, brk[bar], kOrgan, 8);
        drumBar(s, 4, bar, bar == 3 ? "K.H...H.S.S.SSSS" : hats);
        // 5: build, soft lead, four on the floor.
        bassBar(s, 5, bar, main[bar], true);
        arpBar(s, 5, bar, main[bar], kOrgan, 4);
        drumBar(s, 5, bar, four);
        // 6: second theme, full.
        bassBar(s, 6, bar, main[bar], true);
        arpBar(s, 6, bar, main[bar], kSquare, 2);
        drumBar(s, 6, bar, bar % 2 ? beatB : beat);
        // 7: last turnaround with a fill that leads back to the start.
        bassBar(s, 7, bar, turn[bar], true);
        arpBar(s, 7, bar, turn[bar], kSquare, 4);
        drumBar(s, 7, bar, bar == 3 ? "K.S.S.TSTST.SSSS" : beat);
    }
    melody(s, 1, kMelodyA, kPulse);
    melody(s, 2, kMelodyB, kPulse);
    melody(s, 3, kMelodyC, kPulse);
    melody(s, 5, kMelodyA, kFlute);
    melody(s, 6, kMelodyB, kPulse);
    melody(s, 7, kMelodyC, kFlute);
    // A lead phrase that leads into silence fades over its last beat instead of being cut, and the
    // silent patterns start by muting the lead (its waveform loops and would hum on).
    for (int p : {3, 7})
        for (int r = 60; r < 64; ++r) s.fx(p, r, 1, 0xA, 0x03);
    s.fx(0, 0, 1, 0xC, 0);
    s.fx(4, 0, 1, 0xC, 0);

    // Speed 6, tempo 132, set where the song starts so the loop sets them again.
    s.fx(0, 0, 3, 0xF, 6);
    s.fx(0, 0, 0, 0xF, 132);
    return s;
}

// ---- Samples ---------------------------------------------------------------------------------------

struct SampleData {
    const char* name;
    std::vector<int8_t> data;
    int loopStart;  // bytes
    int loopLen;    // bytes; 0 = no loop
    int volume;
    int finetune;   // -8..7
};

// One cycle of `n` bytes from a harmonic recipe; starts at a zero crossing.
std::vector<double> cycle(int n, const std::vector<double>& harmonics) {
    std::vector<double> c(n, 0);
    double peak = 0;
    for (int i = 0; i < n; ++i) {
        for (size_t k = 0; k < harmonics.size(); ++k)
            c[i] += harmonics[k] * std::sin(2 * kPi * double(k + 1) * i / n);
        peak = std::max(peak, std::fabs(c[i]));
    }
    for (double& v : c) v /= peak;
    return c;
}

int8_t s8(double v) { return int8_t(std::lround(clampd(v * 96, -127, 127))); }

// A looped waveform: a short lead-in that fades up into the cycle (no click at note start), then
// the cycle itself.
SampleData looped(const char* name, int leadIn, const std::vector<double>& cyc, int volume) {
    SampleData s{name, {}, leadIn, int(cyc.size()), volume, 0};
    int n = int(cyc.size());
    for (int j = 0; j < leadIn; ++j) s.data.push_back(s8(cyc[(n - leadIn + j) % n] * (j + 1) / leadIn));
    for (double v : cyc) s.data.push_back(s8(v));
    return s;
}

std::vector<SampleData> samples() {
    std::vector<SampleData> out;
    // Bass: 44-byte cycle looped whole; square and saw mixed, top harmonics rolled off.
    std::vector<double> bassH;
    for (int k = 1; k <= 7; ++k) bassH.push_back((k % 2 ? 0.6 : 0.0) / k + 0.4 / k * (k > 4 ? 0.5 : 1.0));
    SampleData bass{"bass", {}, 0, 44, 36, 4};
    for (double v : cycle(44, bassH)) bass.data.push_back(s8(v));
    out.push_back(bass);
    // Hat: a looped cycle of high-passed noise.
    {
        Rng rng(0x4A7u);
        std::vector<double> c(32);
        double prev = 0;
        for (double& v : c) {
            double x = rng.bipolar();
            v = (x - prev) * 0.5;
            prev = x;
        }
        out.push_back(looped("hat", 2, c, 24));
    }
    // Lead: 25% pulse, band-limited.
    std::vector<double> pulseH;
    for (int k = 1; k <= 9; ++k) pulseH.push_back(std::sin(kPi * k * 0.25) / k * (k > 6 ? 0.6 : 1.0));
    out.push_back(looped("lead pulse", 4, cycle(32, pulseH), 28));
    // Chords: square, softened.
    out.push_back(looped("chord square", 6, cycle(32, {1, 0, 0.3, 0, 0.15, 0, 0.07, 0, 0.04}), 18));
    // Flute: sine with a touch of third harmonic.
    out.push_back(looped("flute", 8, cycle(32, {1, 0, 0.12}), 36));
    // Organ: drawbar-like 8' 4' 2'.
    out.push_back(looped("organ", 10, cycle(32, {1, 0.55, 0, 0.3, 0, 0.1}), 21));
    // Drum: a falling sine thump with noise, 544 bytes, unlooped. Played at C-1 it is the kick,
    // at C-2 the snare.
    {
        SampleData d{"drum", {}, 0, 0, 46, 0};
        Rng rng(0xD2u);
        double ph = 0, lp = 0;
        for (int i = 0; i < 544; ++i) {
            double t = i / 8287.0;  // seconds at C-2
            double f = 95 + 260 * std::exp(-t * 45);
            ph += f / 8287.0;
            double body = std::sin(2 * kPi * ph) * std::exp(-t * 22);
            double x = rng.bipolar();
            lp += 0.6 * (x - lp);
            double noise = lp * 0.55 * std::exp(-t * 30) + x * 0.25 * std::exp(-t * 120);
            double tail = i > 504 ? (543 - i) / 39.0 : 1.0;  // end at silence
            d.data.push_back(s8((body * 0.9 + noise) * tail));
        }
        out.push_back(d);
    }
    return out;
}

}  // namespace

bool makeModule(const std::string& path) {
    std::vector<uint8_t> b(1084, 0);
    const char* title = "quarnelith intro";
    std::memcpy(b.data(), title, std::strlen(title));
    std::vector<SampleData> smp = samples();
    for (int i = 0; i < 31; ++i) {
        uint8_t* h = b.data() + 20 + i * 30;
        if (i < int(smp.size())) {
            const SampleData& s = smp[i];
            std::memcpy(h, s.name, std::min<size_t>(22, std::strlen(s.name)));
            int words = int(s.data.size()) / 2;
            h[22] = uint8_t(words >> 8), h[23] = uint8_t(words);
            h[24] = uint8_t(s.finetune & 15);
            h[25] = uint8_t(s.volume);
            int ls = s.loopLen ? s.loopStart / 2 : 0, ll = s.loopLen ? s.loopLen / 2 : 1;
            h[26] = uint8_t(ls >> 8), h[27] = uint8_t(ls);
            h[28] = uint8_t(ll >> 8), h[29] = uint8_t(ll);
        } else {
            h[29] = 1;  // unused slot: the customary one-word "no loop"
        }
    }
    b[950] = 8;  // song length
    b[951] = 0;  // restart at the first order
    for (int i = 0; i < 8; ++i) b[952 + i] = uint8_t(i);
    std::memcpy(b.data() + 1080, "M.K.", 4);

    Song song = compose();
    for (int p = 0; p < 8; ++p)
        for (int row = 0; row < 64; ++row)
            for (int ch = 0; ch < 4; ++ch) {
                // Amiga panning puts channels 0 and 3 left, 1 and 2 right: bass and lead go left,
                // drums and chords right, so neither side carries both low voices.
                static const int kVoiceOnChannel[4] = {0, 3, 2, 1};
                const Cell& c = song.pat[p][row][kVoiceOnChannel[ch]];
                b.push_back(uint8_t((c.sample & 0xF0) | ((c.period >> 8) & 0x0F)));
                b.push_back(uint8_t(c.period & 0xFF));
                b.push_back(uint8_t(((c.sample & 0x0F) << 4) | (c.effect & 0x0F)));
                b.push_back(uint8_t(c.param));
            }
    for (const SampleData& s : smp)
        for (int8_t v : s.data) b.push_back(uint8_t(v));
    return WriteFile(path, b);
}

}  // namespace assetgen
