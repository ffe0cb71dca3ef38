// The player's fighter follows the movement pad and the attack button.
#pragma once

struct personaje;

/// Walking, jumping and attacking by the global `direccion` and the fighter's `pegar`; called each
/// frame while input is enabled.
void controlar_jugador(personaje& p);

/// What a fighter does while not attacking: its strike volume, flame, blade and beam go, its shot
/// reloads, and its weapon sounds stop. `nueva_variante` lets the next punch pick a new pose.
void terminar_ataque(personaje& p, bool nueva_variante);
