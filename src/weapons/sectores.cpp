// The aim sectors by the direction to the target.
#include "weapons/sectores.h"

std::optional<Sector> sector_de(double d) {
    if (d >= 245 && d < 295) return std::nullopt;  // straight below: nothing to do
    if (d >= 295 && d < 335) return Sector::abajo_der;
    if (d < 25 || d >= 335) return Sector::der;
    if (d < 65) return Sector::arriba_der;
    if (d < 115) return Sector::arriba;
    if (d < 155) return Sector::arriba_izq;
    if (d < 205) return Sector::izq;
    return Sector::abajo_izq;
}
