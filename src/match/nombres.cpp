// The name assignment: the pool into a list, shuffled a few times, one entry per computer fighter.
#include "match/nombres.h"

#include <utility>

#include "engine/game.h"
#include "fighters/personaje.h"
#include "state/globales.h"

void nombres(std::vector<std::string>& name) {
    name.assign(nombres_lista.begin(), nombres_lista.end());
}

void repartir_nombres(engine::Game& g, std::vector<std::string>& name) {
    Globales& gl = globales(g);
    nombres(name);
    gl.lista_nombre = name;
    gl.mezcla = static_cast<int>(g.rng.irandom_range(2, 10));
    std::vector<std::string>& lista = gl.lista_nombre;
    for (int vez = 0; vez < gl.mezcla; ++vez) {
        for (size_t i = lista.size(); i > 1; --i) {
            size_t j = static_cast<size_t>(g.rng.irandom_range(0, static_cast<int64_t>(i) - 1));
            std::swap(lista[i - 1], lista[j]);
        }
    }
    size_t j = 0;
    g.room().each<personaje>([&](personaje& p) {
        // More fighters than names cannot happen in a room; the modulo only keeps the index in range.
        if (p.jugador != 1) p.nombre = lista[j % lista.size()];
        ++j;
    });
    lista.clear();
    lista.shrink_to_fit();
}
