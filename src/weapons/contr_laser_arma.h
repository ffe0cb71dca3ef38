// The far end of a fighter's beam: it walks out along the beam to the first solid thing, and sparks there.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "engine/particles.h"
#include "level/kind_codes.h"

struct personaje;

struct contr_laser_arma : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::contr_laser_arma);
    static constexpr auto rasgos = engine::KindTraits();  // the owner draws the beam; the end only sparks

    /// The beam's walk: steps of 5 pixels up to 1280 from the origin.
    static constexpr double paso = 5, alcance = 1280;
    /// Sparks emitted each drawn frame.
    static constexpr int chispas_por_frame = 5;

    engine::Handle id_creador;               ///< the fighter whose beam this is
    engine::Color color{255, 160, 64};       ///< orange; the red laser beam's is red
    double dis = 0;                          ///< the last free distance found along the beam
    engine::ParticleSystem chispas;          ///< sparks at the end point; they go with the room

    void on_create() override;
    void on_step() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override {
        v.field("id_creador", id_creador);
        v.field("color", color);
        v.field("dis", dis);
    }
};

/// Opens the laser gun's beam: an end at (`lx`, `ly`), kept in `inst_laser`; `laser` becomes 1.
void crea_laser_arma(personaje& p);
/// Opens the red laser beam: the same with a red end; `laser` becomes 3.
void crea_laser_superman(personaje& p);
