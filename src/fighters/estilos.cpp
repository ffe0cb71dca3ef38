// The style table and the pose routines.
#include "fighters/estilos.h"

#include <array>
#include <string>

#include "art/art.h"
#include "fighters/personaje.h"

namespace {

// Turns a fighter's style code and a pose into a sprite id. Each row sits at the index equal to
// its `codigo`, because `estilo` uses the code directly as an index. The sprite ids come from
// joining a row's `familia` to a pose suffix, and are kept in a table built once, at the first
// pose request. `sprite_pose` finds a pose by its suffix, while the `contr_sprite_` routines pass
// its position and write the result into the fighter.
constexpr std::array<Estilo, estilos_cantidad> tabla{{
    {0, "golpes", "fists", "", 1, "pers", 1},
    {1, "cuchillo", "knife", "cuchillo", 0, "pers_cuchillo", 1},
    {2, "arma", "pistol", "arma", 0, "pers_arma", 1},
    {3, "metralleta", "machine gun", "metralleta", 0, "pers_metralleta", 1},
    {4, "lanzallamas", "flamethrower", "lanzallamas", 0, "pers_lanzallamas", 1},
    {5, "escopeta", "shotgun", "escopeta", 0, "pers_escopeta", 1},
    {6, "espada", "sword", "espada", 0, "pers_espada", 1},
    {7, "magnum", "magnum", "magnum", 0, "pers_magnum", 1},
    {8, "ametralladora", "heavy machine gun", "ametralladora", 0, "pers_ametralladora", 1},
    {9, "lanzamisil", "missile launcher", "lanzamisil", 0, "pers_lanzamisiles", 1},
    {10, "lanzalaser", "laser gun", "lanzalaser", 0, "pers_lanzalaser", 1},
    {11, "machete", "machete", "machete_skin1", 4, "pers_skin1", 1},
    {12, "daga", "dagger", "daga_skin2", 7, "pers_skin2", 1},
    {13, "flecha", "bow", "flechas_skin3", 5, "pers_skin3", 1},
    {14, "espada_grande", "big sword", "espada_skin4", 6, "pers_skin4", 1},
    {15, "tela_arana", "spider web", "bola_skin5", 9, "pers_skin5", 1.5},
    {16, "golpes_luchador", "wrestler's fists", "bola_skin6", 2, "pers_skin6", 1},
    {17, "golpes_boxeador", "boxer's fists", "guantes_skin7", 3, "pers_skin7", 1},
    {18, "batarang", "thrown blade", "bola_skin8", 10, "pers_skin8", 1.5},
    {19, "laser_superman", "red laser beam", "icono_skin9", 12, "pers_skin9", 2},
    {20, "espada_luz", "light sword", "espada_skin10", 8, "pers_skin10", 1.5},
    {21, "misil_ironman", "rocket", "casco_skin11", 11, "pers_skin11", 1},
}};

// Sprite ids per style and pose, looked up by name once.
constexpr std::array<std::string_view, 7> poses{"_corriendo", "_parado", "_saltando", "_cayendo",
                                                "_pegando", "_pegando_parado", "_pegando_saltando"};

struct PoseTable {
    std::array<std::array<int, poses.size()>, estilos_cantidad> id{};
    PoseTable() {
        for (const Estilo& e : tabla) {
            for (size_t p = 0; p < poses.size(); ++p) {
                std::string family(e.familia);
                // The flamethrower's two player attack poses drop the final s of the family.
                if (e.codigo == 4 && (poses[p] == "_pegando_parado" || poses[p] == "_pegando_saltando"))
                    family = "pers_lanzallama";
                // The red laser beam has only the aimed attack pose.
                bool missing = e.codigo == 19 && (poses[p] == "_pegando_parado" || poses[p] == "_pegando_saltando");
                // For example, code 9 with pose 1 looks up "pers_lanzamisiles_parado". The -1
                // marks a pose that doesn't exist, which `poner_pose` tests for and `sprite_pose`
                // hands on.
                id[static_cast<size_t>(e.codigo)][p] = missing ? -1 : art::sprite_id(family + std::string(poses[p]));
            }
        }
    }
};

// The local static is built on the first call, so no sprite name is looked up during program
// start-up.
const PoseTable& pose_table() {
    static const PoseTable t;
    return t;
}

void poner_pose(personaje& p, int pose) {
    // Must come before the casts below: a negative code would become a huge index.
    if (!estilo(p.tipo_lucha)) return;
    int id = pose_table().id[static_cast<size_t>(p.tipo_lucha)][static_cast<size_t>(pose)];
    // With -1 the fighter keeps the sprite it had.
    if (id >= 0) p.sprite_index = id;
}

}  // namespace

const Estilo* estilo(int codigo) {
    return codigo >= 0 && codigo < estilos_cantidad ? &tabla[static_cast<size_t>(codigo)] : nullptr;
}

int sprite_pose(int tipo_lucha, std::string_view pose) {
    if (!estilo(tipo_lucha)) return -1;
    for (size_t p = 0; p < poses.size(); ++p)
        if (poses[p] == pose) return pose_table().id[static_cast<size_t>(tipo_lucha)][p];
    // These bow poses are not in `poses`, so their name is joined and looked up again on every
    // call.
    if (tipo_lucha == 13 && pose.starts_with("_soltando"))
        return art::sprite_id("pers_skin3" + std::string(pose));
    return -1;
}

// The numbers here and below are positions in `poses`; reordering that array would silently swap
// the animations.
void contr_sprite_corriendo(personaje& p) { poner_pose(p, 0); }
void contr_sprite_parado(personaje& p) { poner_pose(p, 1); }
void contr_sprite_saltando(personaje& p) { poner_pose(p, 2); }
void contr_sprite_cayendo(personaje& p) { poner_pose(p, 3); }
