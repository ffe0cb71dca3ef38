// The drawing state that the game's draw handlers set and use: font, alignment, colour, opacity.
#pragma once

#include <string_view>

#include "engine/canvas.h"

namespace engine {

class Draw {
public:
    explicit Draw(Canvas* canvas) : canvas_(canvas) {}
    void set_canvas(Canvas* c) { canvas_ = c; }
    Canvas& canvas() { return *canvas_; }

    Font font = Font::normal;
    HAlign halign = HAlign::left;
    VAlign valign = VAlign::top;
    Color color = c_white;
    double alpha = 1;

    void set_font(Font f) { font = f; }
    void set_align(HAlign h, VAlign v) { halign = h; valign = v; }
    void set_color(Color c) { color = c; }
    void set_alpha(double a) { alpha = a; }

    /// Text in the current font, alignment, colour and opacity.
    void text(double x, double y, std::string_view s) {
        canvas_->text(font, halign, valign, s, x, y, 1, 1, 0, color, alpha);
    }
    void text_transformed(double x, double y, std::string_view s, double xscale, double yscale, double angle) {
        canvas_->text(font, halign, valign, s, x, y, xscale, yscale, angle, color, alpha);
    }
    /// The size of a text in the current font (0 by 0 where the canvas cannot tell).
    Vec2 text_size(std::string_view s) { return canvas_->text_size(font, s); }
    void line_width(double x1, double y1, double x2, double y2, double w) {
        canvas_->line(x1, y1, x2, y2, w, color, alpha);
    }
    void rectangle(double x1, double y1, double x2, double y2, bool outline) {
        canvas_->rectangle(x1, y1, x2, y2, color, alpha, outline);
    }
    void sprite(int sprite, int frame, double x, double y, double xscale = 1, double yscale = 1, double angle = 0,
                Color tint = c_white, double a = 1) {
        canvas_->sprite(sprite, frame, x, y, xscale, yscale, angle, tint, a);
    }

    /// Back to the defaults at the start of every frame's drawing.
    void reset() {
        font = Font::normal;
        halign = HAlign::left;
        valign = VAlign::top;
        color = c_white;
        alpha = 1;
    }

private:
    Canvas* canvas_;
};

}  // namespace engine
