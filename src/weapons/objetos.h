// The 24 items that fall into a bout: ten weapons, eleven skin weapons, the life ball, the speed
// ball and the coin. Each falls, spins while free and acts once on the first fighter it touches.
#pragma once

#include <optional>

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"
#include "weapons/tabla_estilos.h"

/// What an item does to the fighter that takes it.
enum class Efecto {
    estilo,     ///< a fighting style for a while
    vida,       ///< health doubled
    velocidad,  ///< speed factor + 1 for the rest of the bout
    moneda,     ///< one coin, for the player's fighter only
};

struct DatosObjeto {
    int vida_frames;   ///< lifetime (timer 1)
    Efecto efecto;
    int estilo = 0;    ///< the style number it gives (`tipo_lucha`)
    int duracion = 0;  ///< frames the fighter keeps the style (its timer 2)
};

/// An item that gives a style: its lifetime and how long the style lasts; the style is the one
/// whose row names the item.
constexpr DatosObjeto da_estilo(level::Kind k, int vida_frames, int duracion) {
    return {vida_frames, Efecto::estilo, codigo(estilo_de_recogida(k).value()), duracion};
}

constexpr DatosObjeto datos_objeto(level::Kind k) {
    using K = level::Kind;
    switch (k) {
        case K::cuchillo: return da_estilo(k, 150, 300);
        case K::arma:
        case K::metralleta:
        case K::lanzallamas: return da_estilo(k, 150, 200);
        case K::escopeta: return da_estilo(k, 150, 150);
        case K::espada: return da_estilo(k, 150, 175);
        case K::magnum: return da_estilo(k, 100, 150);
        case K::ametralladora:
        case K::lanzamisil:
        case K::lanzalaser: return da_estilo(k, 100, 100);
        case K::bola_vida: return {300, Efecto::vida};
        case K::bola_velocidad: return {300, Efecto::velocidad};
        case K::moneda: return {300, Efecto::moneda};
        default: return da_estilo(k, 300, 300);  // the eleven skin weapons
    }
}

/// Degrees an item turns in every frame in which it overlaps no solid.
inline constexpr double giro_objeto = 5;
/// The item's timer: its lifetime.
inline constexpr int alarma_vida_objeto = 1;

/// One item kind. Its body is a light disc that rests on the arena and collides with the fighters
/// only to tell them apart: the first one touched takes the item.
template <level::Kind K>
struct objeto : engine::Instance {
    static constexpr int code_of = level::code(K);
    static constexpr auto rasgos = engine::KindTraits(level::kind_codes[level::code_index(code_of)].name);
    static constexpr DatosObjeto datos = datos_objeto(K);

    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_contact(engine::Instance& other) override;
    bool wants_contacts() const override { return true; }
    /// A circle a little inside the body, so an item lying on the floor overlaps no solid and spins on.
    std::optional<engine::Shape> shape_at(double px, double py) const override;
};

/// The radius of an item's body in pixels: the coin is smaller than the rest.
double radio_objeto(int code);

using cuchillo = objeto<level::Kind::cuchillo>;
using arma = objeto<level::Kind::arma>;
using metralleta = objeto<level::Kind::metralleta>;
using lanzallamas = objeto<level::Kind::lanzallamas>;
using escopeta = objeto<level::Kind::escopeta>;
using espada = objeto<level::Kind::espada>;
using magnum = objeto<level::Kind::magnum>;
using ametralladora = objeto<level::Kind::ametralladora>;
using lanzamisil = objeto<level::Kind::lanzamisil>;
using lanzalaser = objeto<level::Kind::lanzalaser>;
using machete_skin1 = objeto<level::Kind::machete_skin1>;
using daga_skin2 = objeto<level::Kind::daga_skin2>;
using flechas_skin3 = objeto<level::Kind::flechas_skin3>;
using espada_skin4 = objeto<level::Kind::espada_skin4>;
using bola_skin5 = objeto<level::Kind::bola_skin5>;
using bola_skin6 = objeto<level::Kind::bola_skin6>;
using guantes_skin7 = objeto<level::Kind::guantes_skin7>;
using bola_skin8 = objeto<level::Kind::bola_skin8>;
using icono_skin9 = objeto<level::Kind::icono_skin9>;
using espada_skin10 = objeto<level::Kind::espada_skin10>;
using casco_skin11 = objeto<level::Kind::casco_skin11>;
using bola_vida = objeto<level::Kind::bola_vida>;
using bola_velocidad = objeto<level::Kind::bola_velocidad>;
using moneda = objeto<level::Kind::moneda>;

/// The effect of an item on the fighter that takes it: its sound, then the style, health, speed or
/// coin. The item kinds call it on contact; it is apart so that it can be told in one place.
void tomar_objeto(engine::Instance& item, const DatosObjeto& d, engine::Instance& fighter);

extern template struct objeto<level::Kind::cuchillo>;
extern template struct objeto<level::Kind::arma>;
extern template struct objeto<level::Kind::metralleta>;
extern template struct objeto<level::Kind::lanzallamas>;
extern template struct objeto<level::Kind::escopeta>;
extern template struct objeto<level::Kind::espada>;
extern template struct objeto<level::Kind::magnum>;
extern template struct objeto<level::Kind::ametralladora>;
extern template struct objeto<level::Kind::lanzamisil>;
extern template struct objeto<level::Kind::lanzalaser>;
extern template struct objeto<level::Kind::machete_skin1>;
extern template struct objeto<level::Kind::daga_skin2>;
extern template struct objeto<level::Kind::flechas_skin3>;
extern template struct objeto<level::Kind::espada_skin4>;
extern template struct objeto<level::Kind::bola_skin5>;
extern template struct objeto<level::Kind::bola_skin6>;
extern template struct objeto<level::Kind::guantes_skin7>;
extern template struct objeto<level::Kind::bola_skin8>;
extern template struct objeto<level::Kind::icono_skin9>;
extern template struct objeto<level::Kind::espada_skin10>;
extern template struct objeto<level::Kind::casco_skin11>;
extern template struct objeto<level::Kind::bola_vida>;
extern template struct objeto<level::Kind::bola_velocidad>;
extern template struct objeto<level::Kind::moneda>;
