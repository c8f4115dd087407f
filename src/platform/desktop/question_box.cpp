/*
 * Lays out a question with three buttons once, turns key and mouse events into an answer, and
 * paints the current state into an RGBA buffer. The constructor fixes the size and the button
 * rectangles, which hit testing and drawing both read. A press only records what is held and the
 * matching release gives the answer, so a caller has to pass on both. Draw changes no state, so a
 * move of the focus or a press shows only once it is called again.
 */
#include "platform/desktop/question_box.h"

#include <algorithm>

#include "platform/core/media/font.h"

namespace {

constexpr int kMargin = 16;
constexpr int kSign = 32;         // the information sign, a disc with an "i"
constexpr int kGap = 12;          // between the sign and the text, and between buttons
constexpr int kButtonW = 80, kButtonH = 28;

struct Colour {
    uint8_t r, g, b;
};
constexpr Colour kBackground{232, 232, 232};
constexpr Colour kText{16, 16, 16};
constexpr Colour kButton{250, 250, 250};
constexpr Colour kPressed{200, 200, 200};
constexpr Colour kEdge{150, 150, 150};
constexpr Colour kFocus{40, 96, 200};
constexpr Colour kSignFill{40, 96, 200};
constexpr Colour kSignText{255, 255, 255};

// Holds a reference to the caller's buffer, which must outlive it. Clipping happens in Put alone,
// so shapes and glyphs may run past the edges.
class Canvas {
public:
    Canvas(std::vector<uint8_t>& rgba, int w, int h) : rgba_(rgba), w_(w), h_(h) {
        rgba_.assign((size_t)w * h * 4, 255);
    }
    void Put(int x, int y, Colour c) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        uint8_t* p = &rgba_[((size_t)y * w_ + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    }
    void Fill(int x, int y, int w, int h, Colour c) {
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++) Put(i, j, c);
    }
    void Frame(int x, int y, int w, int h, int thick, Colour c) {
        Fill(x, y, w, thick, c);
        Fill(x, y + h - thick, w, thick, c);
        Fill(x, y, thick, h, c);
        Fill(x + w - thick, y, thick, h, c);
    }
    void Text(const std::string& s, int x, int y, Colour c) {
        for (unsigned char ch : s) {
            for (int gy = 0; gy < font::kGlyphHeight; gy++)
                for (int gx = 0; gx < font::kGlyphWidth; gx++)
                    if (font::GlyphPixel(ch, gx, gy)) Put(x + gx, y + gy, c);
            x += font::kGlyphWidth;
        }
    }

private:
    std::vector<uint8_t>& rgba_;
    int w_, h_;
};

// One glyph cell per byte on a single line, the same advance as Canvas::Text, so measured and
// drawn widths agree.
int TextWidth(const std::string& s) { return (int)s.size() * font::kGlyphWidth; }

}  // namespace

QuestionBox::QuestionBox(std::string text) : text_(std::move(text)) {
    text_x_ = kMargin + kSign + kGap;
    text_y_ = kMargin + (kSign - font::kGlyphHeight) / 2;
    const int row_w = 3 * kButtonW + 2 * kGap;
    // The wider of question and button row decides. The row takes 3 * 80 + 2 * 12 = 264, so the
    // box is at least 16 + 264 + 16 = 296 wide, with buttons at x 16, 108 and 200.
    width_ = std::max(text_x_ + TextWidth(text_), kMargin + row_w) + kMargin;
    const int row_y = kMargin + kSign + kMargin;
    height_ = row_y + kButtonH + kMargin;
    // Left to right in the order of the system's boxes, to the right as dialogs keep them.
    int x = width_ - kMargin - row_w;
    for (auto [answer, label] : {std::pair{Answer::Yes, "Yes"}, {Answer::No, "No"}, {Answer::Cancel, "Cancel"}}) {
        buttons_.push_back({answer, label, x, row_y, kButtonW, kButtonH});
        x += kButtonW + kGap;
    }
}

int QuestionBox::ButtonAt(int x, int y) const {
    for (size_t i = 0; i < buttons_.size(); i++) {
        const Button& b = buttons_[i];
        // The far edges are exclusive: a button at x 16 covers 16 to 95.
        if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return (int)i;
    }
    return -1;
}

std::optional<Answer> QuestionBox::KeyDown(Key key) {
    const int n = (int)buttons_.size();
    switch (key) {
        case Key::Tab:
        case Key::Right: focus_ = (focus_ + 1) % n; return std::nullopt;
        case Key::BackTab:
        // Adding n first keeps the remainder from going negative: from Yes, (0 + 3 - 1) % 3 is 2,
        // Cancel.
        case Key::Left: focus_ = (focus_ + n - 1) % n; return std::nullopt;
        case Key::Other: return std::nullopt;
        default: break;
    }
    // The first of several keys held is the one that answers.
    if (!key_held_) {
        key_held_ = true;
        held_key_ = key;
    }
    return std::nullopt;
}

// A release without its recorded press gives nothing, such as that of a key already down when the
// box opened.
std::optional<Answer> QuestionBox::KeyUp(Key key) {
    if (!key_held_ || key != held_key_) return std::nullopt;
    key_held_ = false;
    return Release(key);
}

std::optional<Answer> QuestionBox::Release(Key key) {
    switch (key) {
        case Key::Return:
        case Key::Y: return Answer::Yes;
        case Key::N: return Answer::No;
        case Key::Escape:
        case Key::C: return Answer::Cancel;
        // The focus is read at release: Space pressed on Yes, then Tab, then Space released
        // answers No.
        case Key::Space: return buttons_[focus_].answer;
        default: return std::nullopt;
    }
}

std::optional<Answer> QuestionBox::MouseDown(int x, int y) {
    held_button_ = ButtonAt(x, y);
    if (held_button_ >= 0) focus_ = held_button_;
    return std::nullopt;
}

std::optional<Answer> QuestionBox::MouseUp(int x, int y) {
    const int down = held_button_;
    // Cleared whatever the outcome, so a release elsewhere drops the press; the focus MouseDown
    // moved stays.
    held_button_ = -1;
    if (down >= 0 && ButtonAt(x, y) == down) return buttons_[down].answer;
    return std::nullopt;
}

// If a release went to another window, key_held_ would otherwise stay set and KeyDown would take
// no new key.
void QuestionBox::FocusLost() {
    key_held_ = false;
    held_button_ = -1;
}

void QuestionBox::Draw(std::vector<uint8_t>& rgba) const {
    Canvas c(rgba, width_, height_);
    c.Fill(0, 0, width_, height_, kBackground);
    // The information sign: a disc of diameter kSign with the font's "i" in white.
    for (int y = 0; y < kSign; y++)
        for (int x = 0; x < kSign; x++) {
            // Offsets from the centre in half pixels keep the disc symmetric: x runs from -31 to
            // 31, and a corner's 961 + 961 exceeds 1024.
            const int dx = 2 * x + 1 - kSign, dy = 2 * y + 1 - kSign;
            if (dx * dx + dy * dy <= kSign * kSign) c.Put(kMargin + x, kMargin + y, kSignFill);
        }
    c.Text("i", kMargin + (kSign - font::kGlyphWidth) / 2 + 1, kMargin + (kSign - font::kGlyphHeight) / 2, kSignText);
    c.Text(text_, text_x_, text_y_, kText);
    const bool sunk = held_button_ >= 0;
    for (size_t i = 0; i < buttons_.size(); i++) {
        const Button& b = buttons_[i];
        c.Fill(b.x, b.y, b.w, b.h, sunk && (int)i == held_button_ ? kPressed : kButton);
        if ((int)i == focus_)
            c.Frame(b.x, b.y, b.w, b.h, 2, kFocus);
        else
            c.Frame(b.x, b.y, b.w, b.h, 1, kEdge);
        c.Text(b.label, b.x + (b.w - TextWidth(b.label)) / 2, b.y + (b.h - font::kGlyphHeight) / 2, kText);
    }
}
