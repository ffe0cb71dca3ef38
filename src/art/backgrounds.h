// The five backgrounds behind the arenas, one per fondo value.
#pragma once

#include "art/raster.h"
#include "art/theme.h"

namespace art {

constexpr int kViewW = 1280, kViewH = 720;

/// The full-view background of fondo 1..5: 1 stormy dusk, 2 snowy mountain day, 3 crimson night,
/// 4 desert sunset, 5 starry night.
Canvas draw_background(int fondo);

}  // namespace art
