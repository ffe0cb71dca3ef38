// The four slot colours with their borders, and the four colour orders.
#pragma once

#include "engine/geometry.h"

struct ColorRanura {
    engine::Color relleno;
    engine::Color borde;
};

/// The colour of slot 0..3 under colour order 1..4 (other orders read as 1).
ColorRanura color_de_ranura(int color_personaje, int ranura);
