// The numbers that set how the game feels, in one table: each with its name, unit, default and what
// it does. A run holds its own copy (`tuning(game)`), which every dump lists under "tuning" and a
// script's `set tuning NAME VALUE` changes for a test.
#pragma once

#include <string_view>
#include <vector>

#include "engine/fields.h"

namespace engine {
class Game;
}

/// The four health amounts of a hit; the victim's style's damage column picks one. In the table
/// a row is four entries, NAME.normal, NAME.acorazado, NAME.blindado and NAME.protegido.
struct FilaDanio {
    double normal;
    double acorazado;  ///< the big sword's armour
    double blindado;   ///< the thrown blade's and the rocket's
    double protegido;  ///< the red laser beam's, the best protected
};

// Forces are in newtons and impulses in newton-seconds, handed to the bodies as they are; speeds
// are in pixels per frame, distances in pixels, durations in frames, health in points of `vida`.
// y grows downward, so "up" is a negative y.
//
// X(type, name, default, unit, description)
// clang-format off
#define KORBO_TUNING(X) \
    /* the fighter's body */ \
    X(double, masa_luchador, 40, "kg", "the fighter's mass: with the world gravity a jump rises ~130 px, a walk ~6.3 px/frame") \
    X(double, friccion_luchador, 0.0434, "", "against the blocks' 0.5 it mixes to 0.147, whose grip brakes 16 m/s^2: a chase's 5 px/frame holds") \
    X(double, rebote_luchador, 0, "", "the fighter's restitution: it lands without bouncing") \
    X(double, freno_luchador, 0, "1/s", "the fighter's linear damping: only the speed limits hold it back") \
    X(double, freno_giro_luchador, 0, "1/s", "the fighter's angular damping (its rotation is fixed)") \
    /* the fighter's pushes */ \
    X(double, impulso_salto, 3000, "N*s", "upward, once per jump") \
    X(double, impulso_aire, 50, "N*s", "downward in every airborne frame: the extra gravity") \
    X(double, fuerza_andar, 20000, "N", "sideways while the pad is held; where a fighter's `vel_mov` starts") \
    X(double, fuerza_andar_arriba, 20, "N", "upward per unit of walking factor while walking") \
    X(double, impulso_golpe, 600000, "N*s", "along the blow, once, by whatever hits") \
    X(double, fuerza_golpe, 600000, "N", "along the blow, in every frame of the knock-back") \
    /* the fighter's limits, applied every frame before the control pushes */ \
    X(double, vel_max_x, 1, "px/frame", "horizontal speed limit, either way") \
    X(double, vel_max_y, 20, "px/frame", "vertical speed limit, either way") \
    X(double, margen_bajo_sala, 48, "px", "how far below the room's bottom a fighter may sink before it is out") \
    /* the fighter's durations */ \
    X(double, frames_salto, 20, "frames", "no new jump until they have passed") \
    X(double, frames_empuje, 10, "frames", "the knock-back force lasts this long after the first blow") \
    X(int, pausa_ataque_min, 30, "frames", "the computer's pause between attacks, drawn uniformly from here ...") \
    X(int, pausa_ataque_max, 50, "frames", "... to here") \
    /* the computer's chase */ \
    X(double, umbral_arma_ignora_objetivo, 200, "px", "a pickup this close or closer keeps the computer from choosing a target") \
    X(double, umbral_arma_camina, 400, "px", "a pickup closer than this is walked to") \
    X(double, crecimiento_vista, 5, "px", "how much the computer's sight grows in every frame with no target in sight") \
    X(double, vel_persecucion, 5, "px/frame", "the chase and pickup speed, before the style's walking factor") \
    X(double, tanteo_obstaculo, 5, "px", "how far to each side the computer looks for an obstacle to jump") \
    /* the falling items' bodies */ \
    X(double, masa_objeto, 0.5, "kg", "too light to shove a fighter it lands on") \
    X(double, friccion_objeto, 0.6, "", "an item's friction") \
    X(double, rebote_objeto, 0.25, "", "an item's restitution") \
    X(double, freno_objeto, 3, "1/s", "the air holds an item back: it floats down at ~12 px/frame where a fighter falls at 20") \
    /* the loose arena pieces' bodies, which stand on the blocks and are pushed about */ \
    X(double, friccion_pieza, 0.2, "", "friction of the fire trap, the fixed laser, the barrel and the boxes") \
    X(double, rebote_pieza, 0.1, "", "restitution of the fire trap, the fixed laser, the barrel and the explosive block") \
    X(double, freno_pieza, 0.1, "1/s", "linear damping of the fire trap, the fixed laser, the barrel and the balls") \
    X(double, freno_giro_pieza, 0.1, "1/s", "angular damping of the fire trap, the fixed laser, the barrel, the explosive block and the balls") \
    X(double, densidad_trampa_fuego, 100, "kg/m^2", "the fire trap's density") \
    X(double, densidad_laser_fijo, 100, "kg/m^2", "the fixed laser's density") \
    X(double, densidad_barril, 75, "kg/m^2", "the barrel's density (its body is only its foot)") \
    X(double, densidad_bloque_explosivos, 150, "kg/m^2", "the explosive block's density") \
    X(double, friccion_bloque_explosivos, 0.1, "", "the explosive block slides more easily than the other pieces") \
    X(double, freno_bloque_explosivos, 3, "1/s", "the explosive block's linear damping: a shove moves it only a little") \
    X(double, densidad_caja, 15, "kg/m^2", "the box's density: light enough to be shoved along") \
    X(double, rebote_caja, 0, "", "the box's restitution") \
    X(double, freno_caja, 2, "1/s", "the box's linear damping") \
    X(double, freno_giro_caja, 0.2, "1/s", "the box's angular damping") \
    X(double, densidad_pelota_grande, 500, "kg/m^2", "the two big rolling balls' density") \
    X(double, densidad_pelota_chica, 150, "kg/m^2", "the small rolling ball's density") \
    X(double, rebote_pelota, 0, "", "the balls' restitution: they roll, never bounce") \
    X(double, friccion_pelota, 0, "", "the balls' friction: their own push rolls them") \
    /* the turrets' delay before each shot, drawn anew each time one arms */ \
    X(int, espera_torreta_min, 30, "frames", "the turret's shortest delay") \
    X(int, espera_torreta_max, 50, "frames", "the turret's longest delay") \
    X(int, espera_torreta_rapida_min, 15, "frames", "the fast turret's shortest delay") \
    X(int, espera_torreta_rapida_max, 30, "frames", "the fast turret's longest delay") \
    X(int, espera_ballesta_min, 15, "frames", "the crossbow's shortest delay") \
    X(int, espera_ballesta_max, 30, "frames", "the crossbow's longest delay") \
    X(int, espera_lanzamisiles_min, 50, "frames", "the missile launcher's shortest delay") \
    X(int, espera_lanzamisiles_max, 50, "frames", "the missile launcher's longest delay") \
    /* damage rows, by what hits */ \
    X(FilaDanio, danio_golpes, (FilaDanio{1, 0.5, 0, 0}), "vida", "a blow of the bare fists") \
    X(FilaDanio, danio_cuchillo, (FilaDanio{2, 1.5, 1, 0}), "vida", "a blow with the knife") \
    X(FilaDanio, danio_golpes_luchador, (FilaDanio{5, 3, 2.5, 1}), "vida", "a blow of the wrestler's fists") \
    X(FilaDanio, danio_golpes_boxeador, (FilaDanio{8, 6, 4, 2}), "vida", "a blow of the boxer's fists") \
    X(FilaDanio, danio_espada, (FilaDanio{5, 3.5, 2.5, 1}), "vida", "a cut of the sword or the dagger's blade") \
    X(FilaDanio, danio_machete, (FilaDanio{8, 6, 4, 2}), "vida", "a cut of the machete") \
    X(FilaDanio, danio_espada_larga, (FilaDanio{8, 6, 4, 2}), "vida", "a cut of the big sword or the light sword") \
    X(FilaDanio, danio_llama, (FilaDanio{3, 2, 1.5, 1}), "vida", "the flamethrower's flame, per frame of overlap") \
    X(FilaDanio, danio_bala, (FilaDanio{3, 2, 1.5, 1}), "vida", "a bullet of power 1: the pistol's and the machine guns'") \
    X(FilaDanio, danio_bala_escopeta, (FilaDanio{5, 3.5, 2.5, 1.5}), "vida", "a bullet of power 2: the shotgun's") \
    X(FilaDanio, danio_bala_magnum, (FilaDanio{10, 7, 5, 3}), "vida", "a bullet of power 3: the magnum's") \
    X(FilaDanio, danio_misil, (FilaDanio{10, 7, 5, 3}), "vida", "the missile launcher's missile, before its explosion") \
    X(FilaDanio, danio_daga, (FilaDanio{7, 5, 3.5, 2}), "vida", "a thrown dagger") \
    X(FilaDanio, danio_flecha, (FilaDanio{8, 6, 4, 2}), "vida", "an arrow") \
    X(FilaDanio, danio_batarang, (FilaDanio{10, 7, 5, 3}), "vida", "the thrown blade") \
    X(FilaDanio, danio_tela_arana, (FilaDanio{10, 7, 5, 3}), "vida", "the web") \
    X(FilaDanio, danio_misil_ironman, (FilaDanio{16, 11, 8, 5}), "vida", "the rocket, before its explosion")
// clang-format on

struct Tuning {
#define KORBO_TUNING_MEMBER(type, name, value, unit, description) type name = value;
    KORBO_TUNING(KORBO_TUNING_MEMBER)
#undef KORBO_TUNING_MEMBER

    /// Every entry under its name in the table's order (a damage row as its four columns), for the
    /// dump and the script's `set tuning`.
    void fields(engine::FieldVisitor& v);
};

/// An entry as the table describes it.
struct EntradaTuning {
    std::string_view nombre;
    std::string_view unidad;
    std::string_view descripcion;
};

/// The table's entries in its order.
const std::vector<EntradaTuning>& entradas_tuning();

/// The run's tuning.
Tuning& tuning(engine::Game& game);
const Tuning& tuning(const engine::Game& game);
