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
