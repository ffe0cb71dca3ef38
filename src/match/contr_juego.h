// The bout controller: background, countdown, spawn, drops, the bout timer and the decision.
#pragma once

#include <string>
#include <vector>

#include "engine/instance.h"
#include "engine/ref.h"
#include "level/kind_codes.h"

struct clima;
struct contr_pos_jugadores;
struct personaje;

/// A bout controller's timers (the level bout's and the shared level's alike).
namespace alarma_bout {
enum : int {
    aparecer = 0,       ///< the fighters come out at their spawns
    fin_bout = 1,       ///< the bout is over: a level bout moves on, a shared level asks for a rating
    soltar = 2,         ///< an item falls, and the next is timed
    nombres = 5,        ///< the computer's fighters take their names
    cuenta_atras = 6,   ///< a step of the countdown before input opens
};
}  // namespace alarma_bout

struct contr_juego : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::contr_juego);

    engine::Color color[4];
    engine::Color borde[4];
    int temp_jugabilidad = 3;
    int contr_ganador_partida = 0;
    int contr_ningun_personaje = 1;
    int contr_ganador = 0;
    engine::Ref<clima> efecto_clima;  ///< the room's rain or snow
    std::vector<std::string> name;    ///< the nickname pool, filled when the names are handed out

    void on_create() override;
    void on_room_start() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_room_end() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override;

    bool sala_de_pelea() const;
};

namespace engine {
class Rng;
}

/// A drop: four times in five one of the ten weapon pickups, else one of the skin weapons and
/// power-ups, at a random x from 32 to the room's width less 32, just above the top edge. The bout
/// controller drops the coin too; the edited and shared levels' controllers leave it out. Returns
/// the kind code dropped.
int soltar_objeto(engine::Room& room, engine::Rng& rng, bool con_moneda);

/// Slot `ranura`'s fighter, come out on `marca` in `color` and kept in the slot's global; slot 0 is
/// the player's, in the style it chose. The marker is taken. Every controller that spawns on markers
/// (the bout's, the edited level's, the shared level's) makes its fighters here.
personaje* ocupar_marca(engine::Game& game, contr_pos_jugadores& marca, int ranura, engine::Color color);
