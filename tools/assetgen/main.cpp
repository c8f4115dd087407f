// assetgen <outdir>: draws, synthesises and composes the twelve embedded files into
// <outdir>/gfx and <outdir>/snd. assetgen --icons <outdir>: the program's icon at each size it is
// installed at, <outdir>/zingorbals-<size>.png. Same bytes on every run.
#include "common.h"

#include <cstdio>
#include <filesystem>

// Runs in one of two modes chosen by the arguments. Either mode carries on after a failed file, so
// a single run reports each one that could not be written.
int main(int argc, char** argv) {
    using namespace assetgen;
    // The count is tested first, so argv[1] and argv[2] exist when read; other three-argument
    // calls reach the usage message.
    if (argc == 3 && std::string(argv[1]) == "--icons") {
        std::error_code ec;
        // The error_code overload does not throw; ec goes unread, and the result rests on what
        // makeIcon returns.
        std::filesystem::create_directories(argv[2], ec);
        int failures = 0;
        for (int size : {32, 48, 64, 128, 256}) {
            const std::string path = std::string(argv[2]) + "/zingorbals-" + std::to_string(size) + ".png";
            if (!makeIcon(path, size)) {
                std::fprintf(stderr, "assetgen: could not write %s\n", path.c_str());
                ++failures;
            }
        }
        return failures ? 1 : 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <outdir>\n       %s --icons <outdir>\n", argv[0], argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out / "gfx", ec);
    std::filesystem::create_directories(out / "snd", ec);

    struct Job {
        const char* name;
        // Takes the full output path and returns false on failure.
        bool (*make)(const std::string&);
    };
    // A name with a new folder prefix needs its own create_directories call above.
    const Job jobs[] = {
        {"gfx/asteroids.png", makeAsteroids},   {"gfx/player.png", makePlayer},
        {"gfx/bullet.png", makeBullet},         {"gfx/ufo.png", makeUfo},
        {"gfx/UfoBullet.png", makeUfoBullet},   {"snd/playerfire.ogg", makePlayerFire},
        {"snd/explode.ogg", makeExplode},       {"snd/ufo.wav", makeUfoHum},
        {"snd/playerdead.wav", makePlayerDead}, {"gfx/quarnelith.png", makeLogo},
        {"gfx/chars.png", makeFont},            {"snd/wuxaintro.mod", makeModule},
    };
    int failures = 0;
    for (const Job& j : jobs) {
        const std::string path = (out / j.name).string();
        if (!j.make(path)) {
            std::fprintf(stderr, "assetgen: could not write %s\n", path.c_str());
            ++failures;
        }
    }
    // Collapsing the count to 1 keeps failed writes distinct from status 2, bad usage.
    return failures ? 1 : 0;
}
