// Nicknames drawn inside the view.
#include "ui/apodo.h"

#include <algorithm>

#include "engine/game.h"
#include "ui/texto_contorno.h"

namespace {

// The outline of draw_text_outline3 reaches 2 pixels out; a little more keeps it off the very edge.
constexpr double margen = 4;

}  // namespace

CajaApodo caja_apodo(engine::Game& g, const engine::Room& r, std::string_view nombre, double x, double y) {
    g.draw.set_font(engine::Font::extra_small);
    const engine::Vec2 size = g.draw.text_size(nombre);
    CajaApodo c{x, y, size.x + 2 * margen, size.y + 2 * margen};
    if (c.ancho <= 2 * margen) return c;  // nothing measured
    const double izquierda = r.view.x, derecha = r.view.x + r.view.w;
    if (c.ancho >= derecha - izquierda) c.x = (izquierda + derecha) / 2;
    else c.x = std::clamp(c.x, izquierda + c.ancho / 2, derecha - c.ancho / 2);
    c.y = std::max(c.y, r.view.y + c.alto / 2);
    return c;
}

void dibujar_apodo(engine::Game& g, const engine::Room& r, std::string_view nombre, double x, double y) {
    const CajaApodo c = caja_apodo(g, r, nombre, x, y);
    g.draw.set_font(engine::Font::extra_small);
    g.draw.set_align(engine::HAlign::center, engine::VAlign::middle);
    draw_text_outline3(g, nombre, c.x, c.y, engine::c_black, 1, 1, engine::c_white);
}
