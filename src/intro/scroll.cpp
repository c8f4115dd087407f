#include "intro/scroll.h"

#include "frame/state.h"
#include "platform/platform.h"

namespace {

// Takes the next character of `scroll_text` every 13th frame while the row is not held.
void TakeCharacter(ProgramState& s) {
    s.scroll_count += 1;
    if (s.scroll_count <= 12) return;
    std::string ch;
    if (s.scroll_pos >= 1 && (size_t)s.scroll_pos <= s.scroll_text.size())
        ch = s.scroll_text.substr((size_t)s.scroll_pos - 1, 1);
    // A "#" shows as a space and holds the row still.
    if (ch == "#") {
        ch = " ";
        s.scroll_pause = 1;
    }
    // Characters missing from the map use their slot but leave a gap.
    const size_t found = ch.empty() ? std::string::npos : s.scroll_chars.find(ch);
    if (found != std::string::npos) scroll::add((int32_t)found);
    s.scroll_pos += 1;
    if ((size_t)s.scroll_pos > s.scroll_text.size()) {
        s.scroll_pos = 1;
        s.intro_running = 0;
    }
    s.scroll_count = 0;
}

}  // namespace

void scroll::add(int32_t id) {
    ProgramState& s = state();
    if (!s.scroll_list) s.scroll_list = std::make_unique<InstanceList<scroll>>();
    auto letter = std::make_unique<scroll>();
    letter->x = 850;
    letter->y = 250;
    letter->id = id;
    letter->scale = 1.0f;
    s.scroll_list->add(std::move(letter));
}

void scroll::UpdateAll() {
    ProgramState& s = state();
    if (s.scroll_pause == 0) TakeCharacter(s);
    if (!s.scroll_list) return;
    s.scroll_list->walk([](scroll& letter) { letter.Update(); });
}

void scroll::Update() {
    ProgramState& s = state();
    if (scale > 1.5f || scale < 1.0f) scale_spd = -scale_spd;
    scale += scale_spd;
    dy = (float)(Sin(angle) * 1.5);
    if (s.scroll_pause == 1) {
        // The hold counts letter updates, so it is shorter the more letters are alive.
        s.scroll_pause_count += 1;
        if (s.scroll_pause_count > 8000) {
            s.scroll_pause_count = 0;
            s.scroll_pause = 0;
        }
    } else {
        x = x - (s.scroll_speed + dx);
    }
    angle += 1;
    if (angle > 360) angle = 0;
    y += dy;
    if (x < -50) s.scroll_list->remove(this);
    draw();   // also in the update that removed it
}

void scroll::draw() {
    const ProgramState& s = state();
    if (!s.chars_img) return;
    SetScale(scale, scale);
    DrawImage(*s.chars_img, x, y, id);
    SetScale(1, 1);
}
