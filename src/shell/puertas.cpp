// The doors.
#include "shell/puertas.h"

#include <algorithm>

#include "art/art.h"
#include "engine/game.h"
#include "fighters/personaje.h"
#include "shell/menu_comun.h"
#include "ui/barras.h"
#include "ui/texto_contorno.h"

// Runs a door from creation to room change. Creation sets the sprite and may remove the door; each
// step turns fighter overlap into a countdown, and drawing shows the sign and the countdown. The
// counter and its flag belong to the door instance, so doors count independently.
void crear_puerta(engine::Instance& p, std::string_view sprite, Sala destino) {
    p.sprite_index = art::sprite_id(sprite);
    p.image_speed = 0;
    p.depth = 10;  // behind the fighter that stands on it
    if (quitar_en_nivel_comunidad(p)) return;
    if (!existe(*p.game, destino)) p.destroy();
}

void pisar_puerta(engine::Instance& p, int& contr, int& activar_contr, Sala destino) {
    auto s = p.shape();
    if (s && p.room->overlapping(*s, personaje::code_of, &p)) {
        activar_contr = 1;
        // From 100 the count reaches 0 on the 50th frame, which is not yet below 0; the 51st makes
        // it -2 and triggers the move.
        contr -= 2;
    } else {
        activar_contr = 0;
        contr = 100;
    }
    if (contr < 0) ir_a_sala(*p.game, destino);
}

void dibujar_puerta(engine::Instance& p, int contr, int activar_contr, Texto letrero) {
    engine::Game& g = *p.game;
    p.draw_self();
    engine::Draw& d = g.draw;
    d.set_font(engine::Font::extra_small);
    d.set_align(engine::HAlign::center, engine::VAlign::middle);
    // The sign is 80 pixels wide; a long word shrinks to fit within its rim, outline and all. Where
    // the canvas cannot measure, a capital is taken as some 13 pixels.
    constexpr double ancho_letrero = 80, dentro = ancho_letrero - 2 * 6;
    std::string palabra = texto(g, letrero);
    double ancho = d.text_size(palabra).x;
    if (ancho <= 0) ancho = 13.0 * static_cast<double>(std::max<size_t>(1, caracteres(palabra)));
    double escala = std::min(1.0, dentro / ancho);
    draw_text_outline_scaled(g, palabra, p.x, p.y - 52, {40, 26, 12}, 1, 1, {255, 236, 190}, 2, escala);
    if (activar_contr == 1)
        dibujar_barra(g, p.x - 24, p.y - 96, p.x + 24, p.y - 86, contr, engine::c_black, engine::c_white,
                      engine::c_white, true, false);
}
