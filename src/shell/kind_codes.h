// The fixed code of every entity kind. Levels and drops store these numbers, so they never change;
// kinds that no level holds take free numbers in between.
#pragma once

namespace codigo {

// arena pieces that levels hold
constexpr int bloque_normal = 0;
constexpr int bloque_normal2 = 1;
constexpr int bloque_romper_armas = 2;
constexpr int bloque_romper = 7;
constexpr int bloque_pinche = 11;
constexpr int pinche2 = 12;
constexpr int cajas = 13;
constexpr int laser_mov = 14;
constexpr int bloque_laser = 15;
constexpr int laser_fijo = 16;
constexpr int trampa_fuego = 17;
constexpr int pelota_gigante_izq = 22;
constexpr int pelota_grande_der = 23;
constexpr int pelota_chica = 24;
constexpr int arbol_chico = 25;
constexpr int arbol_grande = 26;
constexpr int bloque_explosivos = 27;
constexpr int explosivos = 28;
constexpr int arma_disparo = 30;
constexpr int arma_disparo2 = 31;
constexpr int arma_lanzallamas = 32;
constexpr int ballesta = 34;
constexpr int arma_misil = 36;
constexpr int trampa_cae = 38;
constexpr int cuchilla = 39;
constexpr int cuchilla2 = 40;
constexpr int cierra = 41;
constexpr int cierra2 = 42;
constexpr int contr_pos_jugadores = 48;

// dropped items
constexpr int cuchillo = 71;
constexpr int arma = 72;
constexpr int metralleta = 73;
constexpr int lanzallamas = 74;
constexpr int escopeta = 75;
constexpr int espada = 76;
constexpr int magnum = 77;
constexpr int ametralladora = 78;
constexpr int lanzamisil = 79;
constexpr int lanzalaser = 80;
constexpr int machete_skin1 = 81;
constexpr int daga_skin2 = 82;
constexpr int flechas_skin3 = 83;
constexpr int espada_skin4 = 84;
constexpr int bola_skin5 = 85;
constexpr int bola_skin6 = 86;
constexpr int guantes_skin7 = 87;
constexpr int bola_skin8 = 88;
constexpr int icono_skin9 = 89;
constexpr int espada_skin10 = 90;
constexpr int casco_skin11 = 91;
constexpr int bola_vida = 92;
constexpr int bola_velocidad = 93;
constexpr int moneda = 94;

// kinds no level holds
constexpr int personaje = 3;
constexpr int contr_juego = 4;
constexpr int palanca_mov = 5;
constexpr int palanca_golpes = 6;
constexpr int boton_volver = 8;
constexpr int explosion = 9;

}  // namespace codigo
