// Turrets: the two gun turrets, the crossbow and the missile launcher, which aim at the nearest fighter and shoot once
// it comes within range, and the flamethrower, which burns it.
#pragma once

#include <string_view>

#include "engine/instance.h"
#include "engine/kinds.h"
#include "engine/ref.h"
#include "level/kind_codes.h"
#include "state/tuning.h"

struct personaje;

/// What tells one shooting turret from another.
struct DatosTorreta {
    double alcance;               ///< pixels: arming by the distance between positions, the shot by the gap
    int Tuning::*espera_min;      ///< the tuning's delay before each shot, drawn anew each time it arms
    int Tuning::*espera_max;
    level::Kind proyectil;
    double escala;                ///< of the projectile's picture
    double largo, lado;           ///< the muzzle: along the barrel, and to its clockwise side
    std::string_view sonido;      ///< played with each shot
    bool calla_con_uno;           ///< holds fire once a single fighter is left
};

constexpr DatosTorreta datos_torreta(level::Kind k) {
    switch (k) {
        case level::Kind::arma_disparo2:
            return {700, &Tuning::espera_torreta_rapida_min, &Tuning::espera_torreta_rapida_max,
                    level::Kind::bala_normal, 0.75, 68, 5, "disparar_pistola", true};
        case level::Kind::ballesta:
            return {800, &Tuning::espera_ballesta_min, &Tuning::espera_ballesta_max, level::Kind::flecha, 1, 22, 0,
                    "disparar_flecha", true};
        case level::Kind::arma_misil:
            return {640, &Tuning::espera_lanzamisiles_min, &Tuning::espera_lanzamisiles_max, level::Kind::misil, 1, 78,
                    5, "disparar_misil", false};
        default:  // arma_disparo
            return {640, &Tuning::espera_torreta_min, &Tuning::espera_torreta_max, level::Kind::bala_normal, 1, 68, 5,
                    "disparar_pistola", true};
    }
}

constexpr engine::KindTraits rasgos_torreta(level::Kind k) {
    switch (k) {
        case level::Kind::arma_disparo2:
            return engine::KindTraits("arma_disparo2").in_palette({21, "Fast turret", "arma_disparo2", 24, 24});
        case level::Kind::ballesta:
            return engine::KindTraits("ballesta1").in_palette({12, "Crossbow", "ballesta1", 24, 24});
        case level::Kind::arma_misil:
            return engine::KindTraits("arma_misil").in_palette({11, "Missile launcher", "arma_misil", 24, 24});
        default: return engine::KindTraits("arma_disparo").in_palette({10, "Turret", "arma_disparo", 24, 24});
    }
}

/// The muzzle point of a barrel (`largo` along it, `lado` to its clockwise side) on a turret at (x, y) whose picture is
/// turned by `angulo` degrees. The factors are the game's own, a little off a true rotation.
void boca_torreta(double x, double y, double largo, double lado, double angulo, double& tx, double& ty);

/// A turret that shoots. The crossbow shows one whole picture per background and a loading animation that, when it
/// reaches its fourth picture while armed, looses one more arrow.
template <level::Kind K>
struct torreta : engine::Instance {
    static constexpr int code_of = level::code(K);
    static constexpr auto rasgos = rasgos_torreta(K);
    static constexpr DatosTorreta datos = datos_torreta(K);

    engine::Ref<personaje> inst;  ///< the target: the nearest fighter
    double direction = 0;         ///< degrees from the turret to its target
    int contr_disparo = 0;        ///< 1 while a shot is pending
    double tx = 0, ty = 0;        ///< the muzzle point

    /// Its timer, beside `alarma_fondo`: the pending shot goes.
    static constexpr int alarma_disparo = 1;

    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override {
        v.field("inst", inst);
        v.field("direction", direction);
        v.field("contr_disparo", contr_disparo);
        v.field("tx", tx);
        v.field("ty", ty);
    }
};

using arma_disparo = torreta<level::Kind::arma_disparo>;
using arma_disparo2 = torreta<level::Kind::arma_disparo2>;
using ballesta = torreta<level::Kind::ballesta>;
using arma_misil = torreta<level::Kind::arma_misil>;

extern template struct torreta<level::Kind::arma_disparo>;
extern template struct torreta<level::Kind::arma_disparo2>;
extern template struct torreta<level::Kind::ballesta>;
extern template struct torreta<level::Kind::arma_misil>;

/// The crossbow's picture frame at which its loading animation looses an arrow.
inline constexpr int ballesta_cuadro_disparo = 3;

/// Lights its flame while a fighter is within 400 pixels of it and puts it out as soon as none is.
struct arma_lanzallamas : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::arma_lanzallamas);
    static constexpr auto rasgos =
        engine::KindTraits("arma_lanzallamas").in_palette({22, "Flamethrower", "arma_lanzallamas", 24, 24});
    static constexpr double alcance = 400;
    static constexpr double largo = 80, lado = 0;

    engine::Ref<personaje> inst;
    double direction = 0;
    int contr_disparo = 0;  ///< 1 while its flame exists
    double tx = 0, ty = 0;
    engine::Handle llama;   ///< its flame `llama_arma`

    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_destroy() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override {
        v.field("inst", inst);
        v.field("direction", direction);
        v.field("contr_disparo", contr_disparo);
        v.field("tx", tx);
        v.field("ty", ty);
        v.field("llama", llama);
    }
};
