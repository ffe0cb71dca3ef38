// Explosives: the barrel and the explosive block that arm when a fighter comes near, and the explosion.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

// The barrel and the block are armed by a fighter within 150 pixels, flash red and green for their fuse and then go off
// at their cell centre; what they share is in explosivos.cpp.

/// The explosives' timers.
namespace alarma_explosivo {
enum : int {
    parpadeo = 0,   ///< the warning light changes colour
    estallido = 1,  ///< the fuse has burnt down
    fondo = 2,      ///< the barrel's background variant
};
}  // namespace alarma_explosivo

struct explosivos : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::explosivos);
    static constexpr auto rasgos = engine::KindTraits("explosivos").in_palette({7, "Barrel", "explosivos"});
    int contr_expl = 0;                            ///< 0 idle, 1 armed, 2 gone off
    int contr_alarma = 0;                          ///< 1 once the countdown has started
    engine::Color color_centro = engine::c_black;  ///< the warning light

    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override;
};

struct bloque_explosivos : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::bloque_explosivos);
    static constexpr auto rasgos =
        engine::KindTraits("bloque_explosivos").in_palette({17, "Explosive block", "bloque_explosivos"});
    int contr_expl = 0;
    int contr_alarma = 0;
    engine::Color color_centro = engine::c_black;

    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override;
};

/// A blast that kills every fighter touching it, for as long as its animation runs. It does nothing else: it sets off
/// no other explosive, breaks nothing and pushes nothing.
struct explosion : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::explosion);
    static constexpr auto rasgos = engine::KindTraits("explosion").lethal();
    int edad = 0;  ///< frames shown so far

    void on_create() override;
    void on_step() override;
    void fields(engine::FieldVisitor& v) override { v.field("edad", edad); }
};

/// The pictures of the explosion's animation; it lasts as long as they take to run once.
int cuadros_explosion();
