/*
 * Runs the program in order: start-up, intro frames until one returns false, a hand-over from
 * music to sound effects, then game frames until Escape or a close request. The stages share
 * state(), so later ones depend on what earlier ones stored there. Both frame functions clear,
 * update and draw in one pass, present, free removed instances and only then poll the exit inputs.
 * In a game frame, lives picks the branch: 0 shows the title screen, anything else plays.
 */
#include "frame/program.h"

#include <cstdio>

#include "assets/store.h"
#include "frame/cube.h"
#include "frame/dot_grid.h"
#include "frame/level.h"
#include "frame/scroll_text.h"
#include "frame/state.h"
#include "frame/texts.h"
#include "platform/platform.h"

namespace {

constexpr const char* kTitle = "Quarnelith Intro";
constexpr const char* kQuestion = "Would You Like To Run In Fullscreen Mode?";

void TitleScreenSteps(ProgramState& s) {
    // A saucer alive when the last life went keeps its looping sound until silenced here.
    s.ufo_list.walk([](Ufo& ufo) { StopChannel(ufo.chan); });
    Asteroid::UpdateAll();
    DrawTitleScreen();
    if (!KeyDown(kKeyEnter)) return;

    // A new game; nothing is updated in this frame, play starts with the next.
    FlushKeys();
    s.score = 0;
    s.level = 1;
    s.lives = 3;
    // Rocks left from the title screen must go first, or they would add to the 2 * 1 + 2 = 4 that
    // StartLevel makes. Clearing only unlinks instances; ReleaseRemovedInstances frees them at the
    // end of this frame.
    s.asteroid_list.clear();
    s.ufobullet_list.clear();
    s.ufo_list.clear();
    s.bullet_list.clear();
    s.particles_list.clear();
    s.player_list.clear();
    Player::add((float)(DisplayWidth() / 2), (float)(DisplayHeight() / 2));
    StartLevel(s.level);
    // Set now but first seen when lives is back at 0; before the first game this line is empty.
    s.status_text = "G A M E  O V E R";
}

bool StartUpSteps(const Answer* given, int* exit_status) {
    if (exit_status) *exit_status = 0;
    RegisterEmbeddedFiles();
    StartPlatform();
    ProgramState& s = state();   // the six game lists exist, empty, with the state
    s.lives_img = LoadImage("data\\gfx\\player.png");
    SeedRnd(Millisecs());
    SelectMusicDriver();
    SetUpCube();
    s.scroll_text = BuildScrollText();
    s.logo_img = LoadImage("data\\gfx\\quarnelith.png");
    s.chars_img = LoadAnimImage("data\\gfx\\chars.png", 16, 16, 0, 40);
    s.intro_module = LoadMusic("data\\snd\\wuxaintro.mod");
    s.intro_music = CueMusic(s.intro_module);
    SetWindowTitle(kTitle);

    const Answer answer = given ? *given : AskYesNoCancel(kQuestion, kTitle);
    if (answer == Answer::Cancel) return false;
    const bool fullscreen = answer == Answer::Yes;
    if (!OpenDisplay(fullscreen)) {
        std::fprintf(stderr, "zingorbals: cannot open the 800 x 600 display (%s)\n",
                     fullscreen ? "full screen" : "window");
        if (exit_status) *exit_status = 1;
        return false;
    }
    ResumeMusic(s.intro_music);
    HidePointer();

    rasters::add(100.0f);
    rasters::add(500.0f);
    for (int i = 0; i < 101; ++i) shimmel::add();
    return true;
}

}  // namespace

// Bullets run before particles and asteroids, so the burst and the rocks that a hit creates
// already move in the same frame.
void PlaySteps() {
    DrawStatus();
    GameEngine::UpdateAll();
    Player::UpdateAll();
    Bullet::UpdateAll();
    UfoBullet::UpdateAll();
    Particles::UpdateAll();
    Asteroid::UpdateAll();
    Ufo::UpdateAll();
}

bool StartUp(int* exit_status) { return StartUpSteps(nullptr, exit_status); }
bool StartUpAnswered(Answer answer, int* exit_status) { return StartUpSteps(&answer, exit_status); }

bool IntroFrame() {
    ProgramState& s = state();
    s.intro_frame += 1;
    Cls();
    shimmel::UpdateAll();
    SetViewport(0, 100, 800, 400);
    DrawDotGrid(4 * s.intro_frame);
    SetColor(255, 255, 255);
    DrawCube();
    // The full viewport must be back before the logo, which is placed at y 10, above the band that
    // starts at 100.
    SetViewport(0, 0, 800, 600);
    if (s.logo_img) {
        const Image& logo = *s.logo_img;
        // The centred logo swings 40 pixels either way at 5 degrees a frame, a full cycle in 72
        // frames: frame 36 gives Cos(180) = -1, 40 pixels left of centre.
        const double x = (DisplayWidth() / 2 - ImageWidth(logo) / 2) + Cos(s.intro_frame * 5) * 40;
        DrawImage(logo, (float)x, 10);
    }
    rasters::UpdateAll();
    scroll::UpdateAll();
    Present();
    ReleaseRemovedInstances();

    // Stop at the first that holds: the inputs not asked about stay pending for the game loop.
    if (KeyHit(kKeyEscape)) return false;
    if (CloseRequested()) return false;
    if (MouseHit(1)) return false;
    return s.intro_running != 0;
}

void HandOver() {
    ProgramState& s = state();
    PauseMusic(s.intro_music);   // for good
    SelectSoundDriver();
    s.playerfire_snd = LoadSound("data\\snd\\playerfire.ogg", false);
    s.explode_snd = LoadSound("data\\snd\\explode.ogg", false);
    s.ufo_snd = LoadSound("data\\snd\\ufo.wav", true);
    s.playerdead_snd = LoadSound("data\\snd\\playerdead.wav", false);
    StartLevel(s.level);   // asteroids drifting behind the title screen
}

bool GameFrame() {
    ProgramState& s = state();
    Cls();
    // Done before the branch, so points from the previous play frame reach the high score even
    // when that frame lost the last life.
    if (s.score > s.highscore) s.highscore = s.score;
    DrawGameTitle();
    if (s.lives == 0)
        TitleScreenSteps(s);
    else
        PlaySteps();
    s.game_frame += 1;
    Present();
    ReleaseRemovedInstances();

    if (KeyHit(kKeyEscape)) return false;
    if (CloseRequested()) return false;
    return true;
}

int RunProgram() {
    int status = 0;
    if (!StartUp(&status)) return status;
    while (IntroFrame()) {
    }
    HandOver();
    while (GameFrame()) {
    }
    return 0;
}
