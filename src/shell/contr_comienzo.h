// The title controller: the match reset on entry, the start tap, the title's texts, the promotion
// overlay's timers and the back key's prompts.
#pragma once

#include "engine/audio.h"
#include "engine/instance.h"
#include "level/kind_codes.h"

struct contr_comienzo : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::contr_comienzo);

    /// Which question the back key opened: none, the rating prompt or the Plimzo prompt.
    enum Pregunta { ninguna = 0, de_puntuar = 1, de_otro_juego = 2 };

    /// Its timers: the promotion overlay opens, and closes.
    enum alarma : int { abre_promocion = 0, cierra_promocion = 1 };

    int en_portada = 0;  ///< 1 once it set up the room it stands in; a controller created later stays idle
    int pregunta = ninguna;
    int id_pregunta = -1;  ///< the open question's dialog handle
    engine::SoundHandle musica = -1;

    void on_create() override;
    void on_room_start() override;
    void on_room_end() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_async(const engine::AsyncReply& r) override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override;
};

/// The rating prompt: a yes/no question by the device's language.
void puntuar(contr_comienzo& c);
/// The Plimzo prompt.
void otro_juego(contr_comienzo& c);
