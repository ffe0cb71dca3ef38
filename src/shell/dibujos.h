// Pictures of the menus without behaviour: the game's logo and the title's art behind everything.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"
#include "shell/menu_comun.h"

struct logo : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::logo);
    static constexpr engine::KindTraits rasgos{"logo"};
    void on_create() override;
};

struct portada : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::portada);
    static constexpr engine::KindTraits rasgos{"portada"};
    void on_create() override;
};
