// The title's outward links: the game's own store button, the promoted games' button, and the
// overlay that promotes Plimzo from the second run on.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"
#include "shell/menu_comun.h"

/// Opens the game's own store page; pulses between 1 and 1.15.
struct fav : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::fav);
    static constexpr engine::KindTraits rasgos{"fav"};
    Pulso pulso{30};
    void on_create() override;
    void on_step() override;
    void on_draw() override { dibujar_con_sombra(*this); }
};

/// Opens the second promoted game's store page; pulses between 1 and 1.2 on the first image of its picture.
struct promocion_juego : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::promocion_juego);
    static constexpr engine::KindTraits rasgos{"promocion_juego"};
    Pulso pulso{40};
    void on_create() override;
    void on_step() override;
    void on_draw() override { dibujar_con_sombra(*this); }
};

/// The overlay's picture of Plimzo: a lift on it opens Plimzo's page and closes the overlay.
struct promocion_juego2 : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::promocion_juego2);
    static constexpr engine::KindTraits rasgos{"promocion_juego2"};
    void on_create() override;
    void on_step() override;
};

/// The overlay's close button, at 1.2 times its size.
struct sacar_publicidad : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::sacar_publicidad);
    static constexpr engine::KindTraits rasgos{"sacar_publicidad"};
    void on_create() override;
    void on_step() override;
};

/// The overlay's pulsing badge; it takes no input.
struct disponible_portada : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::disponible_portada);
    static constexpr engine::KindTraits rasgos{"disponible_portada"};
    Pulso pulso{40};
    void on_create() override;
    void on_step() override;
    void on_draw() override;
};
