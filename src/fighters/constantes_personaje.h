// The fighter's fixed numbers (its animation and the pad's directions) and its timers; its pushes,
// limits and durations are tuning (state/tuning.h).
#pragma once

/// Speeds are in pixels per frame; y grows downward, so "up" is a negative y.
namespace constantes_personaje {

constexpr double frames_nombre = 1;           ///< the player's name is taken one frame after creation

// Animation.
constexpr double vel_anim_parado = 0.4;       ///< sprite frames per game frame, standing and at creation
constexpr double umbral_correr = 0.1;         ///< px/frame: faster than this on the ground runs
constexpr double divisor_anim_correr = 3;     ///< running cycle speed = horizontal speed / this
constexpr double divisor_anim_aire = 10;      ///< jumping and falling strips run at |vertical speed| / this
constexpr double frame_tope_salto = 1;        ///< the jumping strip holds at this frame
constexpr double frame_tope_caida = 3;        ///< the falling strip holds at this frame

// The pad's direction in degrees: walking right, walking left, and the jump cone (half-open).
constexpr int andar_der_hasta = 70, andar_der_desde = 310;
constexpr int andar_izq_desde = 110, andar_izq_hasta = 230;
constexpr int saltar_desde = 30, saltar_hasta = 150;

}  // namespace constantes_personaje

/// The fighter's timers. It uses eight of an instance's twelve; 5, 9, 10 and 11 are free.
namespace alarma_personaje {
enum : int {
    salto = 0,           ///< the jump lock ends
    recarga = 1,         ///< a shot has reloaded
    fin_estilo = 2,      ///< a pickup's style wears off
    fin_ataque = 3,      ///< the computer's attack ends
    pausa_ataque = 4,    ///< the computer may attack again
    fin_empuje = 6,      ///< the knock-back force ends
    nombre = 7,          ///< the player's fighter takes the player's name
    recarga_rafaga = 8,  ///< a burst weapon has reloaded and its beam goes
};
}  // namespace alarma_personaje
