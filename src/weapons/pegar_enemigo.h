// The computer's attack routines, one per fighting style: aimed at the target in seven sectors.
#pragma once

// Each call finds the target through the fighter's `buscar_jugador`, then leaves pose, handles and
// reload state in the fighter's own fields for the next call to pick up. `rutinas_enemigo` is
// positional, so an entry's index must match the style code its routine poses with:
// `pegar_lanzallama_enemigo` sits at index 4 and uses style 4.
struct personaje;

void pegar_golpes_enemigo(personaje& p);
void pegar_cuchillo_enemigo(personaje& p);
void pegar_arma_enemigo(personaje& p);
void pegar_metralleta_enemigo(personaje& p);
void pegar_lanzallama_enemigo(personaje& p);
void pegar_escopeta_enemigo(personaje& p);
// The blade is moved and turned again on each call, so it follows a change of sector in
// mid-attack.
void pegar_espada_enemigo(personaje& p);
void pegar_magnum_enemigo(personaje& p);
void pegar_ametralladora_enemigo(personaje& p);
void pegar_lanzamisil_enemigo(personaje& p);
void pegar_lanzalaser_enemigo(personaje& p);
void pegar_machete_enemigo(personaje& p);
void pegar_daga_enemigo(personaje& p);
// The pose is picked before the shot sets `contr_balas`, so the call that looses the arrow still
// shows the bow drawn.
void pegar_flecha_enemigo(personaje& p);
void pegar_espada_grande_enemigo(personaje& p);
// Origin and angle are set before the reload test, so they follow the aim even when no web is
// thrown.
void pegar_tela_arana_enemigo(personaje& p);
void pegar_golpes_luchador_enemigo(personaje& p);
void pegar_golpes_boxeador_enemigo(personaje& p);
void pegar_batarang_enemigo(personaje& p);
void pegar_laser_superman_enemigo(personaje& p);
void pegar_espada_luz_enemigo(personaje& p);
void pegar_misil_ironman_enemigo(personaje& p);

