// The rules every arena piece follows: the grid, no stacking, the background variant, the editor and input flags.
#pragma once

#include <optional>
#include <string_view>

#include "engine/game.h"
#include "engine/instance.h"
#include "engine/physics.h"
#include "state/globales.h"

/// The arena grid: pieces stand on cells of 48 by 48 pixels, placed by their top-left corner.
inline constexpr double celda = 48;

/// The game's globals as the arena reads them.
inline Globales& globales_de(const engine::Instance& i) { return globales(*i.game); }

/// The room is being edited: bodies are static, nothing moves, shoots, burns or sounds, companions are not made and
/// destruction leaves nothing behind.
inline bool editando(const engine::Instance& i) { return globales_de(i).editor == 1; }

/// Play is on: the countdown is over and no dialog or request holds the game.
inline bool en_juego(const engine::Instance& i) { return globales_de(i).jugabilidad == 1; }

/// No stacking of one kind: when the piece's collision area at its position overlaps another of its kind, it removes
/// itself at once and this says true. The first piece on a spot stays.
bool apilada(engine::Instance& pieza);

/// Whether the room's pieces were laid out at cell corners (the fight rooms), so that the ten kinds the editor's
/// palette places at a cell's centre (the rotating laser, the turrets, the blades and saws) move there by (24, 24) on
/// creation. The editor, a level file played as a bout and a shared level hold them at their centres already.
bool sala_centra_piezas(const engine::Room& room);

/// Moves a centred kind to the centre of its cell where the room calls for it.
void centrar_en_celda(engine::Instance& pieza);

/// Shows frame `fondo` - 1 of the piece's picture and stops it; other values keep frame 0.
void aplicar_fondo(engine::Instance& pieza);

/// The timer on which most pieces show their background variant, set for the frame after their
/// creation (once the room's background is known). The pieces that use timer 0 for something else
/// name their own.
inline constexpr int alarma_fondo = 0;

/// The piece's body as given, but with density 0 (static) while editing. A solid piece must have one, with its
/// collision box inside the body's (the beams find what stops them through the bodies).
engine::BodySpec cuerpo_de_pieza(const engine::Instance& pieza, engine::BodySpec spec);
void crear_cuerpo(engine::Instance& pieza, const engine::BodySpec& spec);

/// A box body over the collision box of the piece's sprite, in the piece's own coordinates.
engine::BodySpec cuerpo_del_sprite(const engine::Instance& pieza);

/// Sets the drawing scale on both axes; the collision box follows it (the room is told).
void cambiar_escala(engine::Instance& pieza, double escala);

/// Destroys a fighter, killed by the piece `por`: its death handling runs (the burst, the death sound)
/// and the fighter keeps what killed it.
void matar(engine::Instance& personaje, const engine::Instance& por);

/// Whether a fighter is in the room, as the hazards that act only then ask.
bool hay_personajes(const engine::Instance& pieza);

/// The muzzle of a cell piece turned about its top-left corner: the centre of its cell at right angles; any other angle
/// keeps the point it had.
void punto_de_boca(double x, double y, double angulo, double& tx, double& ty);

/// Where a piece with a muzzle shoots from this frame (a fire trap, a fixed laser, a turret), or nothing for a kind
/// without one. The flames follow their creator's muzzle through this.
std::optional<engine::Vec2> boca_de(const engine::Instance& creador);
