// The mode screen.
#include "shell/contr_menu2.h"

#include <algorithm>

#include "art/art.h"
#include "engine/game.h"
#include "shell/personaje_muestra.h"
#include "state/globales.h"
#include "ui/boton_volver.h"
#include "ui/salas.h"
#include "ui/texto_contorno.h"
#include "ui/textos.h"

void contr_menu2::on_create() {
    depth = 1000;  // its dimming lies over the background and under the screen's entities
}

void contr_menu2::on_room_start() {
    Globales& gl = globales(*game);
    en_pantalla = 1;
    colocar_boton_volver(*room);
    gl.ganador.reset();
    gl.fondo = 1;
    color[0] = {98, 211, 32};
    color[1] = {216, 185, 30};
    color[2] = {219, 42, 42};
    color[3] = {64, 131, 204};
    set_timer(alarma_colores, 1);
}

void contr_menu2::on_step() {
    // Falls back to the menu when destino_tecla_atras has no destination for this room.
    if (en_pantalla == 1 && game->input.key_pressed(engine::key::back))
        ir_a_sala(*game, destino_tecla_atras(room->name()).value_or(Sala::menu));
}

void contr_menu2::on_timer(int n) {
    if (n != alarma_colores) return;
    int i = 0;
    room->each<personaje_muestra>([&](personaje_muestra& m) {
        if (i < 4) m.color = color[i];
        ++i;
    });
}

void contr_menu2::on_draw() {
    engine::Game& g = *game;
    const double w = room->width(), h = room->height();
    g.canvas().rectangle(0, 0, w, h, engine::c_black, 0.5, false);
    static const int titulo = art::sprite_id("titl_select_a_modo");
    const double ty = h / 3 - 125;
    g.draw.sprite(titulo, 0, w / 2, ty);
    engine::Draw& d = g.draw;
    d.set_font(engine::Font::large);
    d.set_align(engine::HAlign::center, engine::VAlign::middle);
    // The ribbon's band holds about 520 pixels of text, some 44 a capital in the large font.
    std::string titulo_texto = texto(g, Texto::elige_modo);
    // Up to 14 characters stay at 0.8; 20 characters give 520 / 880, about 0.59. The minimum of 1
    // keeps an empty text from dividing by zero.
    double escala = std::min(0.8, 520.0 / (44.0 * static_cast<double>(std::max<size_t>(1, caracteres(titulo_texto)))));
    draw_text_outline_scaled(g, titulo_texto, w / 2, ty - 6, {70, 24, 8}, 1, 1, {255, 244, 214}, 3, escala);
}
