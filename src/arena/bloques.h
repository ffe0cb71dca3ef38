// Plain blocks, spike blocks and trees: the ground, walls and scenery of an arena, in the room's background look.
#pragma once

#include "arena/pieza.h"
#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

/// Shared set-up of the solid blocks: sprite, no stacking with its own kind, a static body over
/// the cell in collision group 1, and the background variant one frame later (timer `timer_fondo`).
/// Returns false when the piece removed itself.
bool iniciar_pieza(engine::Instance& pieza, std::string_view sprite, int timer_fondo);

/// The same for scenery: no body, not solid, nothing stands on it.
bool iniciar_decorado(engine::Instance& pieza, std::string_view sprite, int timer_fondo);

// The pieces below only stand: their sprite, and their background variant on `alarma_fondo`.

struct bloque_normal : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::bloque_normal);
    static constexpr auto rasgos = engine::KindTraits("bloque_normal").in_palette({1, "Block", "bloque_normal"});
    void on_create() override { iniciar_pieza(*this, rasgos.sprite, alarma_fondo); }
    void on_timer(int n) override {
        if (n == alarma_fondo) aplicar_fondo(*this);
    }
};

struct bloque_normal2 : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::bloque_normal2);
    static constexpr auto rasgos = engine::KindTraits("bloque_normal2").in_palette({0, "Block 2", "bloque_normal2"});
    void on_create() override { iniciar_pieza(*this, rasgos.sprite, alarma_fondo); }
    void on_timer(int n) override {
        if (n == alarma_fondo) aplicar_fondo(*this);
    }
};

struct bloque_pinche : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::bloque_pinche);
    static constexpr auto rasgos =
        engine::KindTraits("bloque_pinche").lethal().in_palette({3, "Spikes", "bloque_pinche"});
    void on_create() override { iniciar_pieza(*this, rasgos.sprite, alarma_fondo); }
    void on_timer(int n) override {
        if (n == alarma_fondo) aplicar_fondo(*this);
    }
};

struct pinche2 : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::pinche2);
    static constexpr auto rasgos = engine::KindTraits("pinche2").lethal().in_palette({4, "Spikes 2", "pinche2"});
    void on_create() override { iniciar_pieza(*this, rasgos.sprite, alarma_fondo); }
    void on_timer(int n) override {
        if (n == alarma_fondo) aplicar_fondo(*this);
    }
};

// Trees are scenery: drawn behind the fighters, nothing stands on them and nothing stops at them.

struct arbol_chico : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::arbol_chico);
    static constexpr auto rasgos = engine::KindTraits("arbol_chico").in_palette({26, "Small tree", "arbol_chico"});
    void on_create() override { iniciar_decorado(*this, rasgos.sprite, alarma_fondo); }
    void on_timer(int n) override {
        if (n == alarma_fondo) aplicar_fondo(*this);
    }
};

struct arbol_grande : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::arbol_grande);
    static constexpr auto rasgos = engine::KindTraits("arbol_grande").in_palette({25, "Big tree", "arbol_grande"});
    void on_create() override { iniciar_decorado(*this, rasgos.sprite, alarma_fondo); }
    void on_timer(int n) override {
        if (n == alarma_fondo) aplicar_fondo(*this);
    }
};
