// The twelve embedded files through the real store and loaders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>

#include "assets/embedded.h"
#include "assets/store.h"
#include "tests/core/fixtures.h"
#include "platform/image.h"
#include "platform/core/audio/module_renderer.h"
#include "platform/sound.h"

namespace {

// The store is shared by the whole test program, so it is emptied on both sides of each test; one
// that replaces the embedded files leaves nothing behind for the next.
class EmbeddedTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearStore();
        RegisterEmbeddedFiles();
    }
    void TearDown() override { ClearStore(); }
};

struct Box { int x0, x1, y0, y1; bool operator==(const Box&) const = default; };
std::ostream& operator<<(std::ostream& o, const Box& b) {
    return o << "x " << b.x0 << ".." << b.x1 << " y " << b.y0 << ".." << b.y1;
}

// Starts inside out, with the minimums at the picture's size and the maximums at -1, so the first
// opaque pixel sets all four bounds, which are inclusive. A frame with none keeps x1 at -1, which
// the tests read as empty: a blank 16 by 16 cell gives x 16..-1, y 16..-1.
Box OpaqueBox(const Image& img, int frame) {
    Box b{img.width, -1, img.height, -1};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.Opaque(frame, x, y))
                b = {std::min(b.x0, x), std::max(b.x1, x), std::min(b.y0, y), std::max(b.y1, y)};
    return b;
}

// The table is in the order of kEmbeddedFiles, as entry i is compared with file i; a new or moved
// file must change both. A length of 0 means that the length is not checked.
TEST_F(EmbeddedTest, TwelveFilesRegisteredInPlaceUnderTheirNames) {
    // Compressed files may have any length; the WAV and module lengths follow from their contents.
    const std::pair<const char*, int> files[] = {
        {"data\\gfx\\asteroids.png", 0}, {"data\\gfx\\player.png", 0},         {"data\\gfx\\bullet.png", 0},
        {"data\\gfx\\ufo.png", 0},       {"data\\gfx\\UfoBullet.png", 0},      {"data\\snd\\playerfire.ogg", 0},
        {"data\\snd\\explode.ogg", 0},   {"data\\snd\\ufo.wav", 34072},        {"data\\snd\\playerdead.wav", 54336},
        {"data\\gfx\\quarnelith.png", 0}, {"data\\gfx\\chars.png", 0},         {"data\\snd\\wuxaintro.mod", 10054},
    };
    ASSERT_EQ(kEmbeddedFileCount, 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_STREQ(kEmbeddedFiles[i].name, files[i].first);
        auto s = OpenFile(files[i].first);
        ASSERT_TRUE(s) << files[i].first;
        if (files[i].second) {
            EXPECT_EQ(s->Size(), files[i].second) << files[i].first;
        }
        EXPECT_EQ(s->Data(), kEmbeddedFiles[i].data);   // not copied
        std::string rel = std::string(files[i].first).substr(5);
        for (char& c : rel) c = c == '\\' ? '/' : c;
        Bytes disk = ReadAsset(rel);
        EXPECT_TRUE(disk.size() == (size_t)s->Size() && !std::memcmp(disk.data(), s->Data(), disk.size())) << rel;
        EXPECT_FALSE(AddFile(files[i].first, nullptr, 0));
        EXPECT_EQ(OpenFile(files[i].first)->Data(), kEmbeddedFiles[i].data);
    }
    EXPECT_FALSE(OpenFile("data\\gfx\\Player.png"));
    EXPECT_FALSE(OpenFile("data/gfx/player.png"));
}

TEST_F(EmbeddedTest, PicturesHaveTheirSizesFramesAndOpaqueAreas) {
    // A cell_w of 0 loads the file as one picture instead of a sheet of cells, a height of -1 is
    // not checked, and boxes holds one entry for each frame from 0 on; an empty list checks none.
    struct Case { const char* name; int cell_w, cell_h, count, width, height; std::vector<Box> boxes; };
    const Case cases[] = {
        {"data\\gfx\\asteroids.png", 64, 64, 3, 64, 64, {{5, 57, 2, 60}, {18, 44, 17, 46}, {25, 37, 25, 39}}},
        {"data\\gfx\\player.png", 0, 0, 1, 32, 32, {{0, 31, 6, 25}}},
        {"data\\gfx\\bullet.png", 0, 0, 1, 38, 32, {{33, 37, 13, 17}}},
        {"data\\gfx\\ufo.png", 0, 0, 1, 32, 32, {{1, 29, 5, 27}}},
        {"data\\gfx\\UfoBullet.png", 0, 0, 1, 32, 32, {{14, 18, 13, 17}}},
        {"data\\gfx\\quarnelith.png", 0, 0, 1, 320, -1, {{49, 266, 4, 64}}},
        {"data\\gfx\\chars.png", 16, 16, 40, 16, 16, {}},
    };
    for (const Case& c : cases) {
        ImageRef img = c.cell_w ? LoadAnimImage(c.name, c.cell_w, c.cell_h, 0, c.count) : LoadImage(c.name);
        ASSERT_TRUE(img) << c.name;
        EXPECT_EQ(img->frames, c.count) << c.name;
        EXPECT_EQ(ImageWidth(*img), c.width) << c.name;
        if (c.height > 0) {
            EXPECT_EQ(ImageHeight(*img), c.height) << c.name;
        }
        EXPECT_EQ(img->handle_x, 0.0f);
        EXPECT_TRUE(img->filtered);
        for (size_t f = 0; f < c.boxes.size(); ++f) EXPECT_EQ(OpaqueBox(*img, (int)f), c.boxes[f]) << c.name << " " << f;
        if (c.cell_w) {
            // The count is all the sheet holds, so asking for one more, or for the same number
            // from cell 1 on, runs past its last cell. The load must then fail as a whole rather
            // than give fewer frames.
            EXPECT_FALSE(LoadAnimImage(c.name, c.cell_w, c.cell_h, 0, c.count + 1)) << c.name;
            EXPECT_FALSE(LoadAnimImage(c.name, c.cell_w, c.cell_h, 1, c.count)) << c.name;
        }
    }
    // The glyphs stay inside x 0..14, y 0..14 of their cells; the space is empty.
    ImageRef chars = LoadAnimImage("data\\gfx\\chars.png", 16, 16, 0, 40);
    // Each of cells 0 to 38 must hold an opaque pixel, which x1 >= 0 shows. The lower bounds need
    // no test, as OpaqueBox never goes below 0.
    for (int k = 0; k < 39; ++k) {
        Box b = OpaqueBox(*chars, k);
        EXPECT_TRUE(b.x1 >= 0 && b.x1 <= 14 && b.y1 <= 14) << "cell " << k << " " << b;
    }
    EXPECT_EQ(OpaqueBox(*chars, 31), (Box{0, 13, 1, 14}));
    EXPECT_EQ(OpaqueBox(*chars, 39).x1, -1);
}

TEST_F(EmbeddedTest, MaskingOnlyTouchesPicturesWithoutAlpha) {
    // chars.png: black pixels next to glyphs become transparent in the glyphs' blue.
    Bytes raw = ReadAsset("gfx/chars.png");
    ImageRef decoded = DecodePng(raw.data(), raw.size());
    ImageRef chars = LoadImage("data\\gfx\\chars.png");
    ASSERT_TRUE(decoded && chars);
    int black_checked = 0, blue_checked = 0;
    for (int y = 0; y < chars->height; ++y)
        for (int x = 0; x < chars->width; ++x) {
            const uint8_t* d = decoded->Pixel(0, x, y);
            const uint8_t* p = chars->Pixel(0, x, y);
            bool black = d[0] == 0 && d[1] == 0 && d[2] == 0;
            if (!black) {
                // Every pixel that is not black must be this one blue. The neighbour search below
                // relies on it, as it takes any non-zero red value for a glyph pixel.
                ASSERT_EQ(std::vector<int>(d, d + 3), (std::vector<int>{80, 112, 160}));
                EXPECT_EQ(p[3], 255);
                blue_checked++;
                continue;
            }
            bool near_blue = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < chars->width && ny < chars->height && decoded->Pixel(0, nx, ny)[0])
                        near_blue = true;
                }
            std::vector<int> want = near_blue ? std::vector<int>{80, 112, 160, 0} : std::vector<int>{0, 0, 0, 0};
            ASSERT_EQ(std::vector<int>(p, p + 4), want) << x << "," << y;
            black_checked += near_blue;
        }
    EXPECT_GT(black_checked, 100);
    EXPECT_GT(blue_checked, 100);

    // player.png: pure black is transparent through its own tRNS chunk and stays black; (0, 0, 1)
    // is opaque.
    ImageRef player = LoadImage("data\\gfx\\player.png");
    ASSERT_TRUE(player);
    int pure = 0, near_black = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint8_t* p = player->Pixel(0, x, y);
            bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
            EXPECT_EQ(p[3], black ? 0 : 255) << x << "," << y;
            pure += black;
            if (p[0] == 0 && p[1] == 0 && p[2] == 1) near_black++;
        }
    EXPECT_GT(pure, 0);
    EXPECT_GT(near_black, 0);
}

// Finds the pixels a placed picture covers by moving a single opaque pixel over every point within
// r of it and asking ImagesOverlap each time. The hits are offsets from p's own point, so handle
// and rotation show up in them. An r of 40 tries 81 by 81 points; a sprite reaching further would
// be cut off unnoticed.
std::set<std::pair<int, int>> ProbeHits(const Placed& p, int r = 40) {
    static const Image probe = [] {
        Image i;
        i.width = i.height = i.frames = 1;
        i.rgba = {255, 255, 255, 255};
        return i;
    }();
    std::set<std::pair<int, int>> hits;
    for (int y = p.y - r; y <= p.y + r; ++y)
        for (int x = p.x - r; x <= p.x + r; ++x)
            if (ImagesOverlap(p, Placed{&probe, x, y})) hits.insert({x - p.x, y - p.y});
    return hits;
}

TEST_F(EmbeddedTest, HandlesPlaceTheSprites) {
    ImageRef player_img = LoadImage("data\\gfx\\player.png"), lives_img = LoadImage("data\\gfx\\player.png");
    ImageRef bullet = LoadImage("data\\gfx\\bullet.png");
    ASSERT_TRUE(player_img && lives_img && bullet);
    MidHandle(*player_img);
    MidHandle(*bullet);
    EXPECT_EQ(player_img->handle_x, 16.0f);
    EXPECT_EQ(player_img->handle_y, 16.0f);
    EXPECT_EQ(bullet->handle_x, 19.0f);
    EXPECT_EQ(lives_img->handle_x, 0.0f);
    EXPECT_EQ(player_img->rgba, lives_img->rgba);
    // lives_img lands 16 pixels further right and down than player_img drawn at the same point.
    std::set<std::pair<int, int>> shifted;
    for (auto [x, y] : ProbeHits(Placed{player_img.get(), 100, 100})) shifted.insert({x + 16, y + 16});
    EXPECT_EQ(ProbeHits(Placed{lives_img.get(), 100, 100}), shifted);

    auto box = [](int x0, int x1, int y0, int y1) {
        std::set<std::pair<int, int>> b;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) b.insert({x, y});
        return b;
    };
    // The opaque area, x 33..37 and y 13..17, less the handle (19, 16) gives x 14..18 and y -3..1.
    EXPECT_EQ(ProbeHits(Placed{bullet.get(), 100, 100}), box(14, 18, -3, 1));      // around (+16, -1)
    // A quarter turn takes (x, y) to (-y, x). The pixels y -3..1 span -3 to 2 by their edges,
    // which becomes -2 to 3, so they land on x -2..2 and not on -1..3; y takes the old x, 14..18.
    EXPECT_EQ(ProbeHits(Placed{bullet.get(), 100, 100, 0, 90}), box(-2, 2, 14, 18));
}

TEST_F(EmbeddedTest, SoundsDecodeToTheirFormatsAndLengths) {
    // The frames of the two mono WAVs agree with their file lengths in the first test: (34072 -
    // 44) / 2 = 17014 and (54336 - 44) / 2 = 27146, with a 44-byte header and two bytes a sample.
    struct Case { const char* name; bool loop; int channels, rate; size_t frames; };
    const Case cases[] = {
        {"data\\snd\\playerfire.ogg", false, 2, 22050, 23416},
        {"data\\snd\\explode.ogg", false, 2, 22050, 28546},
        {"data\\snd\\ufo.wav", true, 1, 44100, 17014},
        {"data\\snd\\playerdead.wav", false, 1, 44100, 27146},
    };
    for (const Case& c : cases) {
        SoundRef s = LoadSound(c.name, c.loop);
        ASSERT_TRUE(s) << c.name;
        EXPECT_EQ(s->channels, c.channels) << c.name;
        EXPECT_EQ(s->rate, c.rate) << c.name;
        EXPECT_EQ(s->Frames(), c.frames) << c.name;
        EXPECT_EQ(s->loop, c.loop) << c.name;
        int peak = 0;
        for (int16_t v : s->samples) peak = std::max(peak, std::abs((int)v));
        EXPECT_GT(peak, 3000) << c.name;
    }
}

// The two Vorbis effects decode to the same levels on every CPU and host. Their decoder's float
// arithmetic (regrouped sums, fused multiply-adds) and its rounding of samples lying exactly half-way
// between two levels would each move single samples one level; the spot samples are such ones.
TEST_F(EmbeddedTest, EffectsDecodeToTheSameSamplesEverywhere) {
    struct Case { const char* name; uint64_t digest; std::vector<std::pair<size_t, int16_t>> spots; };
    const Case cases[] = {
        {"data\\snd\\playerfire.ogg", 0x3b1de9c8b3626ec9, {{801, -20310}, {1339, 3604}}},
        {"data\\snd\\explode.ogg", 0xc8dd0e675c61c3d1, {{1079, 10414}, {2124, 17794}, {2882, -4924}}},   // 2124: 17794.5 exactly
    };
    for (const Case& c : cases) {
        SoundRef s = LoadSound(c.name, false);
        ASSERT_TRUE(s) << c.name;
        for (auto [at, level] : c.spots) {
            ASSERT_LT(at, s->samples.size()) << c.name;
            EXPECT_EQ(s->samples[at], level) << c.name << " sample " << at;
        }
        uint64_t h = 14695981039346656037ull;   // FNV-1a over the levels, low byte first
        // The cast to unsigned keeps the shift from carrying the sign down: -2 becomes 0xFFFE and
        // is hashed as 254, then 255. Taking the bytes by arithmetic makes the digest independent
        // of the host's byte order.
        for (int16_t v : s->samples)
            for (int b : {(uint16_t)v & 255, (uint16_t)v >> 8}) h = (h ^ (uint64_t)b) * 1099511628211ull;
        EXPECT_EQ(h, c.digest) << c.name << std::hex << ": digest " << h;
    }
}

TEST_F(EmbeddedTest, ModuleHasItsLayoutAndPlaysOnPastItsEnd) {
    Bytes mod = ReadAsset("snd/wuxaintro.mod");
    ASSERT_EQ(mod.size(), 10054u);
    // The offsets follow from a 20-byte title and 31 sample headers of 30 bytes: 20 + 930 = 950
    // for the song length, with the order list from 952 and the tag after its 128 entries, at
    // 1080.
    EXPECT_EQ(std::string(mod.begin() + 1080, mod.begin() + 1084), "M.K.");
    EXPECT_EQ(mod[950], 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(mod[952 + i], i);
    MusicRef music = LoadMusic("data\\snd\\wuxaintro.mod");
    ASSERT_TRUE(music);
    // Three minutes at a low rate: well past the end of the song, which is under a minute and a
    // half at any tempo the file sets. Each second must be audible.
    const int rate = 8000;
    ModuleRenderer r(music, rate);
    std::vector<int16_t> buf(rate * 2);
    // One renderer runs through all 180 seconds and keeps its place between calls. Each call must
    // fill its whole second, and a song that fell silent at its end would fail at the first quiet
    // second.
    for (int sec = 0; sec < 180; ++sec) {
        ASSERT_EQ(r.Render(buf.data(), rate), (size_t)rate);
        int peak = 0;
        for (int16_t v : buf) peak = std::max(peak, std::abs((int)v));
        ASSERT_GT(peak, 500) << "second " << sec;
    }
}

// Damaged copies of every file give nothing from every loader, and nothing leaks (ASan build).
TEST_F(EmbeddedTest, DamagedCopiesLoadAsNothing) {
    auto load_any = [](const std::string& name) {
        return LoadImage(name) != nullptr || LoadAnimImage(name, 16, 16, 0, 1) != nullptr ||
               LoadSound(name, false) != nullptr || LoadMusic(name) != nullptr;
    };
    for (int i = 0; i < kEmbeddedFileCount; ++i) {
        const std::string name = kEmbeddedFiles[i].name;
        const Bytes good(kEmbeddedFiles[i].data, kEmbeddedFiles[i].data + kEmbeddedFiles[i].size);
        const std::string ext = name.substr(name.size() - 3);
        std::vector<Bytes> bad;
        bad.push_back({});
        // With the empty copy these are copies 0 to 5 in the failure message, and the flipped ones
        // follow from 6. Each file must have at least 100 bytes, or the range would run past its
        // end.
        for (size_t n : {size_t(1), size_t(8), size_t(100), good.size() / 2, good.size() - 1})
            bad.emplace_back(good.begin(), good.begin() + n);
        // Flip bits the format can notice: anywhere in CRC-guarded PNG and Ogg files; header
        // fields in WAV and module files, whose sample bytes carry no check.
        std::vector<std::pair<size_t, uint8_t>> flips;   // byte, bits
        // Takes byte 0 and then steps of a ninth of the size: 1000 bytes give a step of 111 and
        // ten flips, at 0 to 999. Below 9 bytes the step would be 0 and the loop would not end.
        if (ext == "png" || ext == "ogg") {
            for (size_t at = 0; at < good.size(); at += good.size() / 9) flips.push_back({at, 0x01});
        } else if (ext == "wav") {
            // Tags, format fields and the data length (one more byte than the file holds).
            for (size_t at : {0, 8, 12, 20, 22, 34, 36, 40}) flips.push_back({at, 0x01});
        } else {
            // Song length 8 -> 0, first order 0 -> 64, the tag, and a used sample 32 KB longer.
            flips = {{950, 0x08}, {952, 0x40}, {1080, 0x01}, {1083, 0x01}};
            // Finds the first sample whose length, a big-endian count of two-byte words, is not
            // zero. Bit 0x40 of the high byte is worth 0x4000 words, 32768 bytes; no sample in a
            // 10054-byte file is that long, so the flip sets the bit.
            for (int s = 0; s < 31; ++s)
                if (good[20 + 30 * s + 22] | good[20 + 30 * s + 23]) { flips.push_back({20 + 30 * s + 22, 0x40}); break; }
        }
        for (auto [at, bits] : flips) {
            Bytes b = good;
            b[at] ^= bits;
            bad.push_back(b);
        }
        for (size_t k = 0; k < bad.size(); ++k) {
            // The name has to be free again, as AddFile refuses a second entry. The store refers
            // to the bytes without copying them, so bad must stay alive while the loaders run.
            ClearStore();
            ASSERT_TRUE(AddFile(name, bad[k].data(), (int32_t)bad[k].size()));
            EXPECT_FALSE(load_any(name)) << name << " damaged copy " << k << " of " << bad[k].size() << " bytes";
        }
    }
    // Intact files load only through the loader of their kind.
    ClearStore();
    RegisterEmbeddedFiles();
    for (int i = 0; i < kEmbeddedFileCount; ++i) {
        const std::string name = kEmbeddedFiles[i].name, ext = name.substr(name.size() - 3);
        // The intact files also show that the refusals above come from the damage, not from
        // loaders that take nothing.
        EXPECT_EQ(LoadImage(name) != nullptr, ext == "png") << name;
        EXPECT_EQ(LoadSound(name, false) != nullptr, ext == "ogg" || ext == "wav") << name;
        EXPECT_EQ(LoadMusic(name) != nullptr, ext == "mod") << name;
    }
}

}  // namespace
