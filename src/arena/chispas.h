// The sparks where a beam meets what stops it: a small particle system that only the drawing drives.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/canvas.h"
#include "engine/geometry.h"

/// Discs that fly out in every direction, slow down and vanish, added onto the picture. They are made and moved while
/// drawing, with a random source of their own, so a run draws what it likes without touching the game's state.
class Chispas {
public:
    explicit Chispas(uint32_t semilla = 1) : dado_(semilla * 2654435761u + 12345u) {}
    /// A burst at (x, y): each spark of size 0.1 to 0.3 (times 0.3 of the disc's 64 pixels), speed 1 to 2 pixels a
    /// frame losing 0.01 a frame, any direction, for 10 to 20 frames.
    void emitir(double x, double y, int cuantas);
    /// Moves every spark one frame, drops the spent ones and draws the rest with additive blending.
    void dibujar(engine::Canvas& c, int sprite_disco, engine::Color color);
    size_t cuantas() const { return v_.size(); }

private:
    struct Chispa {
        double x, y, dir, vel, tam;
        int vida;
    };
    double unidad();  ///< uniform in [0, 1)
    std::vector<Chispa> v_;
    uint32_t dado_;
};
