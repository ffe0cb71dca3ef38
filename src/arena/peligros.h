// What the turrets and the moving hazards share beyond the arena's conventions: the gap between two collision areas,
// turning, the spinning pieces' blur.
#pragma once

#include <string_view>
#include <variant>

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

/// An instance of a kind known by its name, or null when this build has no such kind.
/// `desde` is the instance that makes it, in its room.
engine::Instance* crear_por_nombre(engine::Instance& desde, std::string_view tipo, double x, double y);

/// Sets a field of an instance by its name, as the script's `set` does, for kinds this code knows only by name. False
/// when the kind has no field of that name and type.
bool poner_campo(engine::Instance& i, std::string_view nombre, std::variant<double, engine::Color, engine::Handle> valor);
