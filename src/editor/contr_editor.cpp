// The editor's slot list.
#include "editor/contr_editor.h"

#include "art/art.h"
#include "editor/archivo_nivel.h"
#include "engine/game.h"
#include "engine/ini.h"
#include "shell/menu_comun.h"
#include "state/globales.h"
#include "ui/ajustes.h"
#include "ui/boton_volver.h"
#include "ui/salas.h"
#include "ui/texto_contorno.h"
#include "ui/textos.h"

void contr_editor::on_room_start() {
    if (!es_sala(room->name(), Sala::nivel_editor)) return;
    en_sala = 1;
    Globales& g = globales(*game);
    g.editor = 0;
    g.ir_nivel = 0;
    g.probar = 0;
    g.fondo = 1;
    depth = 1000;  // its dimming lies over the background and under the buttons
    for (int n = 1; n <= cantidad_slots; ++n) crear_fila_slot(*room, n);
    colocar_boton_volver(*room);
}

void crear_fila_slot(engine::Room& room, int n) {
    const double y = fila_slot_y(n);
    if (auto* b = room.create<reproducir_nivel>(columna_slot_x(n, 48), y)) b->nivel = n;
    if (auto* b = room.create<eliminar_nivel>(columna_slot_x(n, 208), y)) b->nivel = n;
    if (auto* b = room.create<niveles_editor>(columna_slot_x(n, 432), y)) b->nivel = n;
}

void contr_editor::on_step() {
    if (en_sala == 1 && game->input.key_pressed(engine::key::back))
        ir_a_sala(*game, destino_tecla_atras(room->name()).value_or(Sala::nivel_principio));
}

void contr_editor::on_draw() {
    if (en_sala != 1) return;
    engine::Game& g = *game;
    const double w = room->width(), h = room->height();
    g.canvas().rectangle(0, 0, w, h, engine::c_black, 0.5, false);
    static const int titulo = art::sprite_id("titl_level_editor");
    const double ty = h / 3 - 125;
    g.draw.sprite(titulo, 0, w / 2, ty);
    g.draw.set_font(engine::Font::large);
    g.draw.set_align(engine::HAlign::center, engine::VAlign::middle);
    const std::string t = texto(g, Texto::titulo_editor);
    const double escala = std::min(0.8, 520.0 / (44.0 * static_cast<double>(std::max<size_t>(1, caracteres(t)))));
    draw_text_outline_scaled(g, t, w / 2, ty - 6, {10, 20, 70}, 1, 1, {235, 240, 255}, 3, escala);
}

// --- the slot buttons ---

namespace {

// The slot's background key, read as a theme number; anything else is the default.
int fondo_de_slot(const engine::Game& game, int nivel, int por_defecto) {
    engine::IniFile ini(game.workdir(), archivo_ajustes);
    const double f = ini.read_real("editor", clave_fondo_slot(nivel), por_defecto);
    return (f >= 0 && f <= 5 && f == static_cast<int>(f)) ? static_cast<int>(f) : por_defecto;
}

// True when a finger was lifted on the button while input is on; its click has played.
bool soltado(engine::Instance& b, Boton& boton, const char* sonido) {
    if (globales(*b.game).jugabilidad != 1) return false;
    const bool encima = atender_boton(b, boton);
    b.depth = boton.pulsado ? -100 : 0;  // held, it comes in front
    if (!encima) return false;
    b.game->play_sound(sonido);
    return true;
}

void jugar_slot(engine::Game& game, int nivel, int fondo) {
    Globales& g = globales(game);
    if (!slot_lleno(game, nivel)) {
        mostrar_mensaje(game, Texto::slot_vacio_jugar);
        return;
    }
    // Play mode of the editor's room: `editor` stays 0, and its end comes back here.
    g.fondo = fondo;
    g.ir_nivel = nivel;
    g.probar = 0;
    ir_a_sala(game, Sala::editor);
}

void borrar(engine::Game& game, int nivel, int& fondo) {
    if (!slot_lleno(game, nivel)) {
        mostrar_mensaje(game, Texto::slot_vacio_borrar);
        return;
    }
    borrar_slot(game.workdir(), nivel);
    fondo = 0;
    mostrar_mensaje(game, Texto::nivel_eliminado);
}

void editar(engine::Game& game, int nivel) {
    Globales& g = globales(game);
    g.editor = 1;
    g.ir_nivel = nivel;
    // The key is read again: a save or a delete since the list opened may have changed it.
    g.fondo = slot_lleno(game, nivel) ? std::max(1, fondo_de_slot(game, nivel, 1)) : 1;
    ir_a_sala(game, Sala::editor);
}

}  // namespace

std::string etiqueta_slot(const engine::Game& game, int nivel, const std::string& nombre) {
    return slot_lleno(game, nivel) ? nombre : "Level" + std::to_string(nivel);
}

template <level::Kind K>
void boton_slot<K>::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    if (quitar_en_nivel_comunidad(*this)) return;
    image_speed = 0;
    set_timer(alarma_leer_slot, 1);
}

template <level::Kind K>
void boton_slot<K>::on_timer(int n) {
    if (n != alarma_leer_slot || nivel < 1 || nivel > cantidad_slots) return;
    archivo = globales(*game).nivel[nivel - 1];
    fondo = fondo_de_slot(*game, nivel, fondo_por_defecto);
    engine::IniFile ini(game->workdir(), archivo_ajustes);
    nombre = ini.read_string("editor", clave_nombre_slot(nivel), "0");
}

template <level::Kind K>
void boton_slot<K>::on_step() {
    if (archivo.empty()) return;  // not looked up yet, or no slot
    if constexpr (K == level::Kind::reproducir_nivel) {
        if (soltado(*this, boton, "boton")) jugar_slot(*game, nivel, fondo);
    } else if constexpr (K == level::Kind::eliminar_nivel) {
        if (soltado(*this, boton, "boton2")) borrar(*game, nivel, fondo);
    } else {
        if (soltado(*this, boton, "boton")) editar(*game, nivel);
    }
}

template <level::Kind K>
void boton_slot<K>::on_draw() {
    draw_self();
    if constexpr (K == level::Kind::niveles_editor) {
        if (archivo.empty()) return;
        engine::Game& g = *game;
        g.draw.set_font(engine::Font::normal);
        g.draw.set_align(engine::HAlign::center, engine::VAlign::middle);
        draw_text_outline(g, etiqueta_slot(g, nivel, nombre), x, y, {0, 19, 155}, 1, 1, {237, 235, 255});
    }
}

template struct boton_slot<level::Kind::reproducir_nivel>;
template struct boton_slot<level::Kind::eliminar_nivel>;
template struct boton_slot<level::Kind::niveles_editor>;
