// Lasers: the fixed emitter with its straight beam, the rotating laser on its base, and their beams' end markers.
#pragma once

#include <vector>

#include "arena/chispas.h"
#include "engine/instance.h"
#include "engine/kinds.h"
#include "engine/ref.h"
#include "level/kind_codes.h"

struct contr_laser_fijo;
struct contr_laser_mov;

/// A fixed emitter: a heavy body that falls onto what lies below and shines its beam out of its cell centre, straight
/// up while unturned. The beam kills one fighter a frame.
struct laser_fijo : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::laser_fijo);
    static constexpr auto rasgos = engine::KindTraits("laser_fijo").in_palette({8, "Laser", "laser_fijo"});
    engine::Ref<contr_laser_fijo> inst_laser;  ///< the beam's end marker
    int laser = 0;                             ///< 1 when a beam exists (made outside the editor)
    double tx = 0, ty = 0;                     ///< muzzle point

    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_draw() override;
    void on_destroy() override;
    void on_outside_room() override { destroy(); }
    bool wants_outside_event() const override { return true; }
    void fields(engine::FieldVisitor& v) override {
        v.field("inst_laser", inst_laser);
        v.field("laser", laser);
        v.field("tx", tx);
        v.field("ty", ty);
    }
};

/// Where a fixed laser's beam ends: it walks the beam out to the first solid piece and sparks there.
struct contr_laser_fijo : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::contr_laser_fijo);
    static constexpr auto rasgos = engine::KindTraits("contr_laser");
    engine::Ref<laser_fijo> id_creador;
    double dis = 0;  ///< length of the free part of the beam, in pixels

    void on_create() override;
    void on_step() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override {
        v.field("id_creador", id_creador);
        v.field("dis", dis);
    }

    Chispas chispas;                       // drawing only
    std::vector<engine::Instance*> cerca;  // the beam walk's scratch list
};

/// The rotating laser: it sits in its base's cell and turns its beam clockwise, a degree a frame, while nothing solid
/// presses on it from below.
struct laser_mov : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::laser_mov);
    // the palette places it at the cell centre
    static constexpr auto rasgos =
        engine::KindTraits("laser_mov").in_palette({9, "Rotating laser", "laser_mov", 24, 24});
    engine::Ref<contr_laser_mov> inst_laser;
    int laser = 0;

    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_draw() override;
    void on_destroy() override;
    void fields(engine::FieldVisitor& v) override {
        v.field("inst_laser", inst_laser);
        v.field("laser", laser);
    }
};

/// The rotating laser's base: scenery that the laser turns on. Levels store it beside its laser.
struct bloque_laser : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::bloque_laser);
    static constexpr auto rasgos = engine::KindTraits("bloque_laser");
    void on_create() override;
    void on_timer(int n) override;
};

struct contr_laser_mov : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::contr_laser_mov);
    static constexpr auto rasgos = engine::KindTraits("contr_laser");
    engine::Ref<laser_mov> id_creador;
    double dis = 0;

    void on_create() override;
    void on_step() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override {
        v.field("id_creador", id_creador);
        v.field("dis", dis);
    }

    Chispas chispas;
    std::vector<engine::Instance*> cerca;
};

/// The beam walk: from (x0, y0) along `dir`, in steps of 5 below 1280, the last distance at which the marker's
/// collision area is free of solid pieces; `dis` when the very first step is blocked.
double caminar_rayo(engine::Instance& marca, double x0, double y0, double dir, double dis,
                    std::vector<engine::Instance*>& cerca);


