// Outlined text and stat bars.
#include "ui/texto_contorno.h"

#include <algorithm>

#include "engine/game.h"

namespace {

void outline(engine::Game& game, std::string_view text, double x, double y, engine::Color borde, double alfa_borde,
             double alfa_relleno, engine::Color relleno, double d, double scale) {
    engine::Draw& dr = game.draw;
    dr.set_color(borde);
    dr.set_alpha(alfa_borde);
    const double offsets[8][2] = {{d, d}, {-d, -d}, {0, d}, {d, 0}, {0, -d}, {-d, 0}, {-d, d}, {d, -d}};
    for (const auto& o : offsets) dr.text_transformed(x + o[0], y + o[1], text, scale, scale, 0);
    dr.set_color(relleno);
    dr.set_alpha(alfa_relleno);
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
    double z = game.globals.zoom;
    outline(game, text, x, y, borde, alfa_borde, alfa_relleno, relleno, 4 * z, z);
}

void draw_text_outline_scaled(engine::Game& game, std::string_view text, double x, double y, engine::Color borde,
                              double alfa_borde, double alfa_relleno, engine::Color relleno, double d, double escala) {
    outline(game, text, x, y, borde, alfa_borde, alfa_relleno, relleno, d, escala);
}

size_t caracteres(std::string_view text) {
    size_t n = 0;
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

void dibujar_barra(engine::Game& game, double x1, double y1, double x2, double y2, double percent,
                   engine::Color fondo, engine::Color bajo, engine::Color alto, bool con_fondo, bool con_borde) {
    engine::Canvas& c = game.canvas();
    double p = std::clamp(percent, 0.0, 100.0) / 100.0;
    if (con_fondo) c.rectangle(x1, y1, x2, y2, fondo, game.draw.alpha, false);
    if (p > 0) {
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
        double y1 = 290 + 50 * i;
        dibujar_barra(game, 150, y1, 300, y1 + 20, valores[i], engine::c_black, naranja, verde, false, true);
    }
}
