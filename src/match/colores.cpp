// Slot colours and colour orders.
#include "match/colores.h"

namespace {

constexpr ColorRanura verde{{98, 211, 32}, {10, 81, 0}};
constexpr ColorRanura amarillo{{216, 185, 30}, {68, 66, 0}};
constexpr ColorRanura rojo{{219, 42, 42}, {76, 0, 0}};
constexpr ColorRanura azul{{64, 131, 204}, {0, 13, 76}};

// Each row holds all four colours once, so slots 0 to 3 get distinct colours under every order.
constexpr ColorRanura ordenes[4][4] = {
    {verde, amarillo, rojo, azul},
    {amarillo, verde, rojo, azul},
    {rojo, azul, amarillo, verde},
    {azul, rojo, amarillo, verde},
};

}  // namespace

ColorRanura color_de_ranura(int color_personaje, int ranura) {
    int orden = color_personaje >= 1 && color_personaje <= 4 ? color_personaje - 1 : 0;
    // The mask wraps the slot into the row: order 3 with slot 5 reads ordenes[2][1], which is
    // azul.
    return ordenes[orden][ranura & 3];
}
