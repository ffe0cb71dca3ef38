// The rating overlay of a shared level: five stars that grow in, the restart button and the button
// back to the browser.
#pragma once

#include "community/pulsacion.h"
#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

namespace engine {
class Room;
}

/// What the overlay's buttons share: they grow in from nothing by 0.05 a frame, and press alike.
struct BotonPuntuar {
    double crecer = 0;  ///< 0 to 1 over 20 frames
    Pulsacion pulsacion{1.2, 1, 1, -1000};
};

void crear_boton_puntuar(engine::Instance& i, BotonPuntuar& b, std::string_view sprite);
/// Grows it and runs the touches; true when it was lifted on while input is unlocked.
bool atender_boton_puntuar(engine::Instance& i, BotonPuntuar& b);
void dibujar_boton_puntuar(engine::Instance& i, const BotonPuntuar& b, engine::Color tinte);

/// A tap on star n rates the level n stars, once per device.
void puntuar_con(engine::Instance& i, int estrellas);
/// Star n's tint: every star lit until the level is rated, then those up to the rating.
engine::Color tinte_estrella(engine::Instance& i, int estrellas);

template <level::Kind K, int N>
struct estrella_puntuar : engine::Instance {
    static constexpr int code_of = level::code(K);
    static constexpr engine::KindTraits rasgos{"estrella_puntuar"};
    BotonPuntuar boton;

    void on_create() override { crear_boton_puntuar(*this, boton, rasgos.sprite); }
    void on_step() override {
        if (atender_boton_puntuar(*this, boton)) puntuar_con(*this, N);
    }
    void on_draw() override { dibujar_boton_puntuar(*this, boton, tinte_estrella(*this, N)); }
    void fields(engine::FieldVisitor& v) override {
        v.field("crecer", boton.crecer);
        v.field("pulsado", boton.pulsacion.pulsado);
    }
};

using estrella_puntuar1 = estrella_puntuar<level::Kind::estrella_puntuar1, 1>;
using estrella_puntuar2 = estrella_puntuar<level::Kind::estrella_puntuar2, 2>;
using estrella_puntuar3 = estrella_puntuar<level::Kind::estrella_puntuar3, 3>;
using estrella_puntuar4 = estrella_puntuar<level::Kind::estrella_puntuar4, 4>;
using estrella_puntuar5 = estrella_puntuar<level::Kind::estrella_puntuar5, 5>;

/// Plays the same level again from its start.
struct boton_reiniciar : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::boton_reiniciar);
    static constexpr engine::KindTraits rasgos{"boton_reiniciar"};
    BotonPuntuar boton;

    void on_create() override { crear_boton_puntuar(*this, boton, rasgos.sprite); }
    void on_step() override;
    void on_draw() override { dibujar_boton_puntuar(*this, boton, engine::c_white); }
    void fields(engine::FieldVisitor& v) override {
        v.field("crecer", boton.crecer);
        v.field("pulsado", boton.pulsacion.pulsado);
    }
};

/// Back to the browser.
struct boton_volver_menu : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::boton_volver_menu);
    static constexpr engine::KindTraits rasgos{"boton_volver_menu"};
    BotonPuntuar boton;

    void on_create() override { crear_boton_puntuar(*this, boton, rasgos.sprite); }
    void on_step() override;
    void on_draw() override { dibujar_boton_puntuar(*this, boton, engine::c_white); }
    void fields(engine::FieldVisitor& v) override {
        v.field("crecer", boton.crecer);
        v.field("pulsado", boton.pulsacion.pulsado);
    }
};

/// The overlay: the stars at y 300, 110 pixels apart about the room's middle, the two buttons under
/// them, and the back button brought in front of it all.
void crear_puntuacion(engine::Room& room);
