// Bars.
#include "ui/barras.h"

#include <algorithm>

#include "engine/game.h"

// Draws a bar in layers, background, then fill, then outline, so each covers the one before. The
// stat screen stacks five of these through the same routine, using the current draw opacity.
void dibujar_barra(engine::Game& game, double x1, double y1, double x2, double y2, double percent,
                   engine::Color fondo, engine::Color bajo, engine::Color alto, bool con_fondo, bool con_borde) {
    engine::Canvas& c = game.canvas();
    double p = std::clamp(percent, 0.0, 100.0) / 100.0;
    if (con_fondo) c.rectangle(x1, y1, x2, y2, fondo, game.draw.alpha, false);
    if (p > 0) {
        // Adding 0.5 rounds to the nearest value before truncation. Halfway from orange to green,
        // red is 255 - 127.5 + 0.5 = 128.
        auto mix = [p](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * p + 0.5); };
        engine::Color fill{mix(bajo.r, alto.r), mix(bajo.g, alto.g), mix(bajo.b, alto.b)};
        c.rectangle(x1, y1, x1 + (x2 - x1) * p, y2, fill, game.draw.alpha, false);
    }
    if (con_borde) c.rectangle(x1, y1, x2, y2, engine::c_black, game.draw.alpha, true);
}

void dibujar_barras(engine::Game& game, const Estadisticas& e) {
    const engine::Color naranja{255, 160, 64}, verde{0, 128, 0};
    const double valores[5] = {e.vida, e.velocidad, e.defensa, e.ataque, e.poder};
    for (int i = 0; i < 5; ++i) {
        // Bars are 20 high and start 50 apart, from y = 290 to y = 490.
        double y1 = 290 + 50 * i;
        dibujar_barra(game, 150, y1, 300, y1 + 20, valores[i], engine::c_black, naranja, verde, false, true);
    }
}
