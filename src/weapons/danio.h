// Damage rows, the victim a strike finds, and the white ring a blow shows.
#pragma once

#include "engine/instance.h"
#include "engine/room.h"
#include "state/tuning.h"

struct personaje;


/// The amount of a row that the victim takes by its style's column; the normal amount outside the table.
double danio_para(const FilaDanio& fila, const personaje& victima);

/// The fist volume's row by its `tipo` 0..3 (fists, knife, wrestler's fists, boxer's fists; clamped).
const FilaDanio& fila_golpes(const Tuning& t, int tipo);
/// The blade's row by its `tipo` 1 (sword, dagger) and 2 (machete; clamped).
const FilaDanio& fila_espada(const Tuning& t, int tipo);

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
