// The tap buttons of the menu screens: the three game modes and the sections.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"
#include "ui/boton.h"
#include "ui/salas.h"
#include "ui/textos.h"

/// What tells the tap buttons apart.
struct DatosBotonMenu {
    Sala destino;           ///< for `random`, the arenas as a whole
    int modo;               ///< the game mode it sets, or -1 for none
    double escala_pulsado;
    bool espera_promocion;  ///< its press and lift feedback waits, like its act, for `promocion` = 0
    bool sombra;
    Texto etiqueta;
};

constexpr DatosBotonMenu datos_boton_menu(level::Kind k) {
    switch (k) {
        case level::Kind::clasico: return {Sala::nivel_principio_2, 0, 1.1, true, true, Texto::boton_clasico};
        case level::Kind::normal: return {Sala::nivel1, 1, 1.1, true, true, Texto::boton_normal};
        case level::Kind::random: return {Sala::nivel1, 2, 1.1, true, true, Texto::boton_random};
        case level::Kind::editor_nivel: return {Sala::nivel_editor, -1, 1.1, true, true, Texto::boton_editor_nivel};
        case level::Kind::comunidad: return {Sala::comunidad, -1, 1.1, true, true, Texto::boton_comunidad};
        default: return {Sala::sel_color, -1, 1.2, false, false, Texto::boton_cambiar_color};
    }
}

void crear_boton_menu(engine::Instance& b, Boton& boton, std::string_view sprite, const DatosBotonMenu& d);
/// The touches of the frame; lifted on the button with `promocion` = 0, its act: the mode, then the room.
void atender_boton_menu(engine::Instance& b, Boton& boton, const DatosBotonMenu& d);
void dibujar_boton_menu(engine::Instance& b, const DatosBotonMenu& d);

template <level::Kind K>
struct boton_menu : engine::Instance {
    static constexpr int code_of = level::code(K);
    static constexpr engine::KindTraits rasgos{level::find_code(code_of)->name};
    static constexpr DatosBotonMenu datos = datos_boton_menu(K);
    Boton boton;

    void on_create() override { crear_boton_menu(*this, boton, rasgos.sprite, datos); }
    void on_step() override { atender_boton_menu(*this, boton, datos); }
    void on_draw() override { dibujar_boton_menu(*this, datos); }
    void fields(engine::FieldVisitor& v) override { v.field("pulsado", boton.pulsado); }
};

// `random` is also a C library function; the buttons go by the template's name.
using clasico = boton_menu<level::Kind::clasico>;
using normal = boton_menu<level::Kind::normal>;
using boton_random = boton_menu<level::Kind::random>;
using editor_nivel = boton_menu<level::Kind::editor_nivel>;
using comunidad = boton_menu<level::Kind::comunidad>;
using cambiar_color_pers = boton_menu<level::Kind::cambiar_color_pers>;
