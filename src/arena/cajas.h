// The box: a heavy crate that falls, slides and tips over.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

struct cajas : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::cajas);
    static constexpr auto rasgos = engine::KindTraits("cajas").in_palette({5, "Box", "cajas"});
    void on_create() override;
};
