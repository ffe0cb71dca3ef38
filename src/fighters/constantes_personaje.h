// The fighter's numbers: pushes and limits in the physics' units, durations in frames, and its timers.
#pragma once

/// Forces are in newtons and impulses in newton-seconds, handed to the body as they are; speeds
/// are in pixels per frame; y grows downward, so "up" is a negative y.
namespace constantes_personaje {

// The body, whose mass sets what the pushes below make of it: light enough for a brisk walk, while
// the world's strong gravity keeps the jump at about two and a half cells and brings it down fast.
constexpr double masa = 40;                   ///< kg: with the world gravity a jump rises ~130 px, a walk ~6.3 px/frame
constexpr double friccion = 0.0434;           ///< against the blocks' 0.5 this mixes to 0.147, whose grip
                                              ///< with the world gravity brakes 16 m/s², a chase's 5 px/frame holds

// Pushes.
constexpr double impulso_salto = 3000;        ///< N·s upward, once per jump
constexpr double impulso_aire = 50;           ///< N·s downward in every airborne frame: the extra gravity
constexpr double fuerza_andar = 20000;        ///< N sideways while the pad is held; the start of `vel_mov`
constexpr double fuerza_andar_arriba = 20;    ///< N upward per unit of walking factor while walking
constexpr double impulso_golpe = 600000;      ///< N·s along the blow, once, by whatever hits
constexpr double fuerza_golpe = 600000;       ///< N along the blow, in every frame of the knock-back

// Limits, applied every frame before the control pushes.
constexpr double vel_max_x = 1;               ///< px/frame, either way
constexpr double vel_max_y = 20;              ///< px/frame, either way
constexpr double margen_bajo_sala = 48;       ///< px below the room's bottom the fighter may sink

// Durations, in frames.
constexpr double frames_salto = 20;           ///< no new jump until they have passed
constexpr double frames_empuje = 10;          ///< the knock-back force lasts this long after the first blow
constexpr double frames_nombre = 1;           ///< the player's name is taken one frame after creation
constexpr int pausa_ataque_min = 30;          ///< the computer's pause between attacks, drawn uniformly
constexpr int pausa_ataque_max = 50;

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
