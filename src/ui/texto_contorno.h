// Outlined text: a text in its border colour at eight offsets around it, then in its fill colour.
#pragma once

#include <string_view>

#include "engine/geometry.h"

namespace engine {
class Game;
}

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

