// The title screen's controller.
#include "shell/contr_comienzo.h"

#include "art/art.h"
#include "engine/async.h"
#include "engine/game.h"
#include "engine/ini.h"
#include "match/secuencia.h"
#include "shell/barra_nombre.h"
#include "shell/flechas_jugadores.h"
#include "shell/promocion.h"
#include "shell/tiendas.h"
#include "state/globales.h"
#include "ui/ajustes.h"
#include "ui/salas.h"
#include "ui/texto_contorno.h"
#include "ui/textos.h"

namespace {

constexpr int tecla_s = 83;

// A lift on any of the title's own five entities never starts the game.
bool sobre_la_portada(engine::Room& r, double x, double y) {
    // These entities handle their own lifts; without this test a tap on an arrow would also start
    // the game.
    for (int code : {fav::code_of, barra_nombre::code_of, jugador_izq::code_of, jugador_der::code_of,
                     promocion_juego::code_of})
        if (r.collision_point(x, y, code)) return true;
    return false;
}

// The back key's count of presses over every run, kept at each press.
void guardar_puntuar(engine::Game& g) {
    engine::IniFile ini(g.workdir(), archivo_ajustes);
    ini.write_real("puntuar", "var_puntuar", globales(g).puntuar);
}

// Branches on the count as it stood before this press. With puntuar at 0 the press stores 1 and
// quits; at 1 it stores 2 and asks about the other game; at 3 it stores 4 and asks for a rating.
// The count is saved before the switch because several branches leave the game.
void tecla_atras(contr_comienzo& c) {
    engine::Game& g = *c.game;
    Globales& gl = globales(g);
    const int antes = gl.puntuar;
    gl.puntuar += 1;
    guardar_puntuar(g);
    switch (antes) {
        case 1:
        case 5:
        case 7: otro_juego(c); break;
        case 3: puntuar(c); break;
        default: g.quit(); break;
    }
}

}  // namespace

// Only opens the question. The handle and the kind of question are kept so that on_async can tell,
// when the answer comes, which prompt it belongs to.
void puntuar(contr_comienzo& c) {
    c.pregunta = contr_comienzo::de_puntuar;
    c.id_pregunta = c.game->dialogs.show_question(texto(*c.game, Texto::pregunta_puntuar));
}

void otro_juego(contr_comienzo& c) {
    c.pregunta = contr_comienzo::de_otro_juego;
    c.id_pregunta = c.game->dialogs.show_question(texto(*c.game, Texto::pregunta_otro_juego));
}

void contr_comienzo::on_create() {
    depth = -100;  // its texts and its dimming over the title's buttons, under the overlay
}

void contr_comienzo::on_room_start() {
    engine::Game& g = *game;
    Globales& gl = globales(g);
    en_portada = 1;
    // The match starts from scratch on every entry.
    variables_niveles(g);
    gl.modo_niveles = 0;
    gl.pasada_nivel = 1;
    gl.ganador.reset();
    for (int& p : gl.puntos_jugador) p = 0;

    int pista = static_cast<int>(g.rng.irandom_range(1, 3));
    if (gl.musica == 1) musica = g.play_sound("musica" + std::to_string(pista), true);

    // The promotion overlay, once a run at start-up, from the second run on.
    if (g.frame_count() == 0 && gl.puntuar > 0) set_timer(alarma::abre_promocion, 10);
}

// The handle stays at -1 until a track has been started, and then there is nothing to stop.
void contr_comienzo::on_room_end() {
    if (globales(*game).musica == 1 && musica >= 0) game->audio().stop(musica);
}

// The checks run in order of priority and each one that acts returns, so a frame leads to one
// action at most. The back key comes before the promocion test and so works with the overlay open
// too.
void contr_comienzo::on_step() {
    if (en_portada != 1) return;
    engine::Game& g = *game;
    Globales& gl = globales(g);
    if (g.input.key_pressed(engine::key::back)) {
        tecla_atras(*this);
        return;
    }
    if (g.input.key_pressed(tecla_s)) {
        g.next_room();
        return;
    }
    // While the overlay is up, its own entities read the touches; a lift on its close button must
    // not start the game as well.
    if (gl.promocion != 0) return;
    for (const engine::Touch& t : g.input.touch) {
        if (!t.released) continue;
        engine::Vec2 p = room->screen_to_room(t.x, t.y);
        // Skips this finger only; another one lifted elsewhere in the same frame can still start
        // the game.
        if (sobre_la_portada(*room, p.x, p.y)) continue;
        g.play_sound("boton");
        ir_a_sala(g, Sala::nivel_principio);
        return;
    }
}

void contr_comienzo::on_timer(int n) {
    Globales& gl = globales(*game);
    if (n == alarma::abre_promocion) {
        const double cx = room->width() / 2, cy = room->height() / 2;
        room->create<promocion_juego2>(cx, cy);
        room->create<sacar_publicidad>(cx + 542, cy - 280);
        room->create<disponible_portada>(cx - 442, cy - 230);
        gl.promocion = 1;
    } else if (n == alarma::cierra_promocion) {
        gl.promocion = 0;
    }
}

// Replies from other sources, with another handle or with no question open are ignored.
void contr_comienzo::on_async(const engine::AsyncReply& r) {
    if (r.source != engine::AsyncReply::Source::dialog || r.handle != id_pregunta || pregunta == ninguna) return;
    engine::Game& g = *game;
    // Any status other than 1 counts as a no, and a no to either question quits the game.
    const bool si = r.status == 1;
    const int cual = pregunta;
    // The question is cleared before acting on it, so a repeated reply is dropped by the test
    // above.
    pregunta = ninguna;
    id_pregunta = -1;
    if (cual == de_puntuar) {
        if (si) g.platform().open_url(tienda_propia());
        else g.quit();
        return;
    }
    // Plimzo: only in Spanish does a yes keep the game going.
    if (si) {
        g.platform().open_url(tienda_plimzo());
        if (g.platform().language() != "es") g.quit();
    } else {
        g.quit();
    }
}

void contr_comienzo::on_draw() {
    engine::Game& g = *game;
    Globales& gl = globales(g);
    engine::Draw& d = g.draw;
    const engine::Color gris{64, 64, 64};

    d.set_align(engine::HAlign::center, engine::VAlign::middle);
    d.set_font(engine::Font::small);
    d.set_color(engine::c_white);
    d.set_alpha(1);
    d.text(1040, 609, texto(g, Texto::pulsa_la));
    d.text(1040, 639, texto(g, Texto::pantalla_para_jugar));

    d.set_font(engine::Font::normal);
    draw_text_outline(g, std::to_string(gl.cant_enemigos), 336, 648, engine::c_black, 1, 1, engine::c_white);
    d.set_font(engine::Font::label);
    draw_text_outline(g, texto(g, Texto::jugadores), 150, 648, engine::c_black, 1, 1, engine::c_white);

    d.set_font(engine::Font::normal);
    // Left alignment lets the coin count grow to the right from x = 85, clear of the coin drawn at
    // x = 50.
    d.set_align(engine::HAlign::left, engine::VAlign::middle);
    draw_text_outline(g, std::to_string(gl.monedas), 85, 50, gris, 1, 1, engine::c_white);
    static const int moneda = art::sprite_id("moneda");
    d.sprite(moneda, 0, 50, 50, 1.5, 1.5);

    // Drawn last so it darkens the texts above as well; the overlay's entities have a lower depth
    // and stay bright on top.
    if (gl.promocion == 1) g.canvas().rectangle(0, 0, room->width(), room->height(), engine::c_black, 0.85, false);
}

void contr_comienzo::fields(engine::FieldVisitor& v) {
    v.field("en_portada", en_portada);
    v.field("pregunta", pregunta);
    v.field("id_pregunta", id_pregunta);
}
