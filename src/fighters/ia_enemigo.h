// The computer's fighters: they go for falling weapons, choose a target, chase it, jump at
// obstacles and attack in bursts when close enough.
#pragma once

#include "fighters/estilos.h"
#include "level/kind_codes.h"

struct personaje;

/// How the computer uses the fighter's style (its row's `ia`); the bare fists' for a number outside
/// the table. Null without a table.
const UsoEstilo* uso_estilo(const personaje& p);

/// The pickup kinds the computer goes for, in priority order: the ten weapons, then the eleven skin weapons.
/// The life ball, the speed ball and the coin are never sought.
inline constexpr level::Kind prioridad_armas[] = {
    level::Kind::cuchillo,      level::Kind::arma,          level::Kind::metralleta,    level::Kind::lanzallamas,
    level::Kind::escopeta,      level::Kind::espada,        level::Kind::magnum,        level::Kind::ametralladora,
    level::Kind::lanzamisil,    level::Kind::lanzalaser,    level::Kind::machete_skin1, level::Kind::daga_skin2,
    level::Kind::flechas_skin3, level::Kind::espada_skin4,  level::Kind::bola_skin5,    level::Kind::bola_skin6,
    level::Kind::guantes_skin7, level::Kind::bola_skin8,    level::Kind::icono_skin9,   level::Kind::espada_skin10,
    level::Kind::casco_skin11};

// Its distances and speeds are tuning (state/tuning.h): umbral_arma_ignora_objetivo, umbral_arma_camina,
// crecimiento_vista, vel_persecucion, tanteo_obstaculo.

/// `buscar_jugador`: from the last created fighter to the first, the first other than `p` whose
/// distance, rounded down, is below `p.dist_buscar_jug`; none when nobody is in sight.
personaje* buscar_jugador(personaje& p);

/// The computer's control of a fighter, once per frame in its update: the distances of its style,
/// and, while input is enabled, the pickup, the target, the chase, the jump, the attack and the
/// call of its aimed attack routine (or the clean-up when not attacking).
void controlar_enemigo(personaje& p);
