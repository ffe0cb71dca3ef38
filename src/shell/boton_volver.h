// The back button every screen places at (1200, 48).
#pragma once

#include <string>
#include <string_view>

#include "engine/instance.h"
#include "shell/kind_codes.h"

struct boton_volver : engine::Instance {
    static constexpr int code_of = codigo::boton_volver;
    int pulsado = 0;  ///< 1 while a finger pressed on it is down

    void on_create() override;
    void on_step() override;
    void fields(engine::FieldVisitor& v) override { v.field("pulsado", pulsado); }
};

/// Where the back button leads from a room.
std::string destino_boton_volver(std::string_view room);
