// What the bout controller draws: the HUD of a fight room and the match verdict of the final room.
#pragma once

struct contr_juego;

/// The winner banner, the coins, a column per slot (health bar and bout wins), the timer and the
/// countdown.
void dibujar_hud(contr_juego& c);

/// The match verdict of `nivel_final`, in plain white text by the device's language.
void dibujar_final(contr_juego& c);
