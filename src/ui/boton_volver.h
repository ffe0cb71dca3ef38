// The back button every screen places at (1200, 48).
#pragma once

#include "engine/instance.h"
#include "engine/room.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"
#include "ui/boton.h"

/// Leads to where the navigation table says for the room it is in.
struct boton_volver : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::boton_volver);
    static constexpr engine::KindTraits rasgos{"boton_volver"};
    BotonSala boton{{}, Sala::nivel_principio};

    void on_create() override;
    void on_step() override;
    void fields(engine::FieldVisitor& v) override { v.field("pulsado", boton.boton.pulsado); }
};

/// Every screen's back button at (1200, 48); a room that has one already keeps it alone (the mode
/// screen holds two controllers that both place it).
void colocar_boton_volver(engine::Room& room);
