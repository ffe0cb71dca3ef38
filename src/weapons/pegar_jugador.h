// The player's attack routines, one per fighting style: straight ahead, the way the fighter faces.
#pragma once

struct personaje;

void pegar_golpes(personaje& p);
void pegar_cuchillo(personaje& p);
void pegar_arma(personaje& p);
void pegar_metralleta(personaje& p);
void pegar_lanzallamas(personaje& p);
void pegar_escopeta(personaje& p);
void pegar_espada(personaje& p);
void pegar_magnum(personaje& p);
void pegar_ametralladora(personaje& p);
void pegar_lanzamisil(personaje& p);
void pegar_lanzalaser(personaje& p);
void pegar_machete(personaje& p);
void pegar_daga(personaje& p);
void pegar_flecha(personaje& p);
void pegar_espada_grande(personaje& p);
void pegar_tela_arana(personaje& p);
void pegar_golpes_luchador(personaje& p);
void pegar_golpes_boxeador(personaje& p);
void pegar_batarang(personaje& p);
void pegar_laser_superman(personaje& p);
void pegar_espada_luz(personaje& p);
void pegar_misil_ironman(personaje& p);


/// Where a routine puts what it creates, facing right: offset from the fighter, and angle.
struct Colocacion {
    double dx, dy, angulo;
};

/// The blades' three variants, low, middle and high: the short blade's and the long blade's.
inline constexpr Colocacion cortes_espada[3] = {{54, 18, 315}, {55, -11, 10}, {45, -55, 40}};
inline constexpr Colocacion cortes_espada2[3] = {{68, 27, 335}, {70, -10, 10}, {58, -60, 40}};
