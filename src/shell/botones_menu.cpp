// The tap buttons.
#include "shell/botones_menu.h"

#include "art/art.h"
#include "engine/game.h"
#include "match/secuencia.h"
#include "shell/menu_comun.h"
#include "state/globales.h"
#include "ui/texto_contorno.h"

namespace {

// Whether the button's room is there: for the random mode, any arena of the level table.
bool lleva_a_algo(engine::Game& g, const DatosBotonMenu& d) {
    if (d.modo != 2) return existe(g, d.destino);
    for (const std::string& s : globales(g).level)
        if (!s.empty() && g.room_exists(s)) return true;
    return false;
}

}  // namespace

void crear_boton_menu(engine::Instance& b, Boton& boton, std::string_view sprite, const DatosBotonMenu& d) {
    b.sprite_index = art::sprite_id(sprite);
    b.image_speed = 0;
    boton.escala_pulsado = d.escala_pulsado;
    if (quitar_en_nivel_comunidad(b)) return;
    if (!lleva_a_algo(*b.game, d)) b.destroy();  // no button to a section that is not built
}

void atender_boton_menu(engine::Instance& b, Boton& boton, const DatosBotonMenu& d) {
    engine::Game& g = *b.game;
    Globales& gl = globales(g);
    if (d.espera_promocion && gl.promocion == 1) return;
    if (!atender_boton(b, boton) || gl.promocion == 1) return;
    g.play_sound("boton");
    if (d.modo >= 0) gl.modo_niveles = d.modo;
    if (d.modo == 2) {
        std::string s = sala_al_azar(g);
        if (g.room_exists(s)) g.goto_room(s);
    } else {
        ir_a_sala(g, d.destino);
    }
}

void dibujar_boton_menu(engine::Instance& b, const DatosBotonMenu& d) {
    engine::Game& g = *b.game;
    if (d.sombra) dibujar_con_sombra(b);
    else b.draw_self();
    engine::Draw& dr = g.draw;
    dr.set_font(engine::Font::small);
    dr.set_align(engine::HAlign::center, engine::VAlign::middle);
    // the label on the button's right-hand part, beside its icon, growing with the press
    const double s = b.image_xscale;
    draw_text_outline3(g, texto(g, d.etiqueta), b.x + 34 * s, b.y, {22, 30, 48}, 1, 1, engine::c_white);
}
