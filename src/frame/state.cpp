/*
 * Holds the single ProgramState behind state(), replaces it on reset, frees removed instances and
 * condenses a run into one line. StateLine passes the six entity lists through Count, which
 * returns each list's length and feeds its members into one running Digest. The hash depends on
 * sequence, so reordering the lists or the Add calls changes the line printed for the same game
 * state.
 */
#include "frame/state.h"

#include <cstdio>

std::unique_ptr<ProgramState> g_state = std::make_unique<ProgramState>();

// Destroys the old state, so a reference taken from state() before the call must not be used after
// it.
void ResetState() { g_state = std::make_unique<ProgramState>(); }

void ReleaseRemovedInstances() {
    ProgramState& s = state();
    if (s.rasters_list) s.rasters_list->ReleaseRemoved();
    if (s.shimmel_list) s.shimmel_list->ReleaseRemoved();
    if (s.scroll_list) s.scroll_list->ReleaseRemoved();
    s.asteroid_list.ReleaseRemoved();
    s.player_list.ReleaseRemoved();
    s.bullet_list.ReleaseRemoved();
    s.particles_list.ReleaseRemoved();
    s.ufo_list.ReleaseRemoved();
    s.ufobullet_list.ReleaseRemoved();
}

namespace {
// FNV-1a over the bytes of each value, so that a position one float step away shows.
struct Digest {
    uint64_t h = 1469598103934665603ull;
    template <class T>
    void Add(const T& v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        for (size_t i = 0; i < sizeof v; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
};
template <class T, class F>
int Count(InstanceList<T>& list, Digest& d, F add) {
    int n = 0;
    list.walk([&](T& t) { ++n; add(d, t); });
    // Closes each list with its length, so a value that moves from the end of one list to the next
    // alters what is hashed.
    d.Add(n);
    return n;
}
}  // namespace

std::string StateLine() {
    ProgramState& s = state();
    Digest d;
    const int asteroids = Count(s.asteroid_list, d, [](Digest& d, Asteroid& a) { d.Add(a.x); d.Add(a.y); d.Add(a.rotate); });
    const int players = Count(s.player_list, d, [](Digest& d, Player& p) { d.Add(p.x); d.Add(p.y); d.Add(p.rotation); });
    const int bullets = Count(s.bullet_list, d, [](Digest& d, Bullet& b) { d.Add(b.x); d.Add(b.y); });
    const int ufos = Count(s.ufo_list, d, [](Digest& d, Ufo& u) { d.Add(u.x); d.Add(u.y); });
    const int ufobullets = Count(s.ufobullet_list, d, [](Digest& d, UfoBullet& b) { d.Add(b.x); d.Add(b.y); });
    // Particles enter by number alone: their positions do not affect the digest.
    const int particles = Count(s.particles_list, d, [](Digest&, Particles&) {});
    char line[320];
    std::snprintf(line, sizeof line,
                  "intro_frames %d game_frames %d score %d level %d lives %d highscore %d asteroids %d players %d "
                  "bullets %d ufos %d ufobullets %d particles %d digest %016llx",
                  s.intro_frame, s.game_frame, s.score, s.level, s.lives, s.highscore, asteroids, players, bullets,
                  ufos, ufobullets, particles, (unsigned long long)d.h);
    return line;
}
