// Blades and saws: two spinning blades, the spinning saw and the saw that runs up and down its rail.
#pragma once

#include "engine/audio.h"
#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

// The blades and the saw `cierra` are bodies that stay where they are placed and turn; a fighter touching one dies by
// its own contact handling. The saw on a rail is no body: it moves itself and kills one fighter it overlaps a frame.
// All four sit at their cell's centre.

/// Spins `rotacion` degrees a frame while play is on.
struct cuchilla : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::cuchilla);
    static constexpr auto rasgos =
        engine::KindTraits("cuchilla").lethal().in_palette({15, "Blade", "cuchilla", 24, 24});
    int rotacion = 5;  ///< degrees a frame, counter-clockwise: 5 to 10, drawn at creation
    engine::SoundHandle sonido = -1;

    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_destroy() override;
    void fields(engine::FieldVisitor& v) override { v.field("rotacion", rotacion); }
};

/// The same, with a long two-edged blade of its own.
struct cuchilla2 : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::cuchilla2);
    static constexpr auto rasgos =
        engine::KindTraits("cuchilla2").lethal().in_palette({23, "Blade 2", "cuchilla2", 24, 24});
    int rotacion = 5;
    engine::SoundHandle sonido = -1;

    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_destroy() override;
    void fields(engine::FieldVisitor& v) override { v.field("rotacion", rotacion); }
};

/// Turns 15 degrees a frame outside the editor, through the countdown too.
struct cierra : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::cierra);
    static constexpr auto rasgos = engine::KindTraits("cierra").lethal().in_palette({16, "Saw", "cierra", 24, 24});
    engine::SoundHandle sonido = -1;

    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_destroy() override;
};

/// Rises 100 pixels from where it is placed, then swings 200 pixels down and up again at 5 pixels a frame, over its
/// rail; it runs and kills through the countdown too.
struct cierra2 : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::cierra2);
    static constexpr auto rasgos = engine::KindTraits("cierra2").in_palette({24, "Rail saw", "cierra2", 24, 24});
    double x_start = 0, y_start = 0;  ///< the centre of its run
    int mov = 1;                      ///< 1 moving up, 2 moving down
    engine::SoundHandle sonido = -1;

    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_draw() override;
    void on_destroy() override;
    void fields(engine::FieldVisitor& v) override {
        v.field("x_start", x_start);
        v.field("y_start", y_start);
        v.field("mov", mov);
    }
};

/// How far the saw on a rail runs from the centre of its run, and how fast.
inline constexpr double cierra2_recorrido = 100, cierra2_paso = 5;
