// What the turrets and the moving hazards share beyond the arena's conventions: the gap between two collision areas,
// turning, and the spinning pieces' blur.
#pragma once

#include "arena/pieza.h"
#include "engine/instance.h"

/// The gap between the bounding boxes of two instances' collision areas, 0 when they overlap; without an area, the
/// distance between their positions.
double hueco(const engine::Instance& a, const engine::Instance& b);

/// An angle turned by `grados`, kept within 0..360.
double girado(double angulo, double grados);

/// Draws a spinning piece with two faint copies of its picture trailing behind its turn of `paso` degrees a frame
/// (counter-clockwise when positive); without a turn, only the picture.
void dibujar_girando(engine::Instance& pieza, double paso);
