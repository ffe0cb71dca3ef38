// Where frames are drawn: the interface, and the headless canvas that draws nothing.
#pragma once

#include <string_view>

#include "engine/geometry.h"

namespace engine {

/// The game's font roles, all DejaVu Sans Bold.
enum class Font { large, normal, small, extra_small, label, count };
enum class HAlign { left, center, right };
enum class VAlign { top, middle, bottom };
/// How what is drawn meets what is there: over it at its opacity, or added to it (glows, beams, sparks).
enum class Blend { normal, add };

/// Drawing calls arrive between `begin_frame` and `end_frame`, in room pixels seen through the view
/// set last; opacity is 0..1. A canvas never changes game state.
class Canvas {
public:
    virtual ~Canvas() = default;
    /// False for the headless canvas: nothing is drawn, so callers may skip costly preparation.
    virtual bool draws() const = 0;
    virtual void begin_frame() {}
    virtual void end_frame() {}
    /// The part of the room shown on the 1280x720 screen: its top-left corner and its size.
    virtual void set_view(double /*x*/, double /*y*/, double /*w*/, double /*h*/) {}
    virtual void sprite(int /*sprite*/, int /*frame*/, double /*x*/, double /*y*/, double /*xscale*/,
                        double /*yscale*/, double /*angle*/, Color /*tint*/, double /*alpha*/) {}
    virtual void text(Font /*font*/, HAlign /*h*/, VAlign /*v*/, std::string_view /*utf8*/, double /*x*/,
                      double /*y*/, double /*xscale*/, double /*yscale*/, double /*angle*/, Color /*c*/,
                      double /*alpha*/) {}
    /// A line of the given width in pixels, with square ends.
    virtual void line(double /*x1*/, double /*y1*/, double /*x2*/, double /*y2*/, double /*width*/,
                      Color /*c*/, double /*alpha*/) {}
    /// A rectangle from (x1, y1) to (x2, y2), filled or as a one-pixel outline.
    virtual void rectangle(double /*x1*/, double /*y1*/, double /*x2*/, double /*y2*/, Color /*c*/,
                           double /*alpha*/, bool /*outline*/) {}
    /// A filled disc of radius r (room pixels) centred on (x, y).
    virtual void disc(double /*x*/, double /*y*/, double /*r*/, Color /*c*/, double /*alpha*/) {}
    /// The blending of every drawing call that follows, until set again; each frame starts normal.
    virtual void set_blend(Blend /*b*/) {}
    /// The size in room pixels (at scale 1) of a text in a font, its widest line by all its lines;
    /// 0 by 0 on a canvas that cannot tell, so that callers fitting a text somewhere leave it be.
    virtual Vec2 text_size(Font /*font*/, std::string_view /*utf8*/) { return {0, 0}; }
};

/// The canvas of headless runs: every call is a no-op.
class HeadlessCanvas final : public Canvas {
public:
    bool draws() const override { return false; }
};

}  // namespace engine
