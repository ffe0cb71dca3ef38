// The press feedback of the community's buttons: a click, a larger or fainter look in front, and the
// act when the finger is lifted on the button, all only while input is unlocked.
#pragma once

namespace engine {
struct Instance;
}

/// What a button looks like while held, and where it stands when it rests.
struct Pulsacion {
    double escala = 1.1;     ///< drawing scale while held
    double alfa = 1;         ///< opacity while held
    double escala_suelta = 1;
    int profundidad = 0;     ///< its depth at rest; while held it comes in front of its neighbours
    int pulsado = 0;         ///< 1 while the finger that pressed it stays on it
    int dedo = -1;           ///< that finger
    bool clic_al_soltar = false;  ///< the click on the lift that acts rather than on the press
};

/// Runs this frame's touches over the button's collision box. A press while `jugabilidad` is 1 plays
/// the click (or the lift that acts does, by `clic_al_soltar`) and shows the held look; lifting that finger anywhere, or sliding it off, restores the
/// rest look. True when a finger was lifted on it while `jugabilidad` is 1: the button acts.
bool atender_pulsacion(engine::Instance& i, Pulsacion& p);

/// The rest look: scale, full opacity, its own depth.
void soltar_pulsacion(engine::Instance& i, Pulsacion& p);
