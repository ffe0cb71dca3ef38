// Spark bursts: made, moved and drawn frame by frame while the room is drawn.
#include "arena/chispas.h"

#include <algorithm>
#include <cmath>

// Sparks gather in emitir and live by dibujar alone, which draws, moves and ages them once per
// call; without calls they stand still.
double Chispas::unidad() {
    dado_ ^= dado_ << 13;
    dado_ ^= dado_ >> 17;
    dado_ ^= dado_ << 5;
    // The top 24 bits over 2^24: at most 16777215/16777216, never 1.
    return (dado_ >> 8) * (1.0 / 16777216.0);
}

void Chispas::emitir(double x, double y, int cuantas) {
    for (int i = 0; i < cuantas; ++i) {
        Chispa c;
        c.x = x;
        c.y = y;
        c.tam = 0.1 + 0.2 * unidad();
        c.vel = 1 + unidad();
        c.dir = std::floor(360 * unidad());
        c.vida = 10 + static_cast<int>(11 * unidad());
        v_.push_back(c);
    }
}

void Chispas::dibujar(engine::Canvas& canvas, int sprite_disco, engine::Color color) {
    constexpr double escala = 0.3;
    canvas.set_blend(engine::Blend::add);
    for (Chispa& c : v_) {
        // Drawn before it moves, so a new spark first shows at the burst's own point.
        canvas.sprite(sprite_disco, 0, c.x, c.y, c.tam * escala, c.tam * escala, 0, color, 1);
        c.x += engine::lengthdir_x(c.vel, c.dir);
        c.y += engine::lengthdir_y(c.vel, c.dir);
        c.vel = std::max(0.0, c.vel - 0.01);
        --c.vida;
    }
    canvas.set_blend(engine::Blend::normal);
    // Dropped only after drawing, so a spark with vida 10 shows 10 times.
    std::erase_if(v_, [](const Chispa& c) { return c.vida <= 0; });
}
