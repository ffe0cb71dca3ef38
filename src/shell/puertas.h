// The doors of the walk-through rooms: the player's fighter enters a section by standing on one.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"
#include "ui/salas.h"
#include "ui/textos.h"

/// What tells the doors apart: the room behind each and the word on its sign.
struct DatosPuerta {
    Sala destino;
    Texto letrero;
};

constexpr DatosPuerta datos_puerta(level::Kind k) {
    switch (k) {
        case level::Kind::skins: return {Sala::sel_color, Texto::puerta_skins};
        case level::Kind::classic: return {Sala::nivel1, Texto::puerta_classic};  // the mode stays as it is
        case level::Kind::shared: return {Sala::comunidad, Texto::puerta_shared};
        case level::Kind::editor: return {Sala::nivel_editor, Texto::puerta_editor};
        default: return {Sala::nivel_principio2, Texto::puerta_play};
    }
}

/// Shared by the five doors. A door whose room is not built removes itself at creation: no door
/// leads nowhere.
void crear_puerta(engine::Instance& p, std::string_view sprite, Sala destino);
/// Every frame: `contr` falls by 2 while a fighter overlaps the door and is back at 100 when none
/// does; below 0 the game goes to the door's room, 51 frames after a fighter stepped on it.
void pisar_puerta(engine::Instance& p, int& contr, int& activar_contr, Sala destino);
/// The door, its sign, and while a fighter stands on it the bar of `contr` out of 100.
void dibujar_puerta(engine::Instance& p, int contr, int activar_contr, Texto letrero);

template <level::Kind K>
struct puerta : engine::Instance {
    static constexpr int code_of = level::code(K);
    static constexpr engine::KindTraits rasgos{level::find_code(code_of)->name};
    static constexpr DatosPuerta datos = datos_puerta(K);
    int contr = 100;
    int activar_contr = 0;

    void on_create() override { crear_puerta(*this, rasgos.sprite, datos.destino); }
    void on_step() override { pisar_puerta(*this, contr, activar_contr, datos.destino); }
    void on_draw() override { dibujar_puerta(*this, contr, activar_contr, datos.letrero); }
    void fields(engine::FieldVisitor& v) override {
        v.field("contr", contr);
        v.field("activar_contr", activar_contr);
    }
};

using play = puerta<level::Kind::play>;
using skins = puerta<level::Kind::skins>;
using classic = puerta<level::Kind::classic>;
using shared = puerta<level::Kind::shared>;
using editor = puerta<level::Kind::editor>;
