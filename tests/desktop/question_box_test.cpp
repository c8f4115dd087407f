// The program's own question box: what each key and click answers, its picture, and the real
// window answering the keys SDL hands it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/media/font.h"
#include "platform/desktop/question_box.h"
#include "platform/desktop/question_window.h"
#include "platform/desktop/video_driver.h"
#include "tests/gl/gl_fixture.h"

namespace {

// The picture test takes its text colour from a pixel of the opening W, so a question starting
// with another letter needs new sample points there.
const std::string kQuestion = "Would You Like To Run In Fullscreen Mode?";
using Key = QuestionBox::Key;

// One step of a user at the box: a key down or up, or the mouse down or up over a button (or
// outside them all, -1), or the focus lost.
struct Step {
    enum Kind { Down, Up, MouseDown, MouseUp, Blur } kind;
    Key key = Key::Other;
    // -1 leaves the mouse at Play's default point, outside every button. Key steps and Blur keep
    // -1 too, and their point is not used.
    int button = -1;
};
Step D(Key k) { return {Step::Down, k}; }
Step U(Key k) { return {Step::Up, k}; }
Step Press(int button) { return {Step::MouseDown, Key::Other, button}; }
Step Release(int button) { return {Step::MouseUp, Key::Other, button}; }
Step Blur() { return {Step::Blur}; }

// Plays the steps on a fresh box, focus at its starting place, and returns the first answer given.
// Steps after that answer are not played; nullopt means that none of them answered.
std::optional<Answer> Play(const std::vector<Step>& steps) {
    QuestionBox box(kQuestion);
    for (const Step& s : steps) {
        // Negative coordinates miss every button, as the layout test holds each button's x at 0 or
        // more.
        int x = -5, y = -5;
        if (s.button >= 0) {
            // The index is not checked, so a step may name only buttons 0 to 2: Yes, No, Cancel.
            const auto& b = box.buttons()[s.button];
            x = b.x + b.w / 2;
            y = b.y + b.h / 2;
        }
        // Stays empty for Blur, since FocusLost gives no answer of its own.
        std::optional<Answer> a;
        switch (s.kind) {
            case Step::Down: a = box.KeyDown(s.key); break;
            case Step::Up: a = box.KeyUp(s.key); break;
            case Step::MouseDown: a = box.MouseDown(x, y); break;
            case Step::MouseUp: a = box.MouseUp(x, y); break;
            case Step::Blur: box.FocusLost(); break;
        }
        if (a) return a;
    }
    return std::nullopt;
}

// Focus starts on Yes and moves when Tab or an arrow goes down, so some cases leave out that key's
// release. Two BackTabs go Yes, Cancel, No, and Space then answers No. Where N is held before
// Return, letting Return go answers nothing and letting N go answers No. A press on Cancel let go
// outside gives no answer but leaves the focus there for Space.
TEST(QuestionBox, KeysAndClicksAnswerAsTheyAreReleased) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::optional<Answer> want;
    } cases[] = {
        {"Return", {D(Key::Return), U(Key::Return)}, Answer::Yes},
        {"Return pressed only", {D(Key::Return)}, std::nullopt},
        {"Escape", {D(Key::Escape), U(Key::Escape)}, Answer::Cancel},
        {"Return wherever the focus is", {D(Key::Tab), U(Key::Tab), D(Key::Return), U(Key::Return)}, Answer::Yes},
        {"Space on Yes", {D(Key::Space), U(Key::Space)}, Answer::Yes},
        {"Tab, Space", {D(Key::Tab), D(Key::Space), U(Key::Space)}, Answer::No},
        {"Tab twice, Space", {D(Key::Tab), D(Key::Tab), D(Key::Space), U(Key::Space)}, Answer::Cancel},
        {"Tab wraps", {D(Key::Tab), D(Key::Tab), D(Key::Tab), D(Key::Space), U(Key::Space)}, Answer::Yes},
        {"Left wraps to Cancel", {D(Key::Left), D(Key::Space), U(Key::Space)}, Answer::Cancel},
        {"Shift+Tab", {D(Key::BackTab), D(Key::BackTab), D(Key::Space), U(Key::Space)}, Answer::No},
        {"Right", {D(Key::Right), D(Key::Space), U(Key::Space)}, Answer::No},
        {"Y", {D(Key::Y), U(Key::Y)}, Answer::Yes},
        {"N", {D(Key::N), U(Key::N)}, Answer::No},
        {"C", {D(Key::C), U(Key::C)}, Answer::Cancel},
        {"a release without its press", {U(Key::Return), U(Key::Escape)}, std::nullopt},
        {"the first key held answers", {D(Key::N), D(Key::Return), U(Key::Return), U(Key::N)}, Answer::No},
        {"other keys do nothing", {D(Key::Other), U(Key::Other)}, std::nullopt},
        {"focus lost lets a held key go", {D(Key::Return), Blur(), U(Key::Return)}, std::nullopt},
        {"click Yes", {Press(0), Release(0)}, Answer::Yes},
        {"click No", {Press(1), Release(1)}, Answer::No},
        {"click Cancel", {Press(2), Release(2)}, Answer::Cancel},
        {"pressed on No, let go on Cancel", {Press(1), Release(2)}, std::nullopt},
        {"pressed outside, let go on Yes", {Press(-1), Release(0)}, std::nullopt},
        {"a click focuses: Space then answers it", {Press(2), Release(-1), D(Key::Space), U(Key::Space)},
         Answer::Cancel},
        {"focus lost lets the button go", {Press(1), Blur(), Release(1)}, std::nullopt},
    };
    // A mismatch is reported under the case's name and the remaining cases still run.
    for (const Case& c : cases) EXPECT_EQ(Play(c.steps), c.want) << c.what;
}

TEST(QuestionBox, ButtonsLieLeftToRightInsideTheBox) {
    QuestionBox box(kQuestion);
    const auto& b = box.buttons();
    // Stops the test here on a wrong count, because the lines below index three buttons.
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(std::string(b[0].label), "Yes");
    EXPECT_EQ(std::string(b[1].label), "No");
    EXPECT_EQ(std::string(b[2].label), "Cancel");
    for (size_t i = 0; i < b.size(); i++) {
        EXPECT_GE(b[i].x, 0);
        EXPECT_LE(b[i].x + b[i].w, box.width());
        EXPECT_LE(b[i].y + b[i].h, box.height());
        // The first and last pixels of a button both belong to it: x runs from b.x to b.x + b.w -
        // 1, and likewise for y. The checks after the loop take the pixel just beyond each end of
        // the row.
        EXPECT_EQ(box.ButtonAt(b[i].x, b[i].y), (int)i);
        EXPECT_EQ(box.ButtonAt(b[i].x + b[i].w - 1, b[i].y + b[i].h - 1), (int)i);
    }
    // Strictly greater leaves at least one free pixel between neighbours: a button at x 10 and 50
    // wide ends at pixel 59, so the next may start at 61 but not at 60.
    EXPECT_GT(b[1].x, b[0].x + b[0].w) << "buttons overlap or touch";
    EXPECT_GT(b[2].x, b[1].x + b[1].w) << "buttons overlap or touch";
    EXPECT_EQ(box.ButtonAt(b[0].x - 1, b[0].y), -1);
    EXPECT_EQ(box.ButtonAt(b[2].x + b[2].w, b[2].y), -1);
    // The question fits on its one line, clear of the buttons.
    EXPECT_LE(box.text_x() + (int)kQuestion.size() * font::kGlyphWidth, box.width());
    // text_y plus the glyph height is the first row below the text, so a button may start on that
    // very row.
    EXPECT_LE(box.text_y() + font::kGlyphHeight, b[0].y);
}

// The question's glyphs are there in the picture, pixel for pixel of the font, in one colour on
// another; the focused button is marked apart from the others.
TEST(QuestionBox, PictureShowsTheQuestionInTheFont) {
    QuestionBox box(kQuestion);
    std::vector<uint8_t> rgba;
    box.Draw(rgba);
    ASSERT_EQ(rgba.size(), (size_t)box.width() * box.height() * 4);
    // Reads one pixel of the row-by-row picture, 4 bytes each with no padding between rows. Alpha
    // is dropped here and checked by the last loop.
    auto at = [&](int x, int y) {
        const uint8_t* p = &rgba[((size_t)y * box.width() + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    // Both colours are taken from the picture itself, so the box may change its colours without
    // breaking this test.
    const Rgb ink = at(box.text_x() + 1, box.text_y() + 2);   // the W's left stem
    // Confirms that the font lights the pixel the ink was sampled from; otherwise ink could be the
    // background.
    ASSERT_TRUE(font::GlyphPixel('W', 1, 2));
    const Rgb paper = at(box.text_x() + 7, box.text_y());
    // Without this a blank picture would pass, as ink and paper would be the same and every pixel
    // would match.
    ASSERT_NE(ink, paper);
    // Mismatches are counted, so a shifted text gives one failure with a number and not one for
    // each pixel.
    int wrong = 0;
    for (size_t i = 0; i < kQuestion.size(); i++)
        for (int y = 0; y < font::kGlyphHeight; y++)
            for (int x = 0; x < font::kGlyphWidth; x++) {
                // Unlit pixels are compared as well, so stray marks inside a glyph's cell count as
                // wrong. Cells follow each other directly: glyph 2 starts 2 * kGlyphWidth right of
                // text_x.
                const Rgb want = font::GlyphPixel(kQuestion[i], x, y) ? ink : paper;
                wrong += !(at(box.text_x() + (int)i * font::kGlyphWidth + x, box.text_y() + y) == want);
            }
    EXPECT_EQ(wrong, 0);
    const auto& b = box.buttons();
    // Samples the left edge at half height, where a focused button must differ. A new box has its
    // focus on Yes, so No and Cancel must look alike.
    EXPECT_NE(at(b[0].x, b[0].y + b[0].h / 2), at(b[1].x, b[1].y + b[1].h / 2)) << "focus not shown";
    EXPECT_EQ(at(b[1].x, b[1].y + b[1].h / 2), at(b[2].x, b[2].y + b[2].h / 2));
    for (size_t i = 3; i < rgba.size(); i += 4) ASSERT_EQ(rgba[i], 255) << "not opaque";
}

// The window itself under the virtual display: SDL's keys reach the box, and the display's GL
// context is current again afterwards.
class QuestionWindowTest : public GlTest {};

// Fills in only the type and the key code; the other fields, modifiers among them, stay zero. SDL
// copies the event into its queue, so the local one may go.
void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

TEST_F(QuestionWindowTest, AnswersTheKeysAndGivesTheContextBack) {
    struct Case {
        SDL_Keycode key;
        Answer want;
    } cases[] = {{SDLK_RETURN, Answer::Yes}, {SDLK_n, Answer::No}, {SDLK_ESCAPE, Answer::Cancel}};
    for (const Case& c : cases) {
        SDL_GLContext context = SDL_GL_GetCurrentContext();
        // A null context here would let the comparison at the end of the loop pass with no display
        // open.
        ASSERT_NE(context, nullptr);
        // Both events must be queued before the call below, which returns only the finished answer
        // and leaves no chance to push keys in between.
        PushKey(SDL_KEYDOWN, c.key);
        PushKey(SDL_KEYUP, c.key);
        std::string error;
        const std::optional<Answer> answer = AskInOwnWindow(kQuestion, "Quarnelith Intro", error);
        // Must stop on a missing answer, as the next line dereferences it.
        ASSERT_TRUE(answer.has_value()) << error;
        EXPECT_EQ(*answer, c.want) << SDL_GetKeyName(c.key);
        EXPECT_EQ(SDL_GL_GetCurrentContext(), context);
    }
    // The display draws on as before.
    SetColor(255, 0, 0);
    // An equal context handle does not show that drawing still works, so a red point is drawn and
    // read back.
    Plot(10, 10);
    Read();
    EXPECT_EQ(At(10, 10), (Rgb{255, 0, 0}));
}

// The lists are compared in order: with both displays named, wayland must come before x11. A
// driver named in the first argument gives an empty list, whatever the displays are.
TEST(VideoDrivers, WaylandFirstWhereACompositorIsNamed) {
    struct Case {
        const char* sdl_videodriver;
        const char* wayland_display;
        const char* display;
        std::vector<std::string> want;
    } cases[] = {
        {nullptr, "wayland-0", ":0", {"wayland", "x11"}},
        {nullptr, "wayland-0", nullptr, {"wayland"}},
        {nullptr, nullptr, ":0", {"x11"}},
        {nullptr, "", ":0", {"x11"}},
        {nullptr, "wayland-0", "", {"wayland"}},
        {nullptr, nullptr, nullptr, {}},
        {nullptr, "", "", {}},
        {"x11", "wayland-0", ":0", {}},   // SDL reads the name itself
        {"", "wayland-0", ":0", {}},
    };
    // Streaming a null char pointer is undefined, so a dash stands for it in the message.
    for (const Case& c : cases)
        EXPECT_EQ(VideoDrivers(c.sdl_videodriver, c.wayland_display, c.display), c.want)
            << (c.sdl_videodriver ? c.sdl_videodriver : "-") << " " << (c.wayland_display ? c.wayland_display : "-")
            << " " << (c.display ? c.display : "-");
}

}  // namespace
