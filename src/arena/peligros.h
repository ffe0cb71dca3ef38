// What the turrets and the moving hazards share: the editor and input flags, the centring of the centred kinds, the
// gap between two collision areas, and the kinds they make by name.
#pragma once

#include <string_view>
#include <variant>

#include "engine/game.h"
#include "engine/instance.h"
#include "state/globales.h"

/// The game's globals as the arena reads them.
inline Globales& globales_de(const engine::Instance& i) { return globales(*i.game); }

/// The room is being edited: nothing moves, turns, shoots or sounds, and destruction leaves nothing behind.
inline bool editando(const engine::Instance& i) { return globales_de(i).editor == 1; }

/// Play is on: the countdown is over and no dialog or request holds the game.
inline bool en_juego(const engine::Instance& i) { return globales_de(i).jugabilidad == 1; }

/// No stacking of one kind: a piece whose collision area overlaps another of its kind removes itself and says true.
bool apilada(engine::Instance& pieza);

/// Destroys a fighter: its death handling runs.
void matar(engine::Instance& personaje);

/// Whether the room's pieces were laid out at cell corners (the fight rooms), so that the kinds the editor's palette
/// places at a cell's centre move there by (24, 24) on creation. The editor, a level file played as a bout and a shared
/// level hold them at their centres already.
bool sala_centra_piezas(const engine::Room& room);

/// Moves a centred kind to the centre of its cell where the room calls for it.
void centrar_en_celda(engine::Instance& pieza);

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
