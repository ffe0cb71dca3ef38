// The HUD and the final room's verdict.
#include "match/hud.h"

#include <cmath>
#include <string>

#include "art/art.h"
#include "engine/game.h"
#include "fighters/personaje.h"
#include "match/contr_juego.h"
#include "state/globales.h"
#include "ui/barras.h"
#include "ui/texto_contorno.h"
#include "ui/textos.h"

namespace {

using engine::Font;
using engine::HAlign;
using engine::VAlign;

// Rounds down, not to the nearest: 12.9 gives "12" and -0.5 gives "-1".
std::string entero(double v) { return std::to_string(static_cast<long long>(std::floor(v))); }

}  // namespace

void dibujar_hud(contr_juego& c) {
    engine::Game& g = *c.game;
    Globales& gl = globales(g);
    engine::Draw& d = g.draw;
    engine::Room& r = *c.room;

    // 1. The winner banner, sliding in with the controller; never over the winner's nickname.
    if (gl.ganador_partida && *gl.ganador_partida >= 0 && *gl.ganador_partida < 4) {
        const int s = *gl.ganador_partida;
        const std::string rotulo = texto(g, Texto::ganador);
        double y = c.y;
        if (personaje* p = r.get(gl.jugador[s])) {
            const CajaApodo apodo = caja_apodo_de(*p);
            d.set_font(Font::large);
            const engine::Vec2 tam = d.text_size(rotulo);
            // The outline of draw_text_outline2 reaches 4 pixels out.
            const double medio_ancho = tam.x / 2 + 4, medio_alto = tam.y / 2 + 4;
            const bool encima = apodo.derecha() > c.x - medio_ancho && apodo.izquierda() < c.x + medio_ancho &&
                                apodo.abajo() > y - medio_alto && apodo.arriba() < y + medio_alto;
            if (encima) {
                // Above the name if the HUD row leaves room for it, else below the fighter's feet.
                y = apodo.arriba() - medio_alto - 4;
                if (y - medio_alto < r.view.y + 70) y = p->y + 50 + medio_alto;
            }
        }
        d.set_font(Font::large);
        d.set_align(HAlign::center, VAlign::middle);
        draw_text_outline2(g, rotulo, c.x, y, c.borde[s], 1, 1, c.color[s]);
    }

    // 2. Coins.
    d.set_font(Font::normal);
    d.set_align(HAlign::left, VAlign::middle);
    draw_text_outline(g, std::to_string(gl.monedas), 85, 50, {64, 64, 64}, 1, 1, engine::c_white);
    static const int moneda = art::sprite_id("moneda");
    d.sprite(moneda, 0, 50, 50, 1.5, 1.5);

    // 3. A column per slot: the health bar while its fighter lives, and always its bout wins.
    d.set_font(Font::small);
    d.set_align(HAlign::center, VAlign::middle);
    for (int i = 0; i < gl.cant_enemigos && i < 4; ++i) {
        const double cx = 20 + 200 * (i + 1);
        d.set_alpha(1);
        if (personaje* p = r.get(gl.jugador[i]))
            dibujar_barra(g, cx - 50, 40, cx + 50, 55, p->vida * 10, c.borde[i], c.color[i], c.color[i], true, true);
        draw_text_outline3(g, std::to_string(gl.puntos_jugador[i]), cx, 20, c.borde[i], 1, 1, c.color[i]);
    }

    // 4. The bout timer.
    draw_text_outline3(g, entero(gl.temp), 1000, 20, engine::c_black, 1, 1, engine::c_white);

    // 5. The countdown.
    if (gl.jugabilidad == 0) {
        d.set_font(Font::large);
        draw_text_outline2(g, std::to_string(c.temp_jugabilidad), r.width() / 2, r.height() / 2, engine::c_black, 1,
                           1, engine::c_white);
    }
}

void dibujar_final(contr_juego& c) {
    engine::Game& g = *c.game;
    engine::Draw& d = g.draw;
    const double w = c.room->width(), h = c.room->height();
    const bool gano = c.contr_ganador == 1;
    d.set_color(engine::c_white);
    d.set_alpha(1);
    d.set_align(HAlign::center, VAlign::middle);
    struct Linea {
        Font fuente;
        double x, y;
        Texto texto;
    };
    // The first four lines follow the room's size: at 1280x720 they sit at x 640 and y 240, 312,
    // 362 and 386. The last has a fixed place.
    const Linea lineas[] = {
        {Font::large, w / 2, h / 3, gano ? Texto::ganaste : Texto::perdiste},
        {Font::normal, w / 2, h / 3 + 72, gano ? Texto::razon_ganaste : Texto::razon_perdiste},
        {Font::small, w / 2, h / 3 + 122, Texto::novedades},
        {Font::small, w / 2, h / 3 + 146, Texto::recordatorio},
        {Font::small, 1224, 504, Texto::fin},
    };
    for (const Linea& l : lineas) {
        std::string s = texto(g, l.texto);
        if (s.empty()) continue;  // a line only some languages have
        d.set_font(l.fuente);
        d.text(l.x, l.y, s);
    }
}
