// What the fighter's update adds after an attack routine for the beam and web styles.
#include "fighters/ataques.h"

#include "fighters/personaje.h"

void terminar_rutina_de_ataque(personaje& p) {
    const FichaEstilo* e = p.ficha();
    if (p.laser != 0 || !e) return;
    switch (e->haz) {
        case Haz::rayo:
            if (e->abre_rayo) e->abre_rayo(p);
            break;
        case Haz::tela: p.laser = 2; break;
        case Haz::ninguno: break;
    }
}
