// The blade volumes: a sword-like strike that hurts once and then stays harmless for 5 frames.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

/// Frames a blade stays harmless after a hit; its timer 1 counts them.
inline constexpr int frames_bloqueo_hoja = 5;
/// The blades' timer: the hit lock ends.
inline constexpr int alarma_bloqueo_hoja = 1;

/// The sword, machete and dagger blade. Its rotation turns its shape and is the knock-back direction.
struct contr_espada : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::contr_espada);
    static constexpr auto rasgos = engine::KindTraits("contr_espada");

    engine::Handle id_creador;  ///< the owning fighter
    int tipo = 1;               ///< strike kind 1..2, picks the damage row
    int contr_col = 0;          ///< hit lock: 1 for 5 frames after each hit

    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void fields(engine::FieldVisitor& v) override;
};

/// The long blade of the big sword and the light sword, with the heavier row.
struct contr_espada2 : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::contr_espada2);
    static constexpr auto rasgos = engine::KindTraits("contr_espada2");

    engine::Handle id_creador;
    int tipo = 1;
    int contr_col = 0;

    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void fields(engine::FieldVisitor& v) override;
};
