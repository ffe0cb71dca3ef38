// The bout controller: entry set-up, countdown, spawn, drops and the bout watch.
#include "match/contr_juego.h"

#include <string_view>

#include "engine/game.h"
#include "fighters/personaje.h"
#include "match/clima.h"
#include "match/colores.h"
#include "match/contr_pos_jugadores.h"
#include "match/hud.h"
#include "match/nombres.h"
#include "match/secuencia.h"
#include "state/globales.h"
#include "ui/boton_volver.h"
#include "ui/salas.h"

namespace {

constexpr auto armas = level::drop_list<level::Drop::weapon>();
constexpr auto otros = level::drop_list<level::Drop::extra>();
static_assert(armas.size() == 10 && otros.size() == 14, "the drop lists hold 10 weapons and 14 extras");
static_assert(otros.back() == level::code(level::Kind::moneda), "the coin closes the second list");

}  // namespace

int soltar_objeto(engine::Room& room, engine::Rng& rng, bool con_moneda) {
    // Four in five a weapon; else one of the others, the coin last among them and left out on request.
    const int64_t extras = static_cast<int64_t>(otros.size()) - (con_moneda ? 0 : 1);
    int tirada = static_cast<int>(rng.irandom_range(1, 5));
    int tipo = tirada <= 4 ? armas[static_cast<size_t>(rng.irandom_range(0, static_cast<int64_t>(armas.size()) - 1))]
                           : otros[static_cast<size_t>(rng.irandom_range(0, extras - 1))];
    double px = static_cast<double>(rng.irandom_range(32, static_cast<int64_t>(room.width()) - 32));
    room.create(tipo, px, -32);
    return tipo;
}

bool contr_juego::sala_de_pelea() const { return !es_sala_de_paso(room->name()); }

void contr_juego::on_create() {
    // A shared level runs its own controller; one placed in it would run a second bout.
    if (es_sala(room->name(), Sala::nivel_comunidad)) destroy();
}

void contr_juego::on_room_start() {
    engine::Game& g = *game;
    Globales& gl = globales(g);
    const std::string& sala = room->name();

    // 1. Background.
    if (es_sala(sala, Sala::nivel_principio) || es_sala(sala, Sala::nivel_principio2) || es_sala(sala, Sala::nivel1))
        gl.fondo = 1;
    else
        gl.fondo = static_cast<int>(g.rng.irandom_range(1, 5));

    // 2. The bout's state.
    gl.direccion.reset();
    gl.ganador_partida.reset();
    contr_ganador_partida = 0;
    gl.temp = 1000;
    contr_ningun_personaje = 1;
    gl.tipo_lucha = gl.skin_personaje;

    // 3. Off the right edge, where the winner banner waits.
    x = room->width() + 300;
    y = room->height() / 2;

    // 4. Drops in a fight room; no crown in a walk-through room.
    if (sala_de_pelea())
        set_timer(alarma_bout::soltar, static_cast<double>(g.rng.irandom_range(50, 250)));
    else
        gl.ganador.reset();

    // 5. Countdown.
    gl.jugabilidad = 0;
    temp_jugabilidad = 3;
    set_timer(alarma_bout::cuenta_atras, 20);

    // 6. Slot colours.
    for (int i = 0; i < 4; ++i) {
        ColorRanura c = color_de_ranura(gl.color_personaje, i);
        color[i] = c.relleno;
        borde[i] = c.borde;
    }

    // 7. Spawn next frame.
    set_timer(alarma_bout::aparecer, 1);

    // 8. The match verdict of the last room: a tie for the most wins is the player's.
    if (es_sala(sala, Sala::nivel_final)) {
        const int* p = gl.puntos_jugador;
        contr_ganador = p[0] >= p[1] && p[0] >= p[2] && p[0] >= p[3] ? 1 : 0;
    }

    // 9. Behind everything in a walk-through room; in a fight, the HUD over the fighters.
    depth = sala_de_pelea() ? -500 : 500;

    // 10. and 11.
    colocar_boton_volver(*room);
    efecto_clima = engine::Room::ref(room->create<clima>(0, 0));
    if (gl.musica == 1) {
        int pista = static_cast<int>(g.rng.irandom_range(1, 3));
        g.play_sound("musica" + std::to_string(pista), true);
    }
}

void contr_juego::on_step() {
    engine::Game& g = *game;
    Globales& gl = globales(g);

    if (g.input.key_pressed(engine::key::back)) {
        // Rooms outside the list (a level file, a test) are fights too.
        ir_a_sala(g, destino_tecla_atras(room->name()).value_or(Sala::nivel_principio));
    }
    if (g.input.key_pressed('A')) g.restart_room();

    // 1. A winner: the move-on countdown starts and the banner slides in.
    if (sala_de_pelea() && gl.ganador_partida) {
        if (contr_ganador_partida == 0) {
            contr_ganador_partida = 1;
            set_timer(alarma_bout::fin_bout, 100);
        }
        if (x > room->width() / 2) x -= 50;
    }
    // 2. The bout timer.
    if (contr_ganador_partida == 0) {
        gl.temp -= 1;
        if (gl.temp <= 0) {
            contr_ganador_partida = 1;
            set_timer(alarma_bout::fin_bout, 100);
        }
    }
    // 3. An empty arena.
    if (contr_ningun_personaje == 0 && room->count<personaje>() == 0) {
        contr_ningun_personaje = 1;
        set_timer(alarma_bout::fin_bout, 100);
    }
    // The weather: one more burst a frame, by room and background.
    if (clima* c = room->get(efecto_clima)) {
        const engine::Color plata{192, 192, 192};
        if (!sala_de_pelea() || gl.fondo == 1) c->rafaga(TipoClima::lluvia, plata);
        else if (gl.fondo == 2) c->rafaga(TipoClima::nieve, engine::c_white);
        else if (gl.fondo == 3) c->rafaga(TipoClima::nieve, {255, 0, 0});
    }
}

void contr_juego::on_draw() {
    if (es_sala(room->name(), Sala::nivel_final)) dibujar_final(*this);
    else if (sala_de_pelea()) dibujar_hud(*this);
}

void contr_juego::on_timer(int n) {
    engine::Game& g = *game;
    Globales& gl = globales(g);
    switch (n) {
        case alarma_bout::aparecer: {
            for (auto& j : gl.jugador) j.reset();
            if (sala_de_pelea()) {
                for (int i = 0; i < gl.cant_enemigos && i < 4; ++i) {
                    auto* marca = static_cast<contr_pos_jugadores*>(room->nth(contr_pos_jugadores::code_of, i));
                    if (!marca || marca->ocupado != 0) continue;
                    ocupar_marca(g, *marca, i, color[i]);
                }
                contr_ningun_personaje = 0;
            } else {
                personaje* p = room->create<personaje>(648, 96);
                gl.jugador[0] = engine::Room::ref(p);
                p->color = color[0];
                p->num = 0;
                p->jugador = 1;
            }
            set_timer(alarma_bout::nombres, 1);
            break;
        }
        case alarma_bout::fin_bout:
            pasar_de_sala(g);
            break;
        case alarma_bout::soltar: {
            soltar_objeto(*room, g.rng, true);
            bool vivo = room->exists(gl.jugador[0]);
            set_timer(alarma_bout::soltar, static_cast<double>(g.rng.irandom_range(50, vivo ? 250 : 300)));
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

void contr_juego::on_room_end() { game->audio().stop_all(); }

personaje* ocupar_marca(engine::Game& game, contr_pos_jugadores& marca, int ranura, engine::Color color) {
    Globales& gl = globales(game);
    personaje* p = game.room().create<personaje>(marca.x, marca.y);
    gl.jugador[static_cast<size_t>(ranura)] = engine::Room::ref(p);
    p->color = color;
    p->num = ranura;
    if (ranura == 0) {
        p->jugador = 1;
        p->tipo_lucha = gl.tipo_lucha;
    }
    marca.ocupado = 1;
    return p;
}

void contr_juego::fields(engine::FieldVisitor& v) {
    v.array("color", color);
    v.array("borde", borde);
    v.field("temp_jugabilidad", temp_jugabilidad);
    v.field("contr_ganador_partida", contr_ganador_partida);
    v.field("contr_ningun_personaje", contr_ningun_personaje);
    v.field("contr_ganador", contr_ganador);
}
