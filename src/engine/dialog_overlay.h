// The in-game face of the dialogs: a panel over the screen with the text, a text field and buttons.
#pragma once

#include <string>

#include "engine/canvas.h"
#include "engine/dialogs.h"
#include "engine/input.h"

namespace engine {

/// Shows the oldest open dialog and answers it from the player's taps and keys: a button lifted on,
/// Enter to confirm, Escape to cancel, typing into the text field. A gamepad (or the arrow keys)
/// moves a highlight between the buttons and its south button presses the highlighted one; the back
/// key answers a question no. While a dialog is open the game itself sees no input, so the tap that
/// closes it never acts on the screen below.
class DialogOverlay {
public:
    void handle(Dialogs& dialogs, const InputState& in, const std::string& language);
    void draw(Canvas& canvas, const Dialogs& dialogs, const std::string& language) const;

    /// Where the panel's buttons are, screen pixels: the first (OK or Yes) and, for questions and
    /// text input, the second (No or Cancel).
    struct Button {
        double x1, y1, x2, y2;
        bool contains(double x, double y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    };
    static Button first_button(const Dialogs::Open& d);
    static Button second_button();

    /// The text typed so far into the open text input.
    const std::string& typed() const { return typed_; }
    /// Which button the highlight is on: 0 the first, 1 the second.
    int focus() const { return focus_; }

private:
    int shown_ = -1;  // handle of the dialog the typed text belongs to
    std::string typed_;
    int focus_ = 0;
    int stick_side_ = 0;  // where the stick was last frame: -1 left, 0 centre, 1 right
    Device last_device_ = Device::touch;
};

/// Splits a text into lines of at most `width` characters at blanks (and at line breaks).
std::string wrap_text(const std::string& text, size_t width);

}  // namespace engine
