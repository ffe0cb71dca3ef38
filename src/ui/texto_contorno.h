// Outlined text, the stat bars of the skin screen, and the bar drawing they share with the HUD.
#pragma once

#include <string_view>

#include "engine/geometry.h"

namespace engine {
class Game;
struct Instance;
}  // namespace engine

/// The text in the border colour at eight offsets of d around (x, y), then once in the fill colour.
/// Font and alignment are the caller's; the fill colour and opacity stay set afterwards.
void draw_text_outline(engine::Game& game, std::string_view text, double x, double y, engine::Color borde,
                       double alfa_borde, double alfa_relleno, engine::Color relleno);   // d = 4
void draw_text_outline2(engine::Game& game, std::string_view text, double x, double y, engine::Color borde,
                        double alfa_borde, double alfa_relleno, engine::Color relleno);  // d = 7
void draw_text_outline3(engine::Game& game, std::string_view text, double x, double y, engine::Color borde,
                        double alfa_borde, double alfa_relleno, engine::Color relleno);  // d = 2
/// d = 4 × zoom, every copy scaled by the editor's zoom.
void draw_text_outline4(engine::Game& game, std::string_view text, double x, double y, engine::Color borde,
                        double alfa_borde, double alfa_relleno, engine::Color relleno);

/// Outlined text of any offset, every copy scaled: for labels shrunk to fit their picture.
void draw_text_outline_scaled(engine::Game& game, std::string_view text, double x, double y, engine::Color borde,
                              double alfa_borde, double alfa_relleno, engine::Color relleno, double d, double escala);

/// Characters of a UTF-8 text (not bytes), for labels that shrink by their length.
size_t caracteres(std::string_view text);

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
