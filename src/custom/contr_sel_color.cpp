// The customisation screen.
#include "custom/contr_sel_color.h"

#include <algorithm>
#include <string>

#include "art/art.h"
#include "custom/botones_skin.h"
#include "custom/skin.h"
#include "custom/tienda.h"
#include "engine/game.h"
#include "state/globales.h"
#include "ui/boton_volver.h"
#include "ui/texto_contorno.h"
#include "ui/textos.h"

namespace {

// The gamepad's steering counts as a push once it is past half way, as a d-pad always is.
int lado(double v) { return v > 0.5 ? 1 : (v < -0.5 ? -1 : 0); }

}  // namespace

void contr_sel_color::on_create() {
    depth = 1000;  // its backdrop lies over the room's background and under the screen's entities
}

void contr_sel_color::on_room_start() {
    en_pantalla = 1;
    colocar_boton_volver(*room);
    bordes = {67, 72, 117};
}

void contr_sel_color::on_step() {
    if (en_pantalla != 1) return;
    // The desktop's habits: the arrows page, Enter unlocks, the digits pick a colour; the gamepad's
    // d-pad pages left and right and steps through the colours up and down, its south button unlocks.
    // The back key does nothing here: only the back button leaves.
    engine::Game& g = *game;
    const engine::InputState& in = g.input;
    if (in.key_pressed(engine::key::left)) tocar_flecha(g, -1);
    if (in.key_pressed(engine::key::right)) tocar_flecha(g, 1);
    for (int n = 1; n <= 4; ++n)
        if (in.key_pressed('0' + n)) tocar_color(g, n);
    const int px = lado(in.stick_x), py = lado(in.stick_y);
    if (px != 0 && px != palanca_x) tocar_flecha(g, px);
    int paso_color = 0;
    if (in.key_pressed(engine::key::down)) paso_color = 1;
    if (in.key_pressed(engine::key::up)) paso_color = -1;
    if (py != 0 && py != palanca_y) paso_color = py;
    if (paso_color != 0) tocar_color(g, (globales(g).color_personaje - 1 + paso_color + 4) % 4 + 1);
    palanca_x = px;
    palanca_y = py;
    if (in.key_pressed(engine::key::enter) || in.key_pressed(engine::key::gamepad_south)) tocar_desbloquear(g);
}

void contr_sel_color::on_room_end() {
    if (en_pantalla == 1) guardar_eleccion(*game);
}

void contr_sel_color::on_draw() {
    engine::Game& g = *game;
    const Globales& gl = globales(g);
    const double w = room->width(), h = room->height();
    engine::Draw& d = g.draw;
    // the room's background dimmed, so the fighter and the bars stand out
    g.canvas().rectangle(0, 0, w, h, {16, 18, 40}, 0.55, false);

    static const int titulo = art::sprite_id("titl_select_a_skins");
    d.sprite(titulo, 0, w / 2, 130);
    d.set_font(engine::Font::large);
    d.set_align(engine::HAlign::center, engine::VAlign::middle);
    // Between the band's two stars there are about 440 pixels, some 44 a capital in the large font.
    const std::string titulo_texto = texto(g, Texto::elige_skin);
    const double escala =
        std::min(0.8, 440.0 / (44.0 * static_cast<double>(std::max<size_t>(1, caracteres(titulo_texto)))));
    draw_text_outline_scaled(g, titulo_texto, w / 2, 130 - 6, {28, 31, 61}, 1, 1, {255, 244, 214}, 3, escala);

    d.set_font(engine::Font::normal);
    d.set_align(engine::HAlign::left, engine::VAlign::middle);
    draw_text_outline(g, std::to_string(gl.monedas), 85, 50, bordes, 1, 1, engine::c_white);
    static const int moneda = art::sprite_id("moneda");
    d.sprite(moneda, 0, 50, 50, 1.5, 1.5);

    d.set_font(engine::Font::small);
    d.set_align(engine::HAlign::right, engine::VAlign::middle);
    const Texto etiquetas[5] = {Texto::barra_vida, Texto::barra_velocidad, Texto::barra_defensa, Texto::barra_ataque,
                                Texto::barra_poder};
    for (int i = 0; i < 5; ++i)
        draw_text_outline_scaled(g, texto(g, etiquetas[i]), 125, 300 + 50 * i, bordes, 1, 1, engine::c_white, 2,
                                 escala_texto_columnas);
}
