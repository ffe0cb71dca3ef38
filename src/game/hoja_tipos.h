// The contact sheet's list of kinds: every registered kind that has a look, with the sprite that shows it.
#pragma once

#include <string>
#include <vector>

namespace engine {
class KindRegistry;
}

struct EntradaHoja {
    std::string nombre;    ///< the kind's name
    std::string etiqueta;  ///< its palette label, or its name when it has no palette entry
    int sprite = -1;       ///< its palette icon, else the sprite it shows; -1 when that name has no sprite
};

/// In registration order; kinds that draw no sprite of their own are left out.
std::vector<EntradaHoja> hoja_de_tipos(const engine::KindRegistry& kinds);
