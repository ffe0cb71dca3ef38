// Fire: the trap that blows its flame on and off, the trap's flame, and the flamethrower turret's flame.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "engine/ref.h"
#include "level/kind_codes.h"

struct llama_obstaculo;

/// A heavy nozzle that falls onto what lies below it; 25 frames after it is made its flame starts burning and resting
/// in spells of 40 to 100 frames each.
struct trampa_fuego : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::trampa_fuego);
    static constexpr auto rasgos = engine::KindTraits("trampa_fuego").in_palette({13, "Fire trap", "trampa_fuego"});
    engine::Ref<llama_obstaculo> inst_fuego;  ///< its flame
    int contr_fuego = 0;                      ///< 1 once the flame cycle has started
    int fuego = 0;                            ///< 1 while the flame burns
    double tx = 0, ty = 0;                    ///< muzzle point

    void on_create() override;
    /// Its timers, beside `alarma_fondo`.
    enum alarma : int {
        despierta = 1,  ///< the trap starts to burn, 20 frames into the room
        llamarada = 2,  ///< the flame goes on or off
    };
    void on_timer(int n) override;
    void on_step() override;
    void on_destroy() override;
    void on_outside_room() override { destroy(); }
    bool wants_outside_event() const override { return true; }
    void fields(engine::FieldVisitor& v) override {
        v.field("inst_fuego", inst_fuego);
        v.field("contr_fuego", contr_fuego);
        v.field("fuego", fuego);
        v.field("tx", tx);
        v.field("ty", ty);
    }
};

/// The trap's flame: shown while it burns, it follows the trap's muzzle and kills one fighter it overlaps a frame; its
/// roar loops while it is shown.
struct llama_obstaculo : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::llama_obstaculo);
    static constexpr auto rasgos = engine::KindTraits("llama_obstaculo");
    engine::Handle id_creador;  ///< the trap; none at creation
    int contr_sonido = 0;       ///< 1 while its sound plays

    void on_create() override;
    void on_step() override;
    void on_destroy() override;
    void fields(engine::FieldVisitor& v) override {
        v.field("id_creador", id_creador);
        v.field("contr_sonido", contr_sonido);
    }
};

/// The flamethrower turret's flame: the turret makes it, sets `id_creador` and keeps its muzzle point; the flame roars
/// from creation to destruction.
struct llama_arma : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::llama_arma);
    static constexpr auto rasgos = engine::KindTraits("llama_arma");
    engine::Handle id_creador;

    void on_create() override;
    void on_step() override;
    void on_destroy() override;
    void fields(engine::FieldVisitor& v) override { v.field("id_creador", id_creador); }
};
