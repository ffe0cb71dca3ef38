// The attack sound shared by the player's routines and the computer's.
#include "weapons/pegar_comun.h"

#include "engine/game.h"
#include "fighters/personaje.h"

void sonido_de_ataque(personaje& p, std::string_view nombre, bool bucle, Asa asa) {
    if (p.contr_sonido_atacar != 0) return;
    p.contr_sonido_atacar = 1;
    engine::SoundHandle h = p.game->play_sound(nombre, bucle);
    if (asa) p.*asa = h;
}

void callar(personaje& p, Asa asa) {
    engine::SoundHandle& h = p.*asa;
    if (h >= 0) p.game->audio().stop(h);
    h = -1;
}
