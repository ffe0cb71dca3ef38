// What the fighter's update, its control and its attacks share: its sounds and the airborne test.
#pragma once

struct personaje;

/// No solid entity one pixel below the fighter.
bool en_el_aire(const personaje& p);

/// Stops the fighter's looping weapon sounds.
void parar_sonidos_armas(personaje& p);

/// Stops the fighter's running-steps loop.
void parar_correr(personaje& p);
