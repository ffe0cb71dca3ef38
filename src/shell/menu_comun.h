// What the title and menu kinds share: leaving shared levels, the drop shadow and the pulsing.
#pragma once

#include <optional>

#include "ui/salas.h"

namespace engine {
class Game;
struct Instance;
}  // namespace engine

/// A title or menu kind created in a shared level removes itself, so a downloaded level that lists
/// one leaves nothing of it. True when it went.
bool quitar_en_nivel_comunidad(engine::Instance& i);

/// Whether a finger was lifted on the instance this frame (its collision box at its scale).
bool levantado_sobre(engine::Instance& i);

/// The picture in black at 50 % opacity offset by (+5, +5), then the picture at its scale.
void dibujar_con_sombra(engine::Instance& i);

/// A drawing scale that grows by 0.005 a frame from 1 to `tope` and shrinks back at the same rate,
/// over and over. Counted in whole steps, so it meets 1 and the top exactly.
struct Pulso {
    int pasos_tope;  ///< (tope - 1) / 0.005
    int paso = 0;
    int sentido = 1;
    double escala() const { return 1 + 0.005 * paso; }
    void avanzar() {
        paso += sentido;
        if (paso >= pasos_tope) sentido = -1;
        else if (paso <= 0) sentido = 1;
    }
};
