// Palettes of the five themes: stormy dusk, snowy day, crimson night, desert sunset, starry night.
#include "art/theme.h"

namespace art {

const Theme& theme(int fondo) {
    static const Theme themes[kThemes] = {
        {rgb(0x5d6473), rgb(0x7f8797), rgb(0x3c414c), rgb(0x4f5563), rgb(0x5f8a5c), rgb(0x9aa3ae), rgb(0x5a616c)},
        {rgb(0x86abca), rgb(0xb7d3e8), rgb(0x56799a), rgb(0x7598b8), rgb(0xf5f9fd), rgb(0xc9d6e2), rgb(0x7d8fa3)},
        {rgb(0x74303a), rgb(0x96444a), rgb(0x45181f), rgb(0x5e2530), rgb(0xe9959a), rgb(0xb8a0a4), rgb(0x6f5559)},
        {rgb(0xcf955a), rgb(0xe8b87c), rgb(0x9c6536), rgb(0xb97d4b), rgb(0xf2d493), rgb(0xc7b59b), rgb(0x857257)},
        {rgb(0x36426f), rgb(0x4e5d92), rgb(0x222a4b), rgb(0x2c375f), rgb(0x9fb2e4), rgb(0x9aa6c4), rgb(0x59648a)},
    };
    int i = ((fondo - 1) % kThemes + kThemes) % kThemes;
    return themes[i];
}

}  // namespace art
