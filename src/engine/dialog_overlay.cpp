// Drawing and answering the open dialog.
#include "engine/dialog_overlay.h"

#include <vector>

namespace engine {

namespace {

// Turns one frame of input into at most one answer for the front dialog of the queue, and paints
// that dialog with the same button rectangles that taps are tested against. `handle` keeps the
// typed text, the highlight and the last device from frame to frame; `draw` only reads them. Later
// dialogs wait unseen until the front one is answered.
constexpr double panel_x1 = 140, panel_y1 = 160, panel_x2 = 1140, panel_y2 = 560;
constexpr double button_y1 = 460, button_y2 = 530;

struct Words {
    const char *yes, *no, *ok, *cancel;
};

Words words_for(const std::string& lang) {
    if (lang == "es") return {"Sí", "No", "Aceptar", "Cancelar"};
    if (lang == "pt") return {"Sim", "Não", "OK", "Cancelar"};
    if (lang == "it") return {"Sì", "No", "OK", "Annulla"};
    if (lang == "fr") return {"Oui", "Non", "OK", "Annuler"};
    return {"Yes", "No", "OK", "Cancel"};
}

// Steps back over continuation bytes to the lead byte, so a whole character goes: "Sí" is the
// bytes 53 C3 AD, and the cut at index 1 leaves "S".
void drop_last_character(std::string& s) {
    if (s.empty()) return;
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;  // UTF-8 continuation bytes
    s.resize(i);
}

void draw_button(Canvas& c, const DialogOverlay::Button& b, const char* label, Color fill, bool highlighted) {
    // Painted back to front: the highlight is 6 pixels larger on each side, and the fill laid over
    // it leaves only a frame showing.
    c.rectangle(b.x1 + 5, b.y1 + 5, b.x2 + 5, b.y2 + 5, c_black, 0.35, false);
    if (highlighted) c.rectangle(b.x1 - 6, b.y1 - 6, b.x2 + 6, b.y2 + 6, {255, 213, 74}, 1, false);
    c.rectangle(b.x1, b.y1, b.x2, b.y2, fill, 1, false);
    c.rectangle(b.x1, b.y1, b.x2, b.y2, c_black, 1, true);
    c.text(Font::small, HAlign::center, VAlign::middle, label, (b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2, 1, 1, 0,
           c_white, 1);
}

}  // namespace

// Words gather in `line` until the next one would pass `width`. With width 5, "ab cd ef" gives "ab
// cd" and then "ef", since 5 + 1 + 2 is over 5. A word longer than `width` stays whole on a line
// of its own, and runs of blanks shrink to one.
std::string wrap_text(const std::string& text, size_t width) {
    std::string out, line, word;
    auto flush_word = [&]() {
        if (word.empty()) return;
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        word.clear();
    };
    for (char ch : text) {
        if (ch == '\r') continue;
        if (ch == '\n') {
            flush_word();
            // Written even when `line` is empty, so two breaks in a row keep their blank line.
            out += line + "\n";
            line.clear();
        } else if (ch == ' ') {
            flush_word();
        } else {
            word += ch;
        }
    }
    // The last word has no blank or break after it to push it out.
    flush_word();
    return out + line;
}

DialogOverlay::Button DialogOverlay::first_button(const Dialogs::Open& d) {
    // A lone button is centred on x = 640; the pair, 400 to 600 and 680 to 880, sits evenly around
    // the same middle.
    if (d.type == Dialogs::Open::Type::message) return {540, button_y1, 740, button_y2};
    return {400, button_y1, 600, button_y2};
}

DialogOverlay::Button DialogOverlay::second_button() { return {680, button_y1, 880, button_y2}; }

void DialogOverlay::handle(Dialogs& dialogs, const InputState& in, const std::string&) {
    if (!dialogs.any_open()) return;
    const Dialogs::Open& d = dialogs.open_dialogs().front();
    using Type = Dialogs::Open::Type;
    // Handles count up and are not reused, so a different one means a new dialog, and the text and
    // highlight of the last one must not carry over.
    if (shown_ != d.handle) {
        shown_ = d.handle;
        typed_ = d.default_text;
        focus_ = 0;
    }
    if (d.type == Type::text) {
        // Typed text goes in before the back key is looked at, so a letter and a back key in the
        // same frame cancel out.
        typed_ += in.text;
        if (in.key_pressed(key::back)) drop_last_character(typed_);
    }
    // The highlight: the stick's or the arrows' left and right; a message has its one button.
    const int side = in.stick_x < -0.5 ? -1 : in.stick_x > 0.5 ? 1 : 0;
    if (d.type != Type::message) {
        // Only a change of side counts, so a held stick moves the highlight once: going from -0.2
        // to -0.7 turns `side` from 0 to -1 and picks the first button, while staying at -0.7 does
        // nothing more.
        if ((side == -1 && stick_side_ != -1) || in.key_pressed(key::left)) focus_ = 0;
        if ((side == 1 && stick_side_ != 1) || in.key_pressed(key::right)) focus_ = 1;
    }
    // Must follow the comparisons above, which need last frame's side. Messages update it too, so
    // a stick held since then does not count as a fresh push in the next dialog.
    stick_side_ = side;
    last_device_ = in.last_device;
    bool confirm = false;
    bool cancel = in.key_pressed(key::escape);
    // Enter (the gamepad's Start too) and the south button press the highlighted button.
    if (in.key_pressed(key::enter) || in.key_pressed(key::gamepad_south))
        (focus_ == 0 || d.type == Type::message ? confirm : cancel) = true;
    // The back key leaves a question as a no; in a text field it deletes instead.
    if (d.type == Type::question && in.key_pressed(key::back)) cancel = true;
    for (const Touch& t : in.touch) {
        if (!t.released) continue;
        if (first_button(d).contains(t.x, t.y)) confirm = true;
        else if (d.type != Type::message && second_button().contains(t.x, t.y)) cancel = true;
    }
    if (d.type == Type::message && cancel) confirm = true;  // a message has only its OK
    // Confirm wins when both were set in one frame. Either answer removes the front dialog from
    // the queue, so `d` must not be used after this.
    if (confirm) dialogs.answer(1, d.type == Type::text ? typed_ : "");
    else if (cancel) dialogs.answer(0, "");
}

void DialogOverlay::draw(Canvas& c, const Dialogs& dialogs, const std::string& language) const {
    if (!dialogs.any_open()) return;
    const Dialogs::Open& d = dialogs.open_dialogs().front();
    using Type = Dialogs::Open::Type;
    Words w = words_for(language);
    // The room's view may be scrolled or scaled; the panel and the tap tests both need plain
    // screen pixels.
    c.set_view(0, 0, 1280, 720);
    c.rectangle(0, 0, 1280, 720, c_black, 0.6, false);
    c.rectangle(panel_x1 + 8, panel_y1 + 8, panel_x2 + 8, panel_y2 + 8, c_black, 0.4, false);
    c.rectangle(panel_x1, panel_y1, panel_x2, panel_y2, {40, 44, 62}, 1, false);
    c.rectangle(panel_x1, panel_y1, panel_x2, panel_y2, c_white, 1, true);
    double text_y = d.type == Type::text ? 250 : 300;
    c.text(Font::small, HAlign::center, VAlign::middle, wrap_text(d.text, 56), 640, text_y, 1, 1, 0, c_white, 1);
    if (d.type == Type::text) {
        c.rectangle(240, 330, 1040, 400, c_white, 1, false);
        c.rectangle(240, 330, 1040, 400, c_black, 1, true);
        // Until `handle` has seen this dialog, `typed_` still belongs to an earlier one, so the
        // default text is shown instead.
        const std::string& shown = shown_ == d.handle ? typed_ : d.default_text;
        c.text(Font::small, HAlign::left, VAlign::middle, shown + "_", 260, 365, 1, 1, 0, c_black, 1);
    }
    const Color go{64, 160, 72}, stop{190, 64, 56};
    // The highlight shows only once a gamepad or the keys play; a touch needs none.
    const bool pad = last_device_ != Device::touch;
    // A message ignores `focus_`, as its only button is the one Enter presses.
    if (d.type == Type::message) {
        draw_button(c, first_button(d), w.ok, go, pad);
    } else {
        draw_button(c, first_button(d), d.type == Type::question ? w.yes : w.ok, go, pad && focus_ == 0);
        draw_button(c, second_button(), d.type == Type::question ? w.no : w.cancel, stop, pad && focus_ == 1);
    }
}

}  // namespace engine
