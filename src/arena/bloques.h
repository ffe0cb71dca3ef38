// Plain blocks and spike blocks: the solid ground and walls of an arena, in the room's background look.
#pragma once

#include "engine/instance.h"
#include "shell/kind_codes.h"

#define KORBO_BLOQUE(nombre)                                 \
    struct nombre : engine::Instance {                       \
        static constexpr int code_of = codigo::nombre;       \
        void on_create() override;                           \
        void on_timer(int n) override;                       \
    }

KORBO_BLOQUE(bloque_normal);
KORBO_BLOQUE(bloque_normal2);
KORBO_BLOQUE(bloque_pinche);
KORBO_BLOQUE(pinche2);

#undef KORBO_BLOQUE

namespace engine {
class Game;
}

/// Shared set-up of the static arena pieces: sprite, no stacking with its own kind, a static body
/// in collision group 1, and the background variant one frame later (timer `timer_fondo`).
/// Returns false when the piece removed itself.
bool iniciar_pieza(engine::Instance& pieza, const char* sprite, int timer_fondo);

/// Shows frame `fondo` - 1 of the piece's picture and stops it; other values keep frame 0.
void aplicar_fondo(engine::Instance& pieza);
