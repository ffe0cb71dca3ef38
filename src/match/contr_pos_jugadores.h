// The spawn marker: where a fighter appears at the start of a bout.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

struct contr_pos_jugadores : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::contr_pos_jugadores);
    // placed at the top centre of the touched cell
    static constexpr auto rasgos =
        engine::KindTraits("contr_pos_jugadores").in_palette({27, "Fighter spot", "contr_pos_jugadores", 24, 0});
    int ocupado = 0;  ///< 1 once a fighter was spawned on it

    void on_create() override;
    void fields(engine::FieldVisitor& v) override { v.field("ocupado", ocupado); }
};
