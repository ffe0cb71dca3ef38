// Bars: the stat bars of the skin screen, and the bar drawing they share with the HUD and the doors.
#pragma once

#include "engine/geometry.h"

namespace engine {
class Game;
}

/// A bar from (x1, y1) to (x2, y2) filled from the left to `percent` (clamped to 0..100) in the blend
/// of `bajo` (at 0) and `alto` (at 100); the empty part in `fondo` unless `con_fondo` is false;
/// a black outline when `con_borde`.
void dibujar_barra(engine::Game& game, double x1, double y1, double x2, double y2, double percent,
                   engine::Color fondo, engine::Color bajo, engine::Color alto, bool con_fondo, bool con_borde);

/// The five stat bars of a skin, from the calling entity's fields (percentages 0..100).
struct Estadisticas {
    double vida, velocidad, defensa, ataque, poder;
};
void dibujar_barras(engine::Game& game, const Estadisticas& e);
