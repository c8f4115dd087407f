#pragma once
// The program's own question box, for a desktop where no box of the system's can be shown (a
// Wayland desktop without zenity or kdialog): the question beside an information sign and the
// buttons Yes, No and Cancel, drawn with the built-in font. Return answers Yes and Escape Cancel
// wherever the focus is, as in the system's boxes; Tab and the arrows move the focus, Space answers
// the focused button, Y, N and C their buttons, a click the button clicked. Keys and clicks answer
// as they are released, over what they were pressed on, so that nothing of them is left over for
// the program after the box.
//
// This half knows no window: where everything lies, what each key and click does, the picture.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/system.h"

class QuestionBox {
public:
    enum class Key { Return, Escape, Space, Tab, BackTab, Left, Right, Y, N, C, Other };
    struct Button {
        Answer answer;
        const char* label;
        int x, y, w, h;
    };

    explicit QuestionBox(std::string text);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<Button>& buttons() const { return buttons_; }
    int focus() const { return focus_; }
    int ButtonAt(int x, int y) const;   // -1 over no button

    // Each returns the answer once one is given.
    std::optional<Answer> KeyDown(Key key);
    std::optional<Answer> KeyUp(Key key);
    std::optional<Answer> MouseDown(int x, int y);
    std::optional<Answer> MouseUp(int x, int y);
    void FocusLost();   // a key or button held is let go without answering

    // The picture, width x height RGBA, top row first.
    void Draw(std::vector<uint8_t>& rgba) const;
    // Where the question's first character is drawn (tests).
    int text_x() const { return text_x_; }
    int text_y() const { return text_y_; }

private:
    std::optional<Answer> Release(Key key);

    std::string text_;
    int width_ = 0, height_ = 0;
    int text_x_ = 0, text_y_ = 0;
    std::vector<Button> buttons_;
    int focus_ = 0;            // Yes, as Return answers
    Key held_key_ = Key::Other;
    bool key_held_ = false;
    int held_button_ = -1;     // the button the mouse went down on
};
