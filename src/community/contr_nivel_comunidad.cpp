// The shared level's controller.
#include "community/contr_nivel_comunidad.h"

#include <string_view>

#include "community/listas_niveles.h"
#include "community/puntuar.h"
#include "community/respuestas_servidor.h"
#include "community/servidor_niveles.h"
#include "engine/game.h"
#include "fighters/controles.h"
#include "fighters/personaje.h"
#include "level/level_file.h"
#include "level/level_string.h"
#include "match/clima.h"
#include "match/colores.h"
#include "match/contr_juego.h"
#include "match/contr_pos_jugadores.h"
#include "match/nombres.h"
#include "state/globales.h"
#include "ui/barras.h"
#include "ui/boton_volver.h"
#include "ui/salas.h"
#include "ui/texto_contorno.h"
#include "ui/textos.h"

namespace {

using engine::Color;

constexpr std::string_view origen = "the shared level";

bool mismo(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

}  // namespace

Color borde_en_nivel_comunidad(Color relleno) {
    if (mismo(relleno, {98, 211, 32})) return {16, 160, 0};
    if (mismo(relleno, {216, 185, 30})) return {158, 158, 30};
    if (mismo(relleno, {219, 42, 42})) return {163, 0, 0};
    if (mismo(relleno, {64, 131, 204})) return {0, 19, 55};
    return engine::c_black;
}

void contr_nivel_comunidad::on_create() { depth = -500; }  // the HUD and the overlay over the fighters

void contr_nivel_comunidad::construir_nivel() {
    Globales& gl = globales(*game);
    if (gl.level_original.find('?') != std::string::npos) gl.level_original = texto_de_nivel(gl.level_original);
    // A text that is no level builds nothing, and the bout falls back on two fighters; nor does one
    // past the limit of a level, which is not even read.
    if (level::too_large_a_level(gl.level_original)) {
        game->warn("korbo: a shared level: " + std::string(level::too_large));
        return;
    }
    auto piezas = level::read_pieces(gl.level_original);
    if (!piezas) return;
    int hechas = 0;
    for (const level::Piece& p : *piezas) {
        if (hechas >= piezas_maximas) break;
        // Only arena pieces: a title button, a screen's control or a bout controller listed in a
        // downloaded text is skipped here, and removes itself should it ever be made in this room.
        if (!level::stored_in_levels(p.code) || !game->kinds().by_code(p.code)) continue;
        if (room->create_piece(p.code, p.x, p.y, origen)) ++hechas;
    }
}

void contr_nivel_comunidad::on_room_start() {
    if (!es_sala(room->name(), Sala::nivel_comunidad)) return;
    engine::Game& g = *game;
    Globales& gl = globales(g);
    en_pantalla = 1;

    // 1 and 2. The level.
    construir_nivel();

    // 3. The bout's state.
    puntuar = 1;
    num_pos.reset();
    gl.editor = 0;
    gl.probar = 0;  // a shared level is no test play of the editor's
    gl.direccion.reset();
    gl.ganador_partida.reset();
    contr_ganador_partida = 0;
    gl.temp = 1000;
    contr_ningun_personaje = 1;
    gl.tipo_lucha = gl.skin_personaje;
    x = room->width() + 300;
    y = room->height() / 2;
    gl.contr_puntuado = 0;
    gl.contr_ya_jugado = 0;
    gl.enviar_jugado = -1;
    gl.enviar_puntuacion = -1;

    // 4. The first drop.
    set_timer(alarma_bout::soltar, static_cast<double>(g.rng.irandom_range(100, 400)));

    // 5. The countdown.
    gl.jugabilidad = 0;
    temp_jugabilidad = 3;
    set_timer(alarma_bout::cuenta_atras, 20);

    // 6. Slot colours; the background is the level's own, set by the browser.
    if (gl.fondo < 1 || gl.fondo > 5) gl.fondo = 1;
    for (int i = 0; i < 4; ++i) {
        color[i] = color_de_ranura(gl.color_personaje, i).relleno;
        borde[i] = borde_en_nivel_comunidad(color[i]);
    }

    // 7. Fighters next frame.
    set_timer(alarma_bout::aparecer, 1);

    // 8. The controls and the back button.
    room->create<palanca_golpes>(room->view.x + 1140, room->view.y + 610);
    room->create<palanca_mov>(room->view.x + 140, room->view.y + 610);
    colocar_boton_volver(*room);
    efecto_clima = engine::Room::ref(room->create<clima>(0, 0));

    // 9. Music.
    if (gl.musica == 1) g.play_sound("musica" + std::to_string(g.rng.irandom_range(1, 3)), true);

    // 10. Rated before on this device?
    if (auto estrellas = estrellas_de(leer_puntuados(g.workdir()), gl.id_original)) {
        gl.puntuar_nivel = *estrellas;
        gl.contr_puntuado = 1;
    }

    // 11. Played before on this device? If not, the play is counted once and remembered at once.
    bool jugado = false;
    for (const std::string& id : leer_jugados(g.workdir())) jugado = jugado || id == gl.id_original;
    if (jugado) {
        gl.contr_ya_jugado = 1;
    } else {
        enviar_jugado_nivel(g, gl.id_original);
        anotar_jugado(g.workdir(), gl.id_original);
    }
}

void contr_nivel_comunidad::crear_personajes() {
    engine::Game& g = *game;
    Globales& gl = globales(g);
    for (auto& j : gl.jugador) j.reset();
    const int marcas = room->count<contr_pos_jugadores>();
    if (marcas > 0) {
        // As many fighters as markers, up to the four slots there are colours for; a fifth marker
        // and those after it stay empty.
        int ranura = 0;
        for (int m = 0; m < marcas && ranura < 4; ++m) {
            auto* marca = static_cast<contr_pos_jugadores*>(room->nth(contr_pos_jugadores::code_of, m));
            if (!marca || marca->ocupado != 0) continue;
            ocupar_marca(*game, *marca, ranura, color[ranura]);
            ++ranura;
        }
        num_pos = ranura;
        contr_ningun_personaje = 0;
        set_timer(alarma_bout::nombres, 1);
        return;
    }
    // No marker: the player and one computer fighter, each standing on something at random.
    num_pos = 2;
    for (int i = 0; i < 2; ++i) {
        personaje* p = room->create<personaje>(room->width() * (i + 1) / 3, -48);
        gl.jugador[i] = engine::Room::ref(p);
        p->color = color[i];
        p->num = i;
        if (i == 0) {
            p->jugador = 1;
            p->tipo_lucha = gl.tipo_lucha;
        }
        // A point that some solid covers, then up until the fighter stands clear on top of it. A
        // room with nothing solid in it has no such point: the two then drop in from above a third
        // and two thirds of the way across, and fall out of it, which ends the bout as empty.
        for (int intento = 0; intento < 2000; ++intento) {
            double px = static_cast<double>(g.rng.irandom_range(0, static_cast<int64_t>(room->width())));
            double py = static_cast<double>(g.rng.irandom_range(0, static_cast<int64_t>(room->height())));
            if (room->point_free(px, py)) continue;
            while (py > -96 && !room->place_free(*p, px, py)) py -= 8;
            if (room->place_free(*p, px, py)) {
                p->move_to(px, py);
                break;
            }
        }
    }
    contr_ningun_personaje = 0;
}

void contr_nivel_comunidad::terminar_combate() {
    contr_ganador_partida = 1;
    set_timer(alarma_bout::fin_bout, 100);
    puntuar = 2;
}

void contr_nivel_comunidad::on_step() {
    if (en_pantalla != 1) return;
    engine::Game& g = *game;
    Globales& gl = globales(g);

    if (g.input.key_released(engine::key::back)) {
        ir_a_sala(g, destino_tecla_atras(room->name()).value_or(Sala::comunidad));
        return;
    }

    // 1. A winner: the overlay follows, and the banner slides in.
    if (gl.ganador_partida) {
        if (contr_ganador_partida == 0) terminar_combate();
        if (x > room->width() / 2) x -= 50;
    }
    // 2. The bout timer.
    if (contr_ganador_partida == 0) {
        gl.temp -= 1;
        if (gl.temp <= 0) terminar_combate();
    }
    // 3. One bout controller runs this room: this one.
    room->each<contr_juego>([](contr_juego& c) { c.destroy(); });
    // 4. Nobody left.
    if (contr_ningun_personaje == 0 && room->count<personaje>() == 0) {
        contr_ningun_personaje = 1;
        if (contr_ganador_partida == 0) terminar_combate();
    }
    // The weather of the level's background.
    if (clima* c = room->get(efecto_clima)) {
        if (gl.fondo == 1) c->rafaga(TipoClima::lluvia, {192, 192, 192});
        else if (gl.fondo == 2) c->rafaga(TipoClima::nieve, engine::c_white);
        else if (gl.fondo == 3) c->rafaga(TipoClima::nieve, {255, 0, 0});
    }
}

void contr_nivel_comunidad::on_timer(int n) {
    if (en_pantalla != 1) return;
    engine::Game& g = *game;
    Globales& gl = globales(g);
    switch (n) {
        case alarma_bout::aparecer: crear_personajes(); break;
        case alarma_bout::fin_bout:
            if (puntuar != 2) break;
            crear_puntuacion(*room);
            puntuar = 3;
            break;
        case alarma_bout::soltar: {
            if (puntuar != 1) break;
            soltar_objeto(*room, g.rng, false);  // no coin is ever dropped in a shared level
            bool vivo = room->exists(gl.jugador[0]);
            set_timer(alarma_bout::soltar, static_cast<double>(g.rng.irandom_range(100, vivo ? 400 : 300)));
            break;
        }
        case alarma_bout::nombres: repartir_nombres(g, name); break;
        case alarma_bout::cuenta_atras:
            if (gl.jugabilidad == 0) {
                set_timer(alarma_bout::cuenta_atras, 20);
                temp_jugabilidad -= 1;
                if (temp_jugabilidad <= 0) gl.jugabilidad = 1;
            }
            break;
        default: break;
    }
}

void contr_nivel_comunidad::on_async(const engine::AsyncReply& r) {
    if (en_pantalla != 1) return;
    recibir_jugado(*game, r);
    recibir_puntuacion(*game, r);
}

void contr_nivel_comunidad::on_room_end() {
    if (en_pantalla != 1) return;
    game->audio().stop_all();
    // The count and the rating belong to this visit; a reply to either after leaving changes nothing.
    Globales& gl = globales(*game);
    gl.enviar_jugado = -1;
    gl.enviar_puntuacion = -1;
}

void contr_nivel_comunidad::on_draw() {
    if (en_pantalla != 1) return;
    engine::Game& g = *game;
    Globales& gl = globales(g);
    engine::Draw& d = g.draw;
    engine::Room& r = *room;

    if (gl.ganador_partida && *gl.ganador_partida >= 0 && *gl.ganador_partida < 4) {
        const int s = *gl.ganador_partida;
        d.set_font(engine::Font::large);
        d.set_align(engine::HAlign::center, engine::VAlign::middle);
        draw_text_outline2(g, texto(g, Texto::ganador), x, y, borde[s], 1, 1, color[s]);
    }

    d.set_font(engine::Font::small);
    d.set_align(engine::HAlign::center, engine::VAlign::middle);
    if (num_pos) {
        for (int i = 0; i < *num_pos && i < 4; ++i) {
            const double cx = 20 + 200 * (i + 1);
            d.set_alpha(1);
            if (personaje* p = r.get(gl.jugador[i]))
                dibujar_barra(g, cx - 50, 40, cx + 50, 55, p->vida * 10, borde[i], color[i], color[i], true, true);
            draw_text_outline3(g, std::to_string(gl.puntos_jugador[i]), cx, 20, borde[i], 1, 1, color[i]);
        }
    }
    draw_text_outline3(g, std::to_string(gl.temp), 1000, 20, engine::c_black, 1, 1, engine::c_white);
    if (gl.jugabilidad == 0 && puntuar == 1) {
        d.set_font(engine::Font::large);
        draw_text_outline2(g, std::to_string(temp_jugabilidad), r.width() / 2, r.height() / 2, engine::c_black, 1, 1,
                           engine::c_white);
    }

    if (puntuar == 3) {
        g.canvas().rectangle(0, 0, r.width(), r.height(), engine::c_black, 0.85, false);
        d.set_font(engine::Font::large);
        d.set_align(engine::HAlign::center, engine::VAlign::middle);
        d.set_color(engine::c_white);
        d.set_alpha(1);
        d.text(r.width() / 2, r.height() / 3 - 100,
               texto(g, gl.contr_puntuado == 1 ? Texto::nivel_puntuado : Texto::puntua_nivel));
    }
}

void contr_nivel_comunidad::fields(engine::FieldVisitor& v) {
    v.array("color", color);
    v.array("borde", borde);
    v.field("puntuar", puntuar);
    v.field("num_pos", num_pos);
    v.field("contr_ganador_partida", contr_ganador_partida);
    v.field("contr_ningun_personaje", contr_ningun_personaje);
    v.field("temp_jugabilidad", temp_jugabilidad);
    v.field("en_pantalla", en_pantalla);
}
