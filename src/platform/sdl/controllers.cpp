// Game controllers through SDL's game-controller API (its mapping database names the buttons):
// each open controller is one more source of the keys the rules know. Left and right on the
// d-pad or the left stick turn, up on the d-pad or the right trigger thrusts, the south face
// button fires, Start is Enter and Back is Escape.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/core/input/input_state.h"
#include "platform/core/session/session.h"
#include "platform/sdl/events.h"
#include "platform/input.h"

namespace {

// A stick or trigger counts as pressed past half way and as released under three eighths, so
// one resting near the threshold does not chatter.
constexpr int kPressAt = 16384, kReleaseAt = 12288;

enum Control { kDpadLeft, kDpadRight, kDpadUp, kStickLeft, kStickRight, kTrigger, kSouth, kStart, kBack, kControls };
constexpr std::array<int, kControls> kKeyOf = {kKeyLeft, kKeyRight, kKeyUp, kKeyLeft, kKeyRight,
                                               kKeyUp, kKeySpace, kKeyEnter, kKeyEscape};

struct Pad {
    SDL_JoystickID id = -1;
    SDL_GameController* controller = nullptr;
    int source = 0;
    std::array<bool, kControls> held{};
};
std::vector<Pad> pads;

Pad* Find(SDL_JoystickID id) {
    for (Pad& p : pads)
        if (p.id == id) return &p;
    return nullptr;
}

bool Holds(const Pad& p, int key) {
    for (int c = 0; c < kControls; ++c)
        if (p.held[c] && kKeyOf[c] == key) return true;
    return false;
}

// The pad's key goes down with the first of its controls for it and up with the last.
void Set(Pad& p, Control c, bool on) {
    if (p.held[c] == on) return;
    const bool before = Holds(p, kKeyOf[c]);
    p.held[c] = on;
    const bool after = Holds(p, kKeyOf[c]);
    if (after != before) SourceKey(kKeyOf[c], p.source, after);
}

// Past the press point: on; under the release point: off; between them: as it was.
void SetAxis(Pad& p, Control c, int value) {
    if (value >= kPressAt) Set(p, c, true);
    if (value < kReleaseAt) Set(p, c, false);
}

void Add(int device_index) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    if (id < 0 || Find(id)) return;
    int source = 1;
    while (std::any_of(pads.begin(), pads.end(), [&](const Pad& p) { return p.source == source; })) ++source;
    if (source >= InputState::kSources) return;
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (!controller) return;
    pads.push_back(Pad{id, controller, source, {}});
    // What is held as it is plugged in counts at once, not from its next change.
    Pad& p = pads.back();
    const auto button = [&](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(controller, b) != 0; };
    const int x = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    Set(p, kDpadLeft, button(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    Set(p, kDpadRight, button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    Set(p, kDpadUp, button(SDL_CONTROLLER_BUTTON_DPAD_UP));
    Set(p, kSouth, button(SDL_CONTROLLER_BUTTON_A));
    Set(p, kStart, button(SDL_CONTROLLER_BUTTON_START));
    Set(p, kBack, button(SDL_CONTROLLER_BUTTON_BACK));
    SetAxis(p, kStickLeft, -x);
    SetAxis(p, kStickRight, x);
    SetAxis(p, kTrigger, SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
}

void Remove(SDL_JoystickID id) {
    Pad* p = Find(id);
    if (!p) return;
    for (int c = 0; c < kControls; ++c) Set(*p, Control(c), false);
    SDL_GameControllerClose(p->controller);
    pads.erase(pads.begin() + (p - pads.data()));
}

}  // namespace

bool HandleControllerEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: Add(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: Remove(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad* p = Find(e.cbutton.which);
            if (!p) return true;
            const bool on = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: Set(*p, kDpadLeft, on); break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: Set(*p, kDpadRight, on); break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP: Set(*p, kDpadUp, on); break;
                case SDL_CONTROLLER_BUTTON_A: Set(*p, kSouth, on); break;
                case SDL_CONTROLLER_BUTTON_START: Set(*p, kStart, on); break;
                case SDL_CONTROLLER_BUTTON_BACK: Set(*p, kBack, on); break;
                default: break;
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad* p = Find(e.caxis.which);
            if (!p) return true;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                SetAxis(*p, kStickLeft, -e.caxis.value);
                SetAxis(*p, kStickRight, e.caxis.value);
            }
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) SetAxis(*p, kTrigger, e.caxis.value);
            return true;
        }
        default:
            return false;
    }
}
