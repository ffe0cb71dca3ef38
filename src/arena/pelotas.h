// The three balls: heavy bodies pushed across the arena every frame of play, killing the fighters they touch.
#pragma once

#include "engine/audio.h"
#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

// The two large balls share one size, the width of the picture `pelota`; the small ball is as wide as its own. In play
// their bodies do not turn: the roll that is seen is the picture's angle, turned by hand each frame.

/// Rolls left.
struct pelota_gigante_izq : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::pelota_gigante_izq);
    static constexpr auto rasgos =
        engine::KindTraits("pelota").lethal().in_palette({18, "Giant ball", "pelota"});
    engine::SoundHandle sonido = -1;  ///< its rumble, looping

    void on_create() override;
    void on_step() override;
    void on_destroy() override;
    void fields(engine::FieldVisitor& v) override { v.field("sonido", sonido); }
};

/// Rolls right.
struct pelota_grande_der : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::pelota_grande_der);
    static constexpr auto rasgos =
        engine::KindTraits("pelota_grande").lethal().in_palette({19, "Big ball", "pelota_grande"});
    engine::SoundHandle sonido = -1;

    void on_create() override;
    void on_step() override;
    void on_destroy() override;
    void fields(engine::FieldVisitor& v) override { v.field("sonido", sonido); }
};

/// Rolls left until it runs into a plain block `bloque_normal` on its own row, then right for good; it goes when it
/// leaves the room.
struct pelota_chica : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::pelota_chica);
    static constexpr auto rasgos =
        engine::KindTraits("pelota_chica").lethal().in_palette({20, "Small ball", "pelota_chica"});
    engine::SoundHandle sonido = -1;
    int contr_dir = 1;  ///< 1 rolling left, 2 rolling right

    void on_create() override;
    void on_step() override;
    void on_contact(engine::Instance& other) override;
    void on_destroy() override;
    void on_outside_room() override { destroy(); }
    bool wants_outside_event() const override { return true; }
    bool wants_contacts() const override { return true; }
    void fields(engine::FieldVisitor& v) override {
        v.field("sonido", sonido);
        v.field("contr_dir", contr_dir);
    }
};
