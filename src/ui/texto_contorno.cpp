// Outlined text.
#include "ui/texto_contorno.h"

#include "engine/game.h"
#include "state/globales.h"

namespace {

// Builds outlined text from nine draws of the same string: eight shifted copies in the border
// colour, then the fill at the exact position. The public variants differ only in offset and
// scale, and all pass through this one routine. A separate helper counts characters so that
// callers can choose a scale.
void outline(engine::Game& game, std::string_view text, double x, double y, engine::Color borde, double alfa_borde,
             double alfa_relleno, engine::Color relleno, double d, double scale) {
    engine::Draw& dr = game.draw;
    dr.set_color(borde);
    dr.set_alpha(alfa_borde);
    // Diagonal copies shift by d on both axes, so they lie about 1.4 times as far out as the
    // straight ones.
    const double offsets[8][2] = {{d, d}, {-d, -d}, {0, d}, {d, 0}, {0, -d}, {-d, 0}, {-d, d}, {d, -d}};
    for (const auto& o : offsets) dr.text_transformed(x + o[0], y + o[1], text, scale, scale, 0);
    dr.set_color(relleno);
    dr.set_alpha(alfa_relleno);
    // Drawn last so the fill covers the border copies that overlap the letters.
    dr.text_transformed(x, y, text, scale, scale, 0);
}

}  // namespace

void draw_text_outline(engine::Game& game, std::string_view text, double x, double y, engine::Color borde,
                       double alfa_borde, double alfa_relleno, engine::Color relleno) {
    outline(game, text, x, y, borde, alfa_borde, alfa_relleno, relleno, 4, 1);
}

void draw_text_outline2(engine::Game& game, std::string_view text, double x, double y, engine::Color borde,
                        double alfa_borde, double alfa_relleno, engine::Color relleno) {
    outline(game, text, x, y, borde, alfa_borde, alfa_relleno, relleno, 7, 1);
}

void draw_text_outline3(engine::Game& game, std::string_view text, double x, double y, engine::Color borde,
                        double alfa_borde, double alfa_relleno, engine::Color relleno) {
    outline(game, text, x, y, borde, alfa_borde, alfa_relleno, relleno, 2, 1);
}

void draw_text_outline4(engine::Game& game, std::string_view text, double x, double y, engine::Color borde,
                        double alfa_borde, double alfa_relleno, engine::Color relleno) {
    double z = globales(game).zoom;
    // The offset scales with the text to keep the outline in proportion: at zoom 0.5 it is 2.
    outline(game, text, x, y, borde, alfa_borde, alfa_relleno, relleno, 4 * z, z);
}

void draw_text_outline_scaled(engine::Game& game, std::string_view text, double x, double y, engine::Color borde,
                              double alfa_borde, double alfa_relleno, engine::Color relleno, double d, double escala) {
    // Here `d` is not multiplied by `escala`, so shrunken text keeps its full outline offset.
    outline(game, text, x, y, borde, alfa_borde, alfa_relleno, relleno, d, escala);
}

size_t caracteres(std::string_view text) {
    size_t n = 0;
    // UTF-8 continuation bytes have the top bits 10 and are skipped; "ñ" is C3 B1, so only C3
    // counts.
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

