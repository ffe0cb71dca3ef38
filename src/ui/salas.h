// The game's rooms by name, in room order, and where the back button and the back key lead from each.
#pragma once

#include <optional>
#include <string>
#include <vector>
#include <string_view>

namespace engine {
class Game;
}

/// Every room the game has or will have. Which of them are built is what the data folder holds
/// (`existe`); a name here is no promise that its layout is there.
enum class Sala {
    menu,              ///< the title
    nivel_principio,   ///< the hub: a walk-through room
    // the fight rooms of the level sequence, first to last
    nivel1, nivel2, nivel3, nivel4, nivel5, nivel6, nivel7, nivel8, nivel9, nivel10,
    nivel11, nivel12, nivel13, nivel14, nivel15, nivel16, nivel17, nivel18, nivel19, nivel20,
    nivel21, nivel22, nivel23, nivel24, nivel25, nivel26, nivel27, nivel28, nivel29, nivel30,
    nivel31, nivel32, nivel33, nivel34, nivel35, nivel36, nivel37, nivel38, nivel39, nivel40,
    nivel_final,       ///< the match verdict: a walk-through room
    nivel_principio2,  ///< behind the play door: a walk-through room
    nivel_principio_2, ///< the classic mode's room; a fight room, despite its name
    // the fight rooms of the level table beyond the sequence's forty
    nivel41, nivel42, nivel43, nivel44, nivel45, nivel46, nivel47, nivel48, nivel49, nivel50,
    nivel51, nivel52, nivel53, nivel54, nivel55, nivel56, nivel57, nivel58, nivel59, nivel60,
    nivel61, nivel62, nivel63, nivel64, nivel65, nivel66, nivel67, nivel68, nivel69, nivel70,
    nivel71, nivel72, nivel73, nivel74, nivel75,
    nivel_editor,      ///< the editor's slot list
    editor,            ///< the editor, edit and play mode
    comunidad,         ///< the shared-levels browser
    nivel_comunidad,   ///< a shared level
    sel_color,         ///< colours and skins
    nivel_archivo,     ///< a level file played as a bout; built at start-up, after the room order
};

/// What a room is to the bout controller and the screens.
enum class ClaseSala {
    titulo,
    de_paso,   ///< one fighter walks about and nobody fights
    pelea,
    pantalla,  ///< a menu screen with a controller of its own
};

/// What the device's back key does in a room.
enum class TeclaAtras {
    ninguna,   ///< nothing: only the back button leaves
    a_sala,    ///< goes to `destino_tecla`
    propia,    ///< the screen's own rule (the title's prompts, the editor's test play)
};

struct Navegacion {
    Sala sala;
    std::string_view nombre;
    ClaseSala clase;
    Sala boton_volver;     ///< where the back button leads (the title places none)
    TeclaAtras tecla = TeclaAtras::ninguna;
    Sala destino_tecla = Sala::menu;
    bool tecla_al_soltar = false;  ///< acts when the key is released rather than pressed
    bool arena = false;            ///< one of the fight arenas that the level table draws from
};

/// One row per room, in room order.
extern const Navegacion navegacion[];
extern const int cantidad_salas;

const Navegacion& navegacion_de(Sala s);
std::string_view nombre_sala(Sala s);
/// The room of a name; nothing for a room outside the list (a test room, a level file's room).
std::optional<Sala> sala_de(std::string_view nombre);
/// Whether the room is the given one.
inline bool es_sala(std::string_view nombre, Sala s) { return nombre == nombre_sala(s); }

/// The walk-through rooms: one fighter walks and nobody fights.
bool es_sala_de_paso(std::string_view nombre);
/// The fight arenas: the rooms of the level sequence and the others of the level table.
inline bool es_arena(Sala s) { return navegacion_de(s).arena; }
/// The names of every fight room drawn as an arena grid: the fight arenas in room order, then the
/// classic mode's ring.
std::vector<std::string> salas_de_lucha();

/// Where the back button leads from a room; rooms outside the list lead to the hub.
Sala destino_boton_volver(std::string_view nombre);
/// Where the back key leads from a room, when it leads to a room at all.
std::optional<Sala> destino_tecla_atras(std::string_view nombre);

/// Whether the data folder holds the room.
bool existe(const engine::Game& game, Sala s);
/// Goes to a room that exists; a screen not built yet ends the game instead, as leaving it would.
void ir_a_sala(engine::Game& game, Sala s);
