// The editor's play mode: one bout on the level, a fighter per spawn marker, and the way back.
#include <string>

#include "editor/archivo_nivel.h"
#include "editor/contr_editor2.h"
#include "editor/controles_editor.h"
#include "engine/game.h"
#include "fighters/controles.h"
#include "fighters/personaje.h"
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

// The borders of play mode, by the fill colours of the slots.
engine::Color borde_de(engine::Color relleno) {
    struct Par {
        engine::Color relleno, borde;
    };
    static const Par pares[] = {{{98, 211, 32}, {16, 160, 0}},
                                {{216, 185, 30}, {158, 158, 30}},
                                {{219, 42, 42}, {163, 0, 0}},
                                {{64, 131, 204}, {0, 19, 55}}};
    for (const Par& p : pares)
        if (p.relleno == relleno) return p.borde;
    return engine::c_black;
}

}  // namespace

void contr_editor2::iniciar_juego() {
    engine::Game& g = *game;
    Globales& gl = globales(g);
    room->view = {0, 0, 1280, 720};
    gl.zoom = 1;
    depth = -500;  // the HUD over the fighters

    num_pos.reset();
    gl.direccion.reset();
    gl.ganador_partida.reset();
    contr_ganador_partida = 0;
    gl.temp = 1000;
    contr_ningun_personaje = 1;
    gl.tipo_lucha = gl.skin_personaje;
    x = room->width() + 300;  // where the winner banner waits
    y = room->height() / 2;
    if (gl.fondo < 1 || gl.fondo > 5) gl.fondo = 1;

    set_timer(soltar, static_cast<double>(g.rng.irandom_range(100, 400)));
    gl.jugabilidad = 0;
    temp_jugabilidad = 3;
    set_timer(cuenta, 20);
    for (int i = 0; i < 4; ++i) {
        color[i] = color_de_ranura(gl.color_personaje, i).relleno;
        borde[i] = borde_de(color[i]);
    }
    set_timer(espaunear, 1);

    room->create<palanca_golpes>(room->view.x + 1140, room->view.y + 610);
    room->create<palanca_mov>(room->view.x + 140, room->view.y + 610);
    if (gl.probar == 1) room->create<stop_editor>(room->view.x + 64, room->view.y + 64);
    else colocar_boton_volver(*room);
    efecto_clima_ = engine::Room::ref(room->create<clima>(0, 0));
    if (gl.musica == 1) g.play_sound("musica" + std::to_string(g.rng.irandom_range(1, 3)), true);
}

void contr_editor2::crear_personajes() {
    Globales& gl = globales(*game);
    for (auto& j : gl.jugador) j.reset();
    // One fighter per marker in the room's order, up to the four slots there are colours for.
    int ranura = 0;
    const int marcas = room->count<contr_pos_jugadores>();
    for (int m = 0; m < marcas && ranura < 4; ++m) {
        auto* marca = static_cast<contr_pos_jugadores*>(room->nth(contr_pos_jugadores::code_of, m));
        if (!marca || marca->ocupado != 0) continue;
        ocupar_marca(*game, *marca, ranura, color[ranura]);
        ++ranura;
    }
    num_pos = ranura;
    if (ranura > 0) contr_ningun_personaje = 0;  // the empty-arena watch needs somebody to begin with
    set_timer(dar_nombres, 1);
}

void contr_editor2::paso_juego() {
    engine::Game& g = *game;
    Globales& gl = globales(g);
    if (g.input.key_released(engine::key::back)) {
        terminar_juego();
        return;
    }
    if (gl.ganador_partida) {
        if (contr_ganador_partida == 0) {
            contr_ganador_partida = 1;
            set_timer(fin, 100);
        }
        if (x > room->width() / 2) x -= 50;
    }
    if (contr_ganador_partida == 0) {
        gl.temp -= 1;
        if (gl.temp <= 0) {
            contr_ganador_partida = 1;
            set_timer(fin, 100);
        }
    }
    if (contr_ningun_personaje == 0 && room->count<personaje>() == 0) {
        contr_ningun_personaje = 1;
        set_timer(fin, 100);
    }
    // A bout controller in a level would run a second bout: this room runs its own.
    room->each<contr_juego>([](contr_juego& c) { c.destroy(); });
    if (clima* c = room->get(efecto_clima_)) {
        if (gl.fondo == 1) c->rafaga(TipoClima::lluvia, {192, 192, 192});
        else if (gl.fondo == 2) c->rafaga(TipoClima::nieve, engine::c_white);
        else if (gl.fondo == 3) c->rafaga(TipoClima::nieve, {255, 0, 0});
    }
}

void contr_editor2::on_timer(int n) {
    if (en_sala != 1) return;
    engine::Game& g = *game;
    Globales& gl = globales(g);
    if (n == fondos) {
        // A background chosen: every piece shows its variant of it from this frame on.
        for (engine::Instance* i : room->instances())
            if (!i->destroyed && level::stored_in_levels(i->code) && i->sprite_index >= 0 &&
                g.sprites[i->sprite_index].frames == 5)
                i->image_index = gl.fondo - 1;
        return;
    }
    if (gl.editor == 1) return;
    switch (n) {
        case espaunear: crear_personajes(); break;
        case fin: terminar_juego(); break;
        case soltar: {
            soltar_objeto(*room, g.rng, false);  // no coin falls in the editor's bouts
            const bool vivo = room->exists(gl.jugador[0]);
            set_timer(soltar, static_cast<double>(g.rng.irandom_range(100, vivo ? 400 : 300)));
            break;
        }
        case dar_nombres: repartir_nombres(g, name_); break;
        case cuenta:
            if (gl.jugabilidad == 0) {
                set_timer(cuenta, 20);
                temp_jugabilidad -= 1;
                if (temp_jugabilidad <= 0) gl.jugabilidad = 1;
            }
            break;
        default: break;
    }
}

void contr_editor2::on_room_end() {
    if (en_sala != 1) return;
    game->audio().stop_all();
    // A tour or a chooser left half way holds input off: the next room starts with it on.
    Globales& gl = globales(*game);
    if (gl.editor == 1 && (gl.paso_tutorial > 0 || gl.cambiar_fondo == 1)) {
        gl.paso_tutorial = 0;
        gl.cambiar_fondo = 0;
        gl.jugabilidad = 1;
    }
}

void contr_editor2::terminar_juego() {
    Globales& gl = globales(*game);
    if (gl.probar == 1) {
        gl.editor = 1;
        gl.probar = 1;
        gl.jugabilidad = 1;
        game->restart_room();
    } else {
        gl.jugabilidad = 1;
        ir_a_sala(*game, Sala::nivel_editor);
    }
}

void contr_editor2::probar_nivel() {
    Globales& g = globales(*game);
    if (room->count<contr_pos_jugadores>() < 2) {
        mostrar_mensaje(*game, Texto::dos_marcadores_probar);
        return;
    }
    const std::string texto_nivel = level::write_pieces(piezas_en_orden());
    game->workdir().remove(g.nivel_prueba);
    // Nowhere to write the test: the editor stays as it is rather than play an empty room.
    if (!game->workdir().write_atomic(g.nivel_prueba, texto_nivel + "\n")) return;
    g.editor = 0;
    g.probar = 1;
    game->restart_room();
}

void contr_editor2::dibujar_juego() {
    engine::Game& g = *game;
    Globales& gl = globales(g);
    engine::Draw& d = g.draw;
    if (gl.ganador_partida && *gl.ganador_partida >= 0 && *gl.ganador_partida < 4) {
        const int s = *gl.ganador_partida;
        d.set_font(engine::Font::large);
        d.set_align(engine::HAlign::center, engine::VAlign::middle);
        draw_text_outline2(g, texto(g, Texto::ganador), x, y, borde[s], 1, 1, color[s]);
    }
    // A column per marker, nothing before the spawn, and no coin count.
    d.set_font(engine::Font::small);
    d.set_align(engine::HAlign::center, engine::VAlign::middle);
    for (int i = 0; num_pos && i < *num_pos && i < 4; ++i) {
        const double cx = 20 + 200 * (i + 1);
        d.set_alpha(1);
        if (personaje* p = room->get(gl.jugador[i]))
            dibujar_barra(g, cx - 50, 40, cx + 50, 55, p->vida * 10, borde[i], color[i], color[i], true, true);
        draw_text_outline3(g, std::to_string(gl.puntos_jugador[i]), cx, 20, borde[i], 1, 1, color[i]);
    }
    draw_text_outline3(g, std::to_string(gl.temp), 1000, 20, engine::c_black, 1, 1, engine::c_white);
    if (gl.jugabilidad == 0) {
        d.set_font(engine::Font::large);
        draw_text_outline2(g, std::to_string(temp_jugabilidad), room->width() / 2, room->height() / 2, engine::c_black,
                           1, 1, engine::c_white);
    }
}
