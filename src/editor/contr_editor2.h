// The editor's controller: builds the room, places and removes pieces under the finger, the view, the history.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/historial.h"
#include "engine/input.h"
#include "engine/instance.h"
#include "engine/kinds.h"
#include "engine/ref.h"
#include "level/kind_codes.h"

struct clima;

/// The room `editor`. In edit mode (`editor` = 1 on entry) it loads the slot being edited, sets the
/// editor's globals, creates the controls and the palette, and then every frame keeps the view inside
/// the room and turns the fingers held over the arena into pieces placed or removed. In play mode
/// (`editor` = 0) it runs one bout on the level: a slot's from the slot list, or the one being
/// edited for a test play, after which the editor comes back with the tested level.
struct contr_editor2 : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::contr_editor2);
    int cuadricula = 48;  ///< the grid's cell
    double X = 0, Y = 0;  ///< the cell corner of the latest touch
    int en_sala = 0;      ///< 1 once it set up the room it stands in
    // play mode, as the bout controller's
    engine::Color color[4];
    engine::Color borde[4];
    int temp_jugabilidad = 3;
    int contr_ganador_partida = 0;
    int contr_ningun_personaje = 1;
    std::optional<int> num_pos;  ///< fighters made at the spawn, one per marker; none before it

    void on_create() override;
    void on_room_start() override;
    void on_step() override;
    void on_draw() override;
    /// Its timers: the test play's, as a bout controller's, and the pieces' background variants.
    enum Temporizador : int { espaunear = 0, fin = 1, soltar = 2, fondos = 3, dar_nombres = 5, cuenta = 6 };
    void on_timer(int n) override;
    void on_room_end() override;
    void on_async(const engine::AsyncReply& r) override;
    void fields(engine::FieldVisitor& v) override {
        v.field("cuadricula", cuadricula);
        v.field("X", X);
        v.field("Y", Y);
        v.field("en_sala", en_sala);
        v.array("color", color);
        v.array("borde", borde);
        v.field("temp_jugabilidad", temp_jugabilidad);
        v.field("contr_ganador_partida", contr_ganador_partida);
        v.field("contr_ningun_personaje", contr_ningun_personaje);
        v.field("num_pos", num_pos);
    }

    /// The test button: two markers at least, then the level as it is written to the test file and
    /// played in this room; the slot is not touched.
    void probar_nivel();
    /// Leaves play mode: back to the slot list after a slot's bout, back to edit mode after a test.
    void terminar_juego();

    /// Creates the piece of palette entry `sel_objeto` for the cell corner (X, Y); a fifth spawn
    /// marker is not made. Remembered as part of finger `dedo`'s stroke.
    void crear_obj_editor(int dedo);
    /// The save: two markers at least, then the name dialog; its reply writes the slot.
    void pedir_guardar();
    void deshacer();
    void rehacer();
    const HistorialEditor& historial() const { return historial_; }
    /// The level as a save writes it: the room's pieces in the level's order.
    std::vector<level::Piece> piezas_en_orden() const;
    /// Keeps the view inside the room, moving it back by what sticks out.
    void meter_vista();
    /// The camera pad's and the arrow keys' move: 15 x `zoom` pixels a frame towards 0, 90, 180 or 270
    /// degrees, while the view is more than that from the room's edge.
    void mover_vista(int angulo);
    /// The zoom buttons' and keys' step: in (`hacia` -1) down to 0.7, out (+1) up to 1, by 0.01.
    void paso_zoom(int hacia);

private:
    void iniciar_edicion();
    void iniciar_juego();
    void paso_juego();
    void crear_personajes();
    void dibujar_juego();
    /// A held finger: what it does at every point it crossed since the last frame.
    void tocar(int dedo, const engine::Touch& t);
    /// What a held finger does at one screen point (x, y) of its path.
    void tocar_en(int dedo, const engine::Touch& t, double x, double y);
    void teclas();
    void cerrar_trazos();
    /// Remembers the instances made from `desde` on in the room's list as what stands for `p`.
    void anotar(PiezaEditor& p, size_t desde);
    std::shared_ptr<PiezaEditor> pieza_de(const engine::Instance& i);
    void quitar(engine::Instance& i, int dedo);
    /// Makes the piece again; the instance that is the piece itself, or null when it could not stand.
    engine::Instance* recrear(PiezaEditor& p);
    void volver_a_crear(const std::shared_ptr<PiezaEditor>& p);
    void quitar_todas(const std::vector<engine::Handle>& hs);

    std::array<const engine::KindInfo*, 28> paleta_{};
    HistorialEditor historial_;
    std::array<TrazoEditor, 5> trazos_;  // the stroke of each finger while it is held
    std::array<std::optional<engine::Vec2>, 5> antes_;  // each held finger's screen point last frame
    std::unordered_map<int64_t, std::shared_ptr<PiezaEditor>> piezas_;  // by instance id
    double siguiente_clave_ = 0;
    int dialogo_guardar_ = -1;  // the name dialog's handle while it is open
    std::vector<level::Piece> guardar_nivel_;  // the list being saved, until the dialog answers
    engine::Ref<clima> efecto_clima_;
    std::vector<std::string> name_;  // the nickname pool while the names are handed out
};

/// The editor's controller in the current room, or null.
contr_editor2* controlador_editor(engine::Room& room);
