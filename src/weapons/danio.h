// Damage rows, the victim a strike finds, and the white ring a blow shows.
#pragma once

#include "engine/instance.h"
#include "engine/room.h"

struct personaje;

/// The four health amounts of a hit; the victim's style's damage column picks one.
struct FilaDanio {
    double normal;
    double acorazado;  ///< the big sword's armour
    double blindado;   ///< the thrown blade's and the rocket's
    double protegido;  ///< the red laser beam's, the best protected
};

/// The amount of a row that the victim takes by its style's column; the normal amount outside the table.
double danio_para(const FilaDanio& fila, const personaje& victima);

/// The fist volume's rows by its `tipo`: fists, knife, wrestler's fists, boxer's fists.
inline constexpr FilaDanio filas_golpes[4] = {{1, 0.5, 0, 0}, {2, 1.5, 1, 0}, {5, 3, 2.5, 1}, {8, 6, 4, 2}};
/// The blade's rows by its `tipo` 1 (sword, dagger) and 2 (machete).
inline constexpr FilaDanio filas_espada[2] = {{5, 3.5, 2.5, 1}, {8, 6, 4, 2}};
/// The long blade (big sword, light sword).
inline constexpr FilaDanio fila_espada2 = {8, 6, 4, 2};
/// The flamethrower's flame, per frame of overlap.
inline constexpr FilaDanio fila_llama = {3, 2, 1.5, 1};

/// The fighter other than the creator that a strike area overlaps, the first in creation order;
/// none when nobody else is in it. The creator never counts, even when it overlaps its own strike.
personaje* victima_de(const engine::Instance& golpe, engine::Handle creador);

/// The white ring burst of a blow, drawn above everything, at a point; `tamano` on the scale of
/// 0 (small) to 2 (large).
void anillo_blanco(engine::Room& room, double x, double y, double tamano);

/// The ring a hit shows: a blow's size.
inline constexpr double tamano_anillo_golpe = 0.75;

/// A fighter's facing-right angle as it is facing `mirada` (1 right, -1 left): a becomes 180 - a,
/// kept within 0..360.
double angulo_mirando(double a, int mirada);
