// The editor's slot list: ten rows of play, delete and name buttons, the title, the back button.
#pragma once

#include <string>

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"
#include "ui/boton.h"

namespace engine {
class Game;
class Room;
}

/// Where a slot's row lies: slots 1..5 in the left column, 6..10 in the right, 96 pixels apart from y = 256.
constexpr double fila_slot_y(int n) { return 256 + 96 * ((n - 1) % 5); }
/// The x of a row's button for a slot, given its x in the left column: the right column is 656 further.
constexpr double columna_slot_x(int n, double x_izquierda) { return x_izquierda + (n <= 5 ? 0 : 656); }

/// The controller of `nivel_editor`.
struct contr_editor : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::contr_editor);
    int en_sala = 0;  ///< 1 once it set up the room it stands in

    void on_room_start() override;
    void on_step() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override { v.field("en_sala", en_sala); }
};

/// Creates slot n's row: play at x 48, delete at 208 and the name at 432 (+656 on the right). The
/// share button's place, x 128, is left free for the row's share button.
void crear_fila_slot(engine::Room& room, int n);

/// A slot button: play (plays the slot's level as a bout), delete (empties the slot, without
/// asking) or name (shows the slot's name and opens it in the editor).
template <level::Kind K>
struct boton_slot : engine::Instance {
    static constexpr int code_of = level::code(K);
    static constexpr engine::KindTraits rasgos{level::find_code(code_of)->name};
    /// The background key's default when it is missing: the name button opens an empty slot on theme 1.
    static constexpr int fondo_por_defecto = K == level::Kind::niveles_editor ? 1 : 0;
    int nivel = 0;        ///< the slot, 1..10, set by the controller right after creation
    Boton boton;
    std::string archivo;  ///< the slot's file, looked up one frame after creation
    int fondo = 0;        ///< the slot's background key as this button reads it
    std::string nombre = "0";
    /// Its timer: it reads its slot, which the controller has set by then.
    static constexpr int alarma_leer_slot = 0;

    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override {
        v.field("nivel", nivel);
        v.field("fondo", fondo);
        v.field("nombre", nombre);
        v.field("pulsado", boton.pulsado);
    }
};

using reproducir_nivel = boton_slot<level::Kind::reproducir_nivel>;
using eliminar_nivel = boton_slot<level::Kind::eliminar_nivel>;
using niveles_editor = boton_slot<level::Kind::niveles_editor>;

/// The name button's label: the saved name while the slot is filled, else "Level" and the slot number.
std::string etiqueta_slot(const engine::Game& game, int nivel, const std::string& nombre);
