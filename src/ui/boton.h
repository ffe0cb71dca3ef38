// The generic button: grows while a finger is on it, acts when the finger is lifted on it.
#pragma once

#include "ui/salas.h"

namespace engine {
struct Instance;
}

/// A button's state and sizes; the instance that owns it keeps it as a member and dumps `pulsado`.
struct Boton {
    double escala_pulsado = 1.1;  ///< while a finger pressed on it is down
    double escala_suelto = 1;     ///< once a finger is lifted anywhere
    int pulsado = 0;              ///< 1 while a finger pressed on it is down
};

/// Runs this frame's touches over the button's collision box: a press on it grows it, a lift anywhere
/// returns it to rest. True when a finger was lifted on it, which is when the button acts.
bool atender_boton(engine::Instance& inst, Boton& b);

/// A button whose act is going to a room.
struct BotonSala {
    Boton boton;
    Sala destino;
};

/// `atender_boton`, then the room change when it was lifted on.
void atender_boton_sala(engine::Instance& inst, BotonSala& b);
