// The attack routines a fighter calls by its style: the weapons subsystem provides them, the
// composition root hands them to the fighter kind, so the fighters need not know the weapons.
#pragma once

#include <array>

#include "fighters/estilos.h"

struct personaje;

/// A routine acting on the calling fighter.
using RutinaLuchador = void (*)(personaje&);

struct Ataques {
    /// `pegar_<nombre>` of every style, by `tipo_lucha`; none where a style has none yet.
    std::array<RutinaLuchador, estilos_cantidad> jugador{};
    /// `pegar_<nombre>_enemigo`, the computer's aimed routines.
    std::array<RutinaLuchador, estilos_cantidad> enemigo{};
    /// Opens the laser gun's beam (style 10) and the red laser beam (style 19).
    RutinaLuchador crea_laser_arma = nullptr;
    RutinaLuchador crea_laser_superman = nullptr;
};

/// What the fighter's update does right after an attack routine: the beams of styles 10 and 19
/// open, and style 15 draws its web line, when `laser` is 0.
void terminar_rutina_de_ataque(personaje& p, const Ataques& a);
