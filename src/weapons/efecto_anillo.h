// The white ring burst of a blow: it spreads and fades above everything, then goes.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

struct efecto_anillo : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::efecto_anillo);
    static constexpr auto rasgos = engine::KindTraits("anillo");

    /// Frames from its burst to its end.
    static constexpr int duracion = 10;

    double tamano = 0.75;  ///< 0 small .. 2 large: how far the ring spreads
    engine::Color color = engine::c_white;
    int edad = 0;          ///< frames since the burst

    void on_create() override;
    void on_step() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override {
        v.field("tamano", tamano);
        v.field("color", color);
        v.field("edad", edad);
    }

    /// The radius the ring has spread to, in pixels.
    double radio() const;
};
