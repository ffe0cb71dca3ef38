// A canvas that keeps what it is asked to draw, for tests of what a screen shows.
#pragma once

#include <string>
#include <vector>

#include "engine/canvas.h"

namespace korbo_test {

class RecordingCanvas final : public engine::Canvas {
public:
    struct Text {
        engine::Font font;
        engine::HAlign h;
        engine::VAlign v;
        std::string s;
        double x, y, scale;
        engine::Color c;
        double alpha;
    };
    struct Rect {
        double x1, y1, x2, y2;
        engine::Color c;
        double alpha;
        bool outline;
    };
    struct Sprite {
        int sprite, frame;
        double x, y, xscale, yscale, angle;
        engine::Color tint;
        double alpha;
    };
    std::vector<Text> texts;
    std::vector<Rect> rects;
    std::vector<Sprite> sprites;

    bool draws() const override { return true; }
    void begin_frame() override { clear(); }
    void clear() {
        texts.clear();
        rects.clear();
        sprites.clear();
    }
    void text(engine::Font f, engine::HAlign h, engine::VAlign v, std::string_view s, double x, double y, double xs,
              double, double, engine::Color c, double a) override {
        texts.push_back({f, h, v, std::string(s), x, y, xs, c, a});
    }
    void rectangle(double x1, double y1, double x2, double y2, engine::Color c, double a, bool outline) override {
        rects.push_back({x1, y1, x2, y2, c, a, outline});
    }
    void sprite(int s, int frame, double x, double y, double xs, double ys, double angle, engine::Color tint,
                double a) override {
        sprites.push_back({s, frame, x, y, xs, ys, angle, tint, a});
    }

    /// A text's size as the game's font roughly gives it: 0.62 of the point size a character, 1.2 of
    /// it a line (DejaVu Sans Bold at the window's point sizes), so that texts fitted by measure can
    /// be checked for where they fall.
    engine::Vec2 text_size(engine::Font f, std::string_view s) override {
        const double pt = point_size(f);
        double chars = 0;
        for (unsigned char c : s) chars += (c & 0xC0) != 0x80;  // code points, not bytes
        return {0.62 * pt * chars, 1.2 * pt};
    }
    static double point_size(engine::Font f) {
        static const double points[] = {64, 36, 26, 18, 30};
        return points[static_cast<int>(f) % 5];
    }

    /// The texts drawn with this content, in drawing order.
    std::vector<Text> texts_of(const std::string& s) const {
        std::vector<Text> out;
        for (const Text& t : texts)
            if (t.s == s) out.push_back(t);
        return out;
    }
    /// The fill (the last copy) of an outlined text drawn at (x, y), or null.
    const Text* fill_at(const std::string& s, double x, double y) const {
        const Text* last = nullptr;
        for (const Text& t : texts)
            if (t.s == s && t.x == x && t.y == y) last = &t;
        return last;
    }
    bool has_text(const std::string& s) const { return !texts_of(s).empty(); }
};

}  // namespace korbo_test
