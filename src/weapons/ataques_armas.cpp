// The table of attack routines the fighters call.
#include "weapons/ataques_armas.h"

#include "weapons/contr_laser_arma.h"
#include "weapons/pegar_enemigo.h"
#include "weapons/pegar_jugador.h"

// Gathers the attack routines into one table, filled on the first call; later calls return a
// reference to that same constant object.
const Ataques& ataques_de_armas() {
    static const Ataques tabla = [] {
        Ataques a;
        a.jugador = rutinas_jugador;
        a.enemigo = rutinas_enemigo;
        a.crea_laser_arma = crea_laser_arma;
        a.crea_laser_superman = crea_laser_superman;
        return a;
    }();
    return tabla;
}
