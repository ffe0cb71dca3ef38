// The contact sheet's list of kinds.
#include "game/hoja_tipos.h"

#include "art/art.h"
#include "engine/kinds.h"

// Walks the registered kinds in order and makes an entry for each one with a look, preferring the
// palette's icon and label to its sprite and name.
std::vector<EntradaHoja> hoja_de_tipos(const engine::KindRegistry& kinds) {
    std::vector<EntradaHoja> out;
    for (const engine::KindInfo& k : kinds.all()) {
        const engine::KindTraits& r = k.traits;
        std::string_view icono = r.palette ? r.palette->icon : r.sprite;
        if (icono.empty()) continue;
        out.push_back({k.name, r.palette ? std::string(r.palette->label) : k.name, art::sprite_id(icono)});
    }
    return out;
}
