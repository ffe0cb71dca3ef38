// The editor's controls.
#include "editor/controles_editor.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "editor/comprobar_nivel.h"
#include "editor/contr_editor2.h"
#include "editor/tutorial.h"
#include "engine/game.h"
#include "shell/menu_comun.h"
#include "state/globales.h"
#include "ui/salas.h"

namespace {

constexpr int al_frente = -10000, detras = 10000;
constexpr engine::Color gris_tutorial{64, 64, 64};
constexpr engine::Color gris_elegido{128, 128, 128};

bool encima(const engine::Instance& c, const engine::Touch& t) {
    engine::Vec2 p = c.room->screen_to_room(t.x, t.y);
    auto s = c.shape();
    return s && engine::contains(*s, p.x, p.y);
}

bool tutorial_en_curso(const engine::Instance& c) { return globales(*c.game).paso_tutorial > 0; }

// The press and release of a control: half opacity while the finger that pressed it is held, the
// click on the press when it may act. True when a finger was lifted on it.
bool atender_control(engine::Instance& c, int& pulsado, bool puede, bool media_opacidad = true) {
    bool soltado = false;
    for (const engine::Touch& t : c.game->input.touch) {
        if (t.from_keys) continue;  // keys stand in for the fighters' pad, which the editor has not
        const bool sobre = encima(c, t);
        if (t.pressed && sobre) {
            pulsado = 1;
            if (media_opacidad) c.image_alpha = 0.5;
            if (puede) c.game->play_sound("boton");
        }
        if (t.released) {
            c.image_alpha = 1;
            pulsado = 0;
            soltado = soltado || sobre;
        }
    }
    return soltado;
}

// Whether a finger is held on the control this frame.
bool sostenido(const engine::Instance& c) {
    for (const engine::Touch& t : c.game->input.touch)
        if (t.down && !t.from_keys && encima(c, t)) return true;
    return false;
}

void dibujar_control(engine::Instance& c, engine::Color tinte, double flip_y = 1) {
    if (!c.visible || c.sprite_index < 0) return;
    c.game->draw.sprite(c.sprite_index, static_cast<int>(c.image_index), c.x, c.y, c.image_xscale,
                        c.image_yscale * flip_y, c.image_angle, tinte, c.image_alpha);
}

// The background chooser opens: input stops, the shade covers the controls, the four choices show.
void abrir_fondos(engine::Instance& boton) {
    engine::Room& room = *boton.room;
    Globales& g = globales(*boton.game);
    g.jugabilidad = 0;
    g.cambiar_fondo = 1;
    room.create<cambiar_fondo1>(0, 0);
    room.create<cambiar_fondo2>(0, 0);
    room.create<cambiar_fondo3>(0, 0);
    room.create<cambiar_fondo4>(0, 0);
}

// A picture over its shadow: black at 0.15 opacity, 7 pixels right and down.
void dibujar_sobre_sombra(engine::Instance& c) {
    if (c.sprite_index < 0) return;
    c.game->draw.sprite(c.sprite_index, 0, c.x + 7, c.y + 7, c.image_xscale, c.image_yscale, 0, engine::c_black, 0.15);
    c.game->draw.sprite(c.sprite_index, 0, c.x, c.y, c.image_xscale, c.image_yscale, 0, engine::c_white, c.image_alpha);
}

}  // namespace

bool controles_activos(const engine::Instance& control) {
    const Globales& g = globales(*control.game);
    return g.jugabilidad == 1 && g.paso_tutorial == 0 && !panel_abierto(*control.room);
}

bool panel_abierto(const engine::Room& room) {
    const comprobar_nivel* c = room.first<comprobar_nivel>();
    return c && c->panel == 1;
}

bool crear_control(engine::Instance& c, bool tambien_fuera_de_edicion) {
    if (quitar_en_nivel_comunidad(c)) return true;
    if (!tambien_fuera_de_edicion && globales(*c.game).editor == 0) {
        c.destroy();
        return true;
    }
    c.image_speed = 0;
    return false;
}

void colocar_control(engine::Instance& c, const DatosControl& d, double escala_extra) {
    const Globales& g = globales(*c.game);
    const engine::Room::View& v = c.room->view;
    c.x = v.x + d.a * g.zoom;
    c.y = v.y + d.b * g.zoom;
    c.image_xscale = c.image_yscale = d.escala * escala_extra * g.zoom;
    const bool mostrado = d.siempre || g.visible_opciones == 1;
    c.visible = mostrado;
    c.depth = mostrado ? al_frente : detras;
}

template <level::Kind K>
void control_editor<K>::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    if (crear_control(*this, K == level::Kind::volver_editor)) return;
    image_xscale = image_yscale = datos.escala;
    depth = al_frente;
}

template <level::Kind K>
void control_editor<K>::on_step() {
    Globales& g = globales(*game);
    const bool borrar = K == level::Kind::borrar_obj;
    colocar_control(*this, datos, borrar && g.destruir == 1 ? 1.35 : 1);
    const bool mostrados = g.visible_opciones == 1;
    if (!visible) {
        // Hidden, it ignores the fingers; a finger that pressed it before lets go of it all the same.
        pulsado = 0;
        image_alpha = 1;
        return;
    }
    const bool puede = controles_activos(*this) || tutorial_deja(*this);
    const int paso = g.paso_tutorial;
    contr_editor2* ce = controlador_editor(*room);
    // The show-or-hide control dims under the finger only while the controls are shown.
    const bool media = K != level::Kind::cambiar_opciones || mostrados;
    if constexpr (K == level::Kind::achicar || K == level::Kind::agrandar) {
        atender_control(*this, pulsado, puede);
        if (puede && ce && sostenido(*this)) ce->paso_zoom(K == level::Kind::agrandar ? -1 : 1);
        return;
    }
    if (!atender_control(*this, pulsado, puede, media) || !puede) return;
    if constexpr (K == level::Kind::volver_editor) {
        if (g.editor == 1) ir_a_sala(*game, Sala::nivel_editor);
    } else if constexpr (K == level::Kind::repr_editor) {
        if (ce) ce->probar_nivel();
    } else if constexpr (K == level::Kind::cambiar_fondo) {
        if (paso == 7) g.paso_tutorial = 8;
        abrir_fondos(*this);
    } else if constexpr (K == level::Kind::deshacer) {
        if (ce) ce->deshacer();
    } else if constexpr (K == level::Kind::rehacer) {
        if (ce) ce->rehacer();
    } else if constexpr (K == level::Kind::cambiar_opciones) {
        g.visible_opciones = g.visible_opciones == 1 ? 0 : 1;
    } else if constexpr (K == level::Kind::guardar) {
        if (ce) ce->pedir_guardar();
    } else if constexpr (K == level::Kind::borrar_obj) {
        g.destruir = g.destruir == 1 ? 0 : 1;
        if (paso == 3) avanzar_tutorial(*this, 3);
    } else if constexpr (K == level::Kind::pasar_opcion_izq) {
        g.opcion = g.opcion > 1 ? g.opcion - 1 : 2;
    } else if constexpr (K == level::Kind::pasar_opcion_der) {
        g.opcion = g.opcion < 2 ? g.opcion + 1 : 1;
    }
}

template <level::Kind K>
void control_editor<K>::on_draw() {
    const Globales& g = globales(*game);
    engine::Color tinte = engine::c_white;
    if (tutorial_en_curso(*this)) tinte = g.paso_tutorial == paso_de_control(code) ? engine::c_white : gris_tutorial;
    else if (K == level::Kind::borrar_obj && g.destruir == 0) tinte = gris_tutorial;
    // With nothing to take back or bring back, undo and redo say so by their grey.
    else if (const contr_editor2* ce = controlador_editor(*room)) {
        if (K == level::Kind::deshacer && !ce->historial().puede_deshacer()) tinte = gris_elegido;
        if (K == level::Kind::rehacer && !ce->historial().puede_rehacer()) tinte = gris_elegido;
    }
    const bool volteado = K == level::Kind::cambiar_opciones && g.visible_opciones == 0;
    dibujar_control(*this, tinte, volteado ? -1 : 1);
}

template struct control_editor<level::Kind::volver_editor>;
template struct control_editor<level::Kind::repr_editor>;
template struct control_editor<level::Kind::cambiar_fondo>;
template struct control_editor<level::Kind::deshacer>;
template struct control_editor<level::Kind::rehacer>;
template struct control_editor<level::Kind::cambiar_opciones>;
template struct control_editor<level::Kind::guardar>;
template struct control_editor<level::Kind::borrar_obj>;
template struct control_editor<level::Kind::pasar_opcion_izq>;
template struct control_editor<level::Kind::pasar_opcion_der>;
template struct control_editor<level::Kind::achicar>;
template struct control_editor<level::Kind::agrandar>;

// --- palette cells ---

void sel_objetos::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    if (crear_control(*this, false)) return;
    depth = al_frente;
    set_timer(alarma_tomar_celda, 1);
}

void sel_objetos::on_timer(int n) {
    if (n != alarma_tomar_celda) return;
    // Its creator has set `obj` to the cell number by now. Two cells on one spot: the later goes.
    celda = obj;
    image_index = celda;
    x_start = celda_paleta_a(celda);
    y_start = celda_paleta_b(celda);
    bool otra = false;
    room->each<sel_objetos>([&](sel_objetos& s) { otra = otra || (&s != this && s.celda == celda && s.id < id); });
    if (otra) destroy();
}

void sel_objetos::on_step() {
    Globales& g = globales(*game);
    static const int listas[4] = {art::sprite_id("lista1_objetos"), art::sprite_id("lista2_objetos"),
                                  art::sprite_id("lista3_objetos"), art::sprite_id("lista4_objetos")};
    const int fila = celda < 7 ? 0 : 1;
    sprite_index = listas[(g.opcion == 2 ? 2 : 0) + fila];
    image_index = celda;
    obj = celda + (g.opcion == 2 ? 14 : 0);
    colocar_control(*this, {celda_paleta_a(celda), celda_paleta_b(celda)});
    if (!visible) {
        pulsado = 0;
        image_alpha = 1;
        return;
    }
    const bool puede = controles_activos(*this) || tutorial_deja(*this);
    if (atender_control(*this, pulsado, puede) && puede) {
        g.sel_objeto = obj;
        g.destruir = 0;  // choosing a piece leaves delete mode
        if (g.paso_tutorial == 1) avanzar_tutorial(*this, 1);
    }
}

void sel_objetos::on_draw() {
    if (!visible) return;
    const Globales& g = globales(*game);
    engine::Color tinte = engine::c_white;
    if (tutorial_en_curso(*this)) tinte = g.paso_tutorial == 1 ? engine::c_white : gris_tutorial;
    else if (g.destruir == 0 && g.sel_objeto == obj) tinte = gris_elegido;
    dibujar_control(*this, tinte);
}

// --- camera pad ---

void palanca_mov_cam::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    if (crear_control(*this, false)) return;
    depth = al_frente;
}

void palanca_mov_cam::on_step() {
    Globales& g = globales(*game);
    colocar_control(*this, datos);
    contr_editor2* ce = controlador_editor(*room);
    bool soltado = false;
    for (const engine::Touch& t : game->input.touch) soltado = soltado || t.released;
    if (soltado) {
        image_index = 0;
        image_angle = 0;
    }
    if (!visible || !(controles_activos(*this) || tutorial_deja(*this)) || !ce) return;
    for (const engine::Touch& t : game->input.touch) {
        if (!t.down || t.from_keys || sobre_ok(*room, t)) continue;
        const engine::Vec2 p = room->screen_to_room(t.x, t.y);
        const double dx = p.x - x, dy = p.y - y;
        if (std::fabs(dx) > 120 * g.zoom || std::fabs(dy) > 96 * g.zoom) continue;
        if (std::hypot(dx, dy) < 5) {
            image_index = 0;
            continue;
        }
        image_index = 1;
        double d = std::atan2(-dy, dx) * 180 / M_PI;
        if (d < 0) d += 360;
        const int grados = static_cast<int>(d);
        int hacia = 0;
        if (grados > 45 && grados <= 135) hacia = 90;
        else if (grados > 135 && grados <= 225) hacia = 180;
        else if (grados > 225 && grados <= 315) hacia = 270;
        image_angle = hacia;
        ce->mover_vista(hacia);
        break;  // one finger steers the pad
    }
}

void palanca_mov_cam::on_draw() {
    const bool propio = !tutorial_en_curso(*this) || globales(*game).paso_tutorial == paso_de_control(code);
    dibujar_control(*this, propio ? engine::c_white : gris_tutorial);
}

// --- test play's stop button ---

void stop_editor::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
    depth = al_frente;
    quitar_en_nivel_comunidad(*this);
}

void stop_editor::on_step() {
    const engine::Room::View& v = room->view;
    x = v.x + 64;
    y = v.y + 64;
    const bool puede = globales(*game).jugabilidad == 1;
    bool soltado = false;
    for (const engine::Touch& t : game->input.touch) {
        if (t.from_keys) continue;
        const bool sobre = encima(*this, t);
        if (t.pressed && sobre && puede) {
            pulsado = 1;
            image_xscale = image_yscale = 1.1;
            game->play_sound("boton");
        }
        if (t.released) {
            soltado = soltado || (sobre && pulsado == 1);
            pulsado = 0;
            image_xscale = image_yscale = 1;
        }
    }
    if (soltado && puede)
        if (contr_editor2* ce = controlador_editor(*room)) ce->terminar_juego();
}

void stop_editor::on_draw() { dibujar_sobre_sombra(*this); }

// --- the background chooser ---

template <level::Kind K>
void boton_fondo<K>::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
    depth = al_frente - 2;  // over the shade that covers the controls
    quitar_en_nivel_comunidad(*this);
}

template <level::Kind K>
void boton_fondo<K>::on_step() {
    Globales& g = globales(*game);
    const engine::Room::View& v = room->view;
    x = v.x + fondo_a(fondo) * g.zoom;
    y = v.y + fondo_b(fondo) * g.zoom;
    image_xscale = image_yscale = g.zoom;
    const bool abierto = g.cambiar_fondo == 1 && g.jugabilidad == 0;
    if (!atender_control(*this, pulsado, abierto) || !abierto) return;
    g.fondo = fondo;
    g.cambiar_fondo = 0;
    if (g.paso_tutorial == 8) avanzar_tutorial(*this, 8);
    if (g.paso_tutorial == 0) g.jugabilidad = 1;
    if (contr_editor2* ce = controlador_editor(*room)) ce->set_timer(contr_editor2::fondos, 1);  // the pieces' variants, next frame
    room->each<cambiar_fondo1>([](engine::Instance& b) { b.destroy(); });
    room->each<cambiar_fondo2>([](engine::Instance& b) { b.destroy(); });
    room->each<cambiar_fondo3>([](engine::Instance& b) { b.destroy(); });
    room->each<cambiar_fondo4>([](engine::Instance& b) { b.destroy(); });
}

template <level::Kind K>
void boton_fondo<K>::on_draw() { dibujar_sobre_sombra(*this); }

template struct boton_fondo<level::Kind::cambiar_fondo1>;
template struct boton_fondo<level::Kind::cambiar_fondo2>;
template struct boton_fondo<level::Kind::cambiar_fondo3>;
template struct boton_fondo<level::Kind::cambiar_fondo4>;

// --- the bands' shade ---

void sombra_editor::on_create() {
    if (crear_control(*this, false)) return;
    depth = al_frente + 1;  // over every piece, under the controls
}

void sombra_editor::on_step() {
    // While the chooser is open the shade covers the controls too.
    depth = globales(*game).cambiar_fondo == 1 ? al_frente - 1 : al_frente + 1;
}

void sombra_editor::on_draw() {
    const Globales& g = globales(*game);
    const engine::Room::View& v = room->view;
    engine::Canvas& c = game->canvas();
    if (g.jugabilidad == 0 || game->dialogs.any_open()) {
        c.rectangle(v.x, v.y, v.x + v.w, v.y + v.h, engine::c_black, 0.5, false);
    } else if (g.visible_opciones == 1) {
        c.rectangle(v.x, v.y, v.x + v.w, v.y + 96 * g.zoom, engine::c_black, 0.5, false);
        c.rectangle(v.x, v.y + v.h - 192 * g.zoom, v.x + v.w, v.y + v.h, engine::c_black, 0.5, false);
    }
}
