// What the fighter's update adds after an attack routine for the beam and web styles.
#include "fighters/ataques.h"

#include "fighters/personaje.h"

void terminar_rutina_de_ataque(personaje& p, const Ataques& a) {
    if (p.laser != 0) return;
    switch (p.tipo_lucha) {
        case 10:
            if (a.crea_laser_arma) a.crea_laser_arma(p);
            break;
        case 15: p.laser = 2; break;
        case 19:
            if (a.crea_laser_superman) a.crea_laser_superman(p);
            break;
        default: break;
    }
}
