// The pose routines: sprite ids of each style's poses, looked up by name once.
#include "fighters/estilos.h"

#include <cassert>
#include <string>

#include "art/art.h"
#include "fighters/personaje.h"

namespace {

constexpr std::array<std::string_view, 7> poses{"_corriendo", "_parado", "_saltando", "_cayendo",
                                                "_pegando", "_pegando_parado", "_pegando_saltando"};
constexpr std::array<std::string_view, 3> poses_soltando{"_soltando", "_soltando_parado", "_soltando_saltando"};

int id_de(std::string_view familia, std::string_view pose) {
    return familia.empty() ? -1 : art::sprite_id(std::string(familia) + std::string(pose));
}

struct PoseTable {
    const TablaEstilos* tabla;
    std::array<std::array<int, poses.size() + poses_soltando.size()>, estilos_cantidad> id{};
    explicit PoseTable(const TablaEstilos& t) : tabla(&t) {
        for (const FichaEstilo& e : t) {
            auto& fila = id[static_cast<size_t>(codigo(e.estilo))];
            for (size_t p = 0; p < poses.size(); ++p) {
                bool de_ataque = poses[p] == "_pegando_parado" || poses[p] == "_pegando_saltando";
                fila[p] = id_de(de_ataque ? e.familia_pegando : e.familia, poses[p]);
            }
            for (size_t p = 0; p < poses_soltando.size(); ++p)
                fila[poses.size() + p] = e.poses_soltando ? id_de(e.familia, poses_soltando[p]) : -1;
        }
    }
};

const PoseTable& pose_table(const TablaEstilos& t) {
    static const PoseTable cache(t);
    assert(cache.tabla == &t && "one style table per program");
    return cache;
}

int indice_pose(std::string_view pose) {
    for (size_t p = 0; p < poses.size(); ++p)
        if (poses[p] == pose) return static_cast<int>(p);
    for (size_t p = 0; p < poses_soltando.size(); ++p)
        if (poses_soltando[p] == pose) return static_cast<int>(poses.size() + p);
    return -1;
}

void poner_pose(personaje& p, int pose) {
    if (!p.ficha()) return;
    int id = pose_table(*p.estilos).id[static_cast<size_t>(p.tipo_lucha)][static_cast<size_t>(pose)];
    if (id >= 0) p.sprite_index = id;
}

}  // namespace

int sprite_pose(const TablaEstilos& tabla, Estilo e, std::string_view pose) {
    int i = indice_pose(pose);
    if (i < 0) return -1;
    return pose_table(tabla).id[static_cast<size_t>(codigo(e))][static_cast<size_t>(i)];
}

int sprite_pose(const personaje& p, std::string_view pose) {
    const FichaEstilo* e = p.ficha();
    return e ? sprite_pose(*p.estilos, e->estilo, pose) : -1;
}

// The numbers here and below are positions in `poses`; reordering that array would silently swap
// the animations.
void contr_sprite_corriendo(personaje& p) { poner_pose(p, 0); }
void contr_sprite_parado(personaje& p) { poner_pose(p, 1); }
void contr_sprite_saltando(personaje& p) { poner_pose(p, 2); }
void contr_sprite_cayendo(personaje& p) { poner_pose(p, 3); }
