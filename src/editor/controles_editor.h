// The editor's controls: the buttons of its two bands, the palette cells, the camera pad, the bands' shade.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

/// What tells the editor's buttons apart: where each sits in the unscaled view and how big.
struct DatosControl {
    double a, b;           ///< its offset from the view's top-left corner, times `zoom`
    double escala = 1;     ///< its size at zoom 1
    bool siempre = false;  ///< shown and working while the other controls are hidden
};

constexpr DatosControl datos_control(level::Kind k) {
    switch (k) {
        case level::Kind::volver_editor: return {40, 40, 1.3};
        case level::Kind::repr_editor: return {200, 40};
        case level::Kind::cambiar_fondo: return {280, 40};
        case level::Kind::deshacer: return {440, 40};
        case level::Kind::rehacer: return {520, 40};
        case level::Kind::cambiar_opciones: return {640, 32, 1, true};
        case level::Kind::guardar: return {1000, 40};
        case level::Kind::borrar_obj: return {180, 630};
        case level::Kind::pasar_opcion_izq: return {278, 630};
        case level::Kind::pasar_opcion_der: return {874, 630};
        case level::Kind::achicar: return {72, 594};
        case level::Kind::agrandar: return {72, 666};
        default: return {1104, 624};  // the camera pad
    }
}

/// Offsets of the palette cells: two rows of seven under the arena.
constexpr double celda_paleta_a(int celda) { return 360 + 72 * (celda % 7); }
constexpr double celda_paleta_b(int celda) { return celda < 7 ? 594 : 666; }

/// Whether the editor's controls may act now: input on, no tour running and no check panel shown.
bool controles_activos(const engine::Instance& control);
/// Whether the level check's panel covers the arena (a tap then only closes it).
bool panel_abierto(const engine::Room& room);

/// The common part of every control's creation: it goes in a shared level, and (unless it is the back
/// button) whenever the editor is not in edit mode. True when it went.
bool crear_control(engine::Instance& c, bool tambien_fuera_de_edicion);
/// Its place and scale for this frame, and whether it is shown (drawn in front) or hidden (behind).
void colocar_control(engine::Instance& c, const DatosControl& d, double escala_extra = 1);

/// A button of the editor's bands: half opacity while a finger that pressed it is held, its click
/// on the press when it may act, its act when the finger is lifted on it.
template <level::Kind K>
struct control_editor : engine::Instance {
    static constexpr int code_of = level::code(K);
    static constexpr engine::KindTraits rasgos{level::find_code(code_of)->name};
    static constexpr DatosControl datos = datos_control(K);
    int pulsado = 0;  ///< 1 while a finger that pressed it is held

    void on_create() override;
    void on_step() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override { v.field("pulsado", pulsado); }
};

using volver_editor = control_editor<level::Kind::volver_editor>;
using repr_editor = control_editor<level::Kind::repr_editor>;
using cambiar_fondo = control_editor<level::Kind::cambiar_fondo>;
using deshacer = control_editor<level::Kind::deshacer>;
using rehacer = control_editor<level::Kind::rehacer>;
using cambiar_opciones = control_editor<level::Kind::cambiar_opciones>;
using guardar = control_editor<level::Kind::guardar>;
using borrar_obj = control_editor<level::Kind::borrar_obj>;
using pasar_opcion_izq = control_editor<level::Kind::pasar_opcion_izq>;
using pasar_opcion_der = control_editor<level::Kind::pasar_opcion_der>;
using achicar = control_editor<level::Kind::achicar>;
using agrandar = control_editor<level::Kind::agrandar>;

/// A palette cell: shows the piece of palette entry `obj` on its tile; a tap chooses it.
struct sel_objetos : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::sel_objetos);
    static constexpr engine::KindTraits rasgos{"lista1_objetos"};
    int celda = 0;  ///< 0..13
    int obj = 0;    ///< the palette entry it stands for: the cell on page 1, the cell + 14 on page 2
    double x_start = 0, y_start = 0;  ///< its offset in the unscaled view
    int pulsado = 0;
    /// Its timer: it takes its cell, which its creator has set by then.
    static constexpr int alarma_tomar_celda = 1;

    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override {
        v.field("celda", celda);
        v.field("obj", obj);
        v.field("x_start", x_start);
        v.field("y_start", y_start);
        v.field("pulsado", pulsado);
    }
};

/// The camera pad: a finger held near it moves the view towards it.
struct palanca_mov_cam : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::palanca_mov_cam);
    static constexpr engine::KindTraits rasgos{"palanca_mov_cam"};
    static constexpr DatosControl datos = datos_control(level::Kind::palanca_mov_cam);

    void on_create() override;
    void on_step() override;
    void on_draw() override;
};

/// The stop button of a test play, at (64, 64) from the view's corner over its shadow: back to the editor.
struct stop_editor : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::stop_editor);
    static constexpr engine::KindTraits rasgos{"stop_editor"};
    int pulsado = 0;
    void on_create() override;
    void on_step() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override { v.field("pulsado", pulsado); }
};

/// A choice of the background chooser: a preview of background `fondo`; a tap takes it.
template <level::Kind K>
struct boton_fondo : engine::Instance {
    static constexpr int code_of = level::code(K);
    static constexpr engine::KindTraits rasgos{level::find_code(code_of)->name};
    static constexpr int fondo = code_of - level::code(level::Kind::cambiar_fondo1) + 1;
    int pulsado = 0;
    void on_create() override;
    void on_step() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override { v.field("pulsado", pulsado); }
};

using cambiar_fondo1 = boton_fondo<level::Kind::cambiar_fondo1>;
using cambiar_fondo2 = boton_fondo<level::Kind::cambiar_fondo2>;
using cambiar_fondo3 = boton_fondo<level::Kind::cambiar_fondo3>;
using cambiar_fondo4 = boton_fondo<level::Kind::cambiar_fondo4>;

/// Where choice n (1..4) of the background chooser sits in the unscaled view.
constexpr double fondo_a(int n) { return n % 2 == 1 ? 384 : 912; }
constexpr double fondo_b(int n) { return n <= 2 ? 240 : 528; }

/// The shade over the editor's two bands while the controls are shown, and over the whole view while
/// input is off: in front of the pieces, behind the controls.
struct sombra_editor : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::sombra_editor);
    void on_create() override;
    void on_step() override;
    void on_draw() override;
};
