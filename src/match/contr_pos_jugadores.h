// The spawn marker: where a fighter appears at the start of a bout.
#pragma once

#include "engine/instance.h"
#include "shell/kind_codes.h"

struct contr_pos_jugadores : engine::Instance {
    static constexpr int code_of = codigo::contr_pos_jugadores;
    int ocupado = 0;  ///< 1 once a fighter was spawned on it

    void on_create() override;
    void fields(engine::FieldVisitor& v) override { v.field("ocupado", ocupado); }
};
