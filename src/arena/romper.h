// The breakable blocks: the one weapons break, the one that crumbles underfoot, and the debris both leave.
#pragma once

#include "arena/pieza.h"
#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

/// Broken by weapons: bullets and arrows wear its health down, missiles and the big balls break it. The key S breaks
/// every one in the room.
struct bloque_romper_armas : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::bloque_romper_armas);
    static constexpr auto rasgos =
        engine::KindTraits("bloque_romper_armas").in_palette({2, "Breakable", "bloque_romper_armas"});
    double vida = 10;

    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_contact(engine::Instance& other) override;
    bool wants_contacts() const override { return true; }
    void on_draw() override;
    void on_destroy() override;
    void fields(engine::FieldVisitor& v) override { v.field("vida", vida); }
};

/// Breaks 20 frames after a fighter first steps on it (or brushes its top edge), throbbing meanwhile.
struct bloque_romper : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::bloque_romper);
    static constexpr auto rasgos = engine::KindTraits("bloque_romper").in_palette({6, "Crumbling", "bloque_romper"});
    int romper = 0;         ///< 1 once a fighter touched the trigger strip; never undone
    int alarma_romper = 0;  ///< 1 once the break countdown is running

    /// Its timers: the break, the throb's two halves, and its background variant.
    enum alarma : int { rompe = 0, crece = 1, encoge = 2, fondo = 3 };

    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_contact(engine::Instance& other) override;
    bool wants_contacts() const override { return true; }
    void on_draw() override;
    void on_destroy() override;
    void fields(engine::FieldVisitor& v) override {
        v.field("romper", romper);
        v.field("alarma_romper", alarma_romper);
    }
};

/// The push each debris piece gets once at creation, applied at its own position.
constexpr engine::Vec2 fuerza_de_resto(level::Kind k) {
    switch (k) {
        case level::Kind::bloque_romper_part_arriba_izq: return {-5000, -5000};
        case level::Kind::bloque_romper_part_arriba_der: return {5000, -5000};
        case level::Kind::bloque_romper_part_abajo_izq: return {-5000, 5000};
        case level::Kind::bloque_romper_part_abajo_der: return {5000, 5000};
        case level::Kind::bloque_romper2_part_izq: return {-500, 0};
        case level::Kind::bloque_romper2_part_der: return {500, 0};
        default: return {0, 0};
    }
}

/// What every debris piece does: its background frame at creation, a push, a rest of 50 to 100 frames, then a fade of
/// 20 frames.
void crear_resto(engine::Instance& resto, std::string_view sprite, engine::Vec2 fuerza);
/// A debris piece's timer: its rest is over and it fades.
inline constexpr int alarma_resto_desvanece = 0;
void pasar_resto(engine::Instance& resto, int alfa);

/// A debris piece of a broken block. Its picture's origin is the corner of the block it came from, so the pieces made
/// at the block's corners (or at +20 for the middle slab) fit together as the block.
template <level::Kind K>
struct resto_bloque : engine::Instance {
    static constexpr int code_of = level::code(K);
    static constexpr auto rasgos = engine::KindTraits(level::find_code(code_of)->name);  // its sprite is its name
    int alfa = 0;  ///< 0 while resting, 1 while fading

    void on_create() override { crear_resto(*this, rasgos.sprite, fuerza_de_resto(K)); }
    void on_timer(int n) override {
        if (n == alarma_resto_desvanece) alfa = 1;
    }
    void on_step() override { pasar_resto(*this, alfa); }
    void fields(engine::FieldVisitor& v) override {
        v.field("alfa", alfa);
        v.field("image_alpha", image_alpha);
    }
};

using bloque_romper_part_arriba_izq = resto_bloque<level::Kind::bloque_romper_part_arriba_izq>;
using bloque_romper_part_arriba_der = resto_bloque<level::Kind::bloque_romper_part_arriba_der>;
using bloque_romper_part_abajo_izq = resto_bloque<level::Kind::bloque_romper_part_abajo_izq>;
using bloque_romper_part_abajo_der = resto_bloque<level::Kind::bloque_romper_part_abajo_der>;
using bloque_romper2_part_izq = resto_bloque<level::Kind::bloque_romper2_part_izq>;
using bloque_romper2_part_centro = resto_bloque<level::Kind::bloque_romper2_part_centro>;
using bloque_romper2_part_der = resto_bloque<level::Kind::bloque_romper2_part_der>;
