// The seven projectiles: bodies pushed along their direction every frame until they hit a fighter or a solid.
#pragma once

#include <optional>

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"
#include "weapons/danio.h"

/// What tells one projectile kind from another.
struct DatosProyectil {
    double empuje;       ///< impulse along `dir` every frame
    FilaDanio Tuning::*fila;  ///< its damage row in the tuning (the bullet's by its `poder`, below)
    bool anillo;         ///< shows the white ring on a hit
    bool explota;        ///< leaves an explosion wherever it goes
    bool gira;           ///< spins 10 degrees a frame instead of pointing along its flight
};

constexpr DatosProyectil datos_proyectil(level::Kind k) {
    switch (k) {
        case level::Kind::misil_arma: return {60, &Tuning::danio_misil, false, true, false};
        case level::Kind::daga: return {60, &Tuning::danio_daga, true, false, false};
        case level::Kind::flecha_arma: return {60, &Tuning::danio_flecha, true, false, false};
        case level::Kind::batarang: return {60, &Tuning::danio_batarang, false, false, true};
        case level::Kind::tela_arana: return {60, &Tuning::danio_tela_arana, false, false, false};
        case level::Kind::misil_ironman: return {100, &Tuning::danio_misil_ironman, false, true, false};
        default: return {60, &Tuning::danio_bala, true, false, false};  // the bullet
    }
}

/// The bullet's rows by its `poder` 1, 2 and 3 (pistol and machine guns, shotgun, magnum).
inline constexpr FilaDanio Tuning::*filas_bala[3] = {&Tuning::danio_bala, &Tuning::danio_bala_escopeta,
                                                     &Tuning::danio_bala_magnum};

/// Degrees a spinning projectile turns each frame.
inline constexpr double giro_por_frame = 10;

/// One projectile kind. Its flight is the push of every frame against a strong damping, with the
/// world's gravity taken back, so it flies fast and straight; the rocket, pushed harder, is the fastest.
template <level::Kind K>
struct proyectil : engine::Instance {
    static constexpr int code_of = level::code(K);
    static constexpr auto rasgos = engine::KindTraits(level::kind_codes[level::code_index(code_of)].name);
    static constexpr DatosProyectil datos = datos_proyectil(K);

    std::optional<int> dir;     ///< flight direction in degrees; while none it is not pushed
    int poder = 1;              ///< the bullet's power 1..3: its damage row; breakable blocks read it too
    engine::Handle id_creador;  ///< the shooter, never hurt by its own projectile

    /// Set when it is ended far beyond the room, where it can meet nothing: it then leaves no explosion.
    bool perdido = false;

    void on_create() override;
    void on_step() override;
    void on_contact(engine::Instance& other) override;
    void on_destroy() override;
    bool wants_contacts() const override { return true; }
    void fields(engine::FieldVisitor& v) override {
        v.field("dir", dir);
        if constexpr (K == level::Kind::bala) v.field("poder", poder);
        v.field("id_creador", id_creador);
    }

    /// The damage row it hurts by.
    const FilaDanio& fila() const;
};

using bala = proyectil<level::Kind::bala>;
using misil_arma = proyectil<level::Kind::misil_arma>;
using daga = proyectil<level::Kind::daga>;
using flecha_arma = proyectil<level::Kind::flecha_arma>;
using batarang = proyectil<level::Kind::batarang>;
using tela_arana = proyectil<level::Kind::tela_arana>;
using misil_ironman = proyectil<level::Kind::misil_ironman>;

extern template struct proyectil<level::Kind::bala>;
extern template struct proyectil<level::Kind::misil_arma>;
extern template struct proyectil<level::Kind::daga>;
extern template struct proyectil<level::Kind::flecha_arma>;
extern template struct proyectil<level::Kind::batarang>;
extern template struct proyectil<level::Kind::tela_arana>;
extern template struct proyectil<level::Kind::misil_ironman>;

/// Whether a point lies so far beyond the room that nothing flying away from it can meet anything
/// again: pieces stand at most two cells outside the room and fighters die leaving it.
bool lejos_de_la_sala(const engine::Room& room, double x, double y);
