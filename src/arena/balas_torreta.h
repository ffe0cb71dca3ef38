// The turrets' projectiles: the bullet, the arrow and the homing missile. They kill the fighter they touch, whoever it
// is, and end at the first solid they meet once they are out of the block they were made in.
#pragma once

#include <optional>

#include "engine/instance.h"
#include "engine/kinds.h"
#include "engine/ref.h"
#include "level/kind_codes.h"

struct personaje;

/// What tells one turret projectile from another.
struct DatosBalaTorreta {
    double empuje;       ///< impulse a frame along its direction (the missile's towards its target)
    bool guiado;         ///< steers towards its target while the target lives
    double salida;       ///< frames it may take to leave a solid it was made in
    bool explota;        ///< an explosion where it ends by hitting something
    bool anillo_muro;    ///< the small grey ring where it hits a solid
    bool anillo_golpe;   ///< the ring where it kills
};

constexpr DatosBalaTorreta datos_bala_torreta(level::Kind k) {
    switch (k) {
        case level::Kind::flecha: return {80, false, 2.5, false, false, true};
        case level::Kind::misil: return {1, true, 1, true, false, false};
        default: return {60, false, 2.5, false, true, true};  // bala_normal
    }
}

template <level::Kind K>
struct bala_torreta : engine::Instance {
    static constexpr int code_of = level::code(K);
    static constexpr auto rasgos = engine::KindTraits(level::kind_codes[level::code_index(code_of)].name);
    static constexpr DatosBalaTorreta datos = datos_bala_torreta(K);

    engine::Ref<personaje> inst;       ///< the target
    std::optional<double> direccion;   ///< degrees; none until its turret sets it
    int contr_col = 0;                 ///< 1 while it is still inside the solid it was made in

    /// Its timers.
    enum alarma : int {
        salida = 1,   ///< made inside a solid: gone unless it has come out by then
        aparece = 2,  ///< the crossbow's arrow shows once its turret has turned it
    };

    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_contact(engine::Instance& other) override;
    void on_outside_room() override { destroy(); }
    bool wants_outside_event() const override { return true; }
    bool wants_contacts() const override { return true; }
    void fields(engine::FieldVisitor& v) override {
        v.field("inst", inst);
        v.field("direccion", direccion);
        v.field("contr_col", contr_col);
    }

    /// Ends it where it is with the effect of what it hit: a solid (`muro`) or a fighter.
    void impacto(bool muro);
};

using bala_normal = bala_torreta<level::Kind::bala_normal>;
using flecha = bala_torreta<level::Kind::flecha>;
using misil = bala_torreta<level::Kind::misil>;

extern template struct bala_torreta<level::Kind::bala_normal>;
extern template struct bala_torreta<level::Kind::flecha>;
extern template struct bala_torreta<level::Kind::misil>;

/// Sets a projectile's picture scale; its body follows (the fast gun turret's smaller bullet).
void escalar_bala(engine::Instance& bala, double escala);

/// The grey of the bullet's ring.
inline constexpr engine::Color gris_anillo{192, 192, 192};
