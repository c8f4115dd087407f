#include "frame/state.h"

std::unique_ptr<ProgramState> g_state = std::make_unique<ProgramState>();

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
