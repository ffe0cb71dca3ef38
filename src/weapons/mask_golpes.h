// The fist and knife strike volume: it follows its fighter and hurts whoever it overlaps, every frame.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

struct mask_golpes : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::mask_golpes);
    static constexpr auto rasgos = engine::KindTraits("mask_golpes");

    engine::Handle id_creador;  ///< the fighter that owns it; set by the creator at once
    int tipo = 0;               ///< strike kind 0..3, picks the damage row
    int dir = 45;               ///< knock-back direction in degrees; the creator always sets it

    void on_create() override;
    void on_step() override;
    void fields(engine::FieldVisitor& v) override {
        v.field("id_creador", id_creador);
        v.field("tipo", tipo);
        v.field("dir", dir);
    }
    /// The player's three reaches follow the frame; the computer's aimed shapes are sprites of
    /// their own. Mirrored when the attacker faces left.
    std::optional<engine::Shape> shape_at(double px, double py) const override;
};
