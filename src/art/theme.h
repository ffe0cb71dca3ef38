// The five background themes' palettes, shared by the backgrounds and the arena pieces.
#pragma once

#include "art/raster.h"

namespace art {

constexpr int kThemes = 5;

/// The colours of one theme (fondo 1..5).
struct Theme {
    Color stone, stone_light, stone_dark;  ///< block body and its lit and shaded edges
    Color brick;                           ///< the second block's face
    Color cap;                             ///< what lies on top: moss, snow, red snow, sand, moonlit frost
    Color metal, metal_dark;               ///< spikes
};

/// Theme of a fondo value 1..5 (others are taken modulo 5).
const Theme& theme(int fondo);

/// A small deterministic random source for scattered details (stars, flakes, cracks).
struct Dice {
    uint32_t s;
    explicit Dice(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    /// Uniform in [0, 1).
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s >> 8) * (1.f / 16777216.f);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

}  // namespace art
