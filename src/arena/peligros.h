// What the turrets and the moving hazards share beyond the arena's conventions: the gap between two collision areas,
// and turning.
#pragma once

#include "arena/pieza.h"
#include "engine/instance.h"

/// The gap between the bounding boxes of two instances' collision areas, 0 when they overlap; without an area, the
/// distance between their positions.
double hueco(const engine::Instance& a, const engine::Instance& b);

/// An angle turned by `grados`, kept within 0..360.
double girado(double angulo, double grados);
