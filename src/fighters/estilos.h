// The 22 fighting styles: names, pickups, skin slots, sprite families, walking factors; the pose routines.
#pragma once

#include <string_view>

struct personaje;

constexpr int estilos_cantidad = 22;

struct Estilo {
    int codigo;
    std::string_view nombre;         ///< suffix of the attack routines: pegar_<nombre>
    std::string_view nombre_llano;   ///< the plain name
    std::string_view recogida;       ///< the pickup kind that gives it, empty for none
    int ranura_skin;                 ///< skin-shop slot that starts the player in this style, 0 for none
    std::string_view familia;        ///< sprite family
    double factor_andar;             ///< walking factor
};

/// The style with this code, or null outside 0..21.
const Estilo* estilo(int codigo);

/// The sprite id of a pose of a style's family ("_parado", "_pegando_parado", ...), honouring the
/// families that depart from the pattern; -1 when the style has no such pose.
int sprite_pose(int tipo_lucha, std::string_view pose);

/// Styles 11..21 wear their own colours; the others take the slot colour.
inline bool estilo_con_colores_propios(int tipo_lucha) { return tipo_lucha >= 11 && tipo_lucha <= 21; }

/// The pose routines: the given pose of the fighter's current style; frame and speed are the caller's.
/// A code outside 0..21 leaves the sprite unchanged.
void contr_sprite_corriendo(personaje& p);
void contr_sprite_parado(personaje& p);
void contr_sprite_saltando(personaje& p);
void contr_sprite_cayendo(personaje& p);
