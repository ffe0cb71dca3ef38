// Plain blocks and spike blocks: the solid ground and walls of an arena, in the room's background look.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

/// Shared set-up of the static arena pieces: sprite, no stacking with its own kind, a static body
/// in collision group 1, and the background variant one frame later (timer `timer_fondo`).
/// Returns false when the piece removed itself.
bool iniciar_pieza(engine::Instance& pieza, std::string_view sprite, int timer_fondo);

/// Shows frame `fondo` - 1 of the piece's picture and stops it; other values keep frame 0.
void aplicar_fondo(engine::Instance& pieza);

// The four pieces below only stand: their sprite, and their background variant on timer 0.

struct bloque_normal : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::bloque_normal);
    static constexpr auto rasgos = engine::KindTraits("bloque_normal").in_palette({1, "Block", "bloque_normal"});
    void on_create() override { iniciar_pieza(*this, rasgos.sprite, 0); }
    void on_timer(int n) override {
        if (n == 0) aplicar_fondo(*this);
    }
};

struct bloque_normal2 : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::bloque_normal2);
    static constexpr auto rasgos = engine::KindTraits("bloque_normal2").in_palette({0, "Block 2", "bloque_normal2"});
    void on_create() override { iniciar_pieza(*this, rasgos.sprite, 0); }
    void on_timer(int n) override {
        if (n == 0) aplicar_fondo(*this);
    }
};

struct bloque_pinche : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::bloque_pinche);
    static constexpr auto rasgos =
        engine::KindTraits("bloque_pinche").lethal().in_palette({3, "Spikes", "bloque_pinche"});
    void on_create() override { iniciar_pieza(*this, rasgos.sprite, 0); }
    void on_timer(int n) override {
        if (n == 0) aplicar_fondo(*this);
    }
};

struct pinche2 : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::pinche2);
    static constexpr auto rasgos = engine::KindTraits("pinche2").lethal().in_palette({4, "Spikes 2", "pinche2"});
    void on_create() override { iniciar_pieza(*this, rasgos.sprite, 0); }
    void on_timer(int n) override {
        if (n == 0) aplicar_fondo(*this);
    }
};
