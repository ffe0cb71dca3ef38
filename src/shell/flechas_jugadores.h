// The title's player-count arrows: one fewer or one more fighter per bout, 2 to 4 round and round.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"
#include "ui/boton.h"

/// A lift on the arrow (while `promocion` is 0) moves `cant_enemigos` by `paso`, wrapping within
/// 2..4, and writes it to the settings file at once.
void atender_flecha(engine::Instance& f, Boton& b, int paso);

template <level::Kind K, int Paso>
struct flecha_jugadores : engine::Instance {
    static constexpr int code_of = level::code(K);
    static constexpr engine::KindTraits rasgos{level::find_code(code_of)->name};
    Boton boton;

    void on_create() override;
    void on_step() override { atender_flecha(*this, boton, Paso); }
    void fields(engine::FieldVisitor& v) override { v.field("pulsado", boton.pulsado); }
};

using jugador_izq = flecha_jugadores<level::Kind::jugador_izq, -1>;
using jugador_der = flecha_jugadores<level::Kind::jugador_der, +1>;

/// The sprite and the shared set-up.
void crear_flecha(engine::Instance& f, std::string_view sprite);

template <level::Kind K, int Paso>
void flecha_jugadores<K, Paso>::on_create() {
    crear_flecha(*this, rasgos.sprite);
}
