// The share buttons.
#include "community/compartir.h"

#include "art/art.h"
#include "community/servidor_niveles.h"
#include "editor/archivo_nivel.h"
#include "editor/contr_editor.h"
#include "editor/controles_editor.h"
#include "engine/game.h"
#include "engine/ini.h"
#include "level/level_string.h"
#include "match/contr_pos_jugadores.h"
#include "shell/menu_comun.h"
#include "state/globales.h"
#include "ui/ajustes.h"
#include "ui/textos.h"

namespace {

/// The control's place among the editor's, right of the save button.
constexpr DatosControl lugar_compartir{1080, 40};
constexpr int paso_compartir = 11;  ///< the editor tour's step that shows the share control

int fondo_valido(double f) { return f >= 1 && f <= 5 && f == static_cast<int>(f) ? static_cast<int>(f) : 1; }

bool sobre(const engine::Instance& c, const engine::Touch& t) {
    engine::Vec2 p = c.room->screen_to_room(t.x, t.y);
    auto s = c.shape();
    return s && engine::contains(*s, p.x, p.y);
}

}  // namespace

std::optional<std::string> texto_para_compartir(std::string_view texto) {
    auto piezas = level::read_pieces(texto);
    if (!piezas) return std::nullopt;
    return level::write_pieces(*piezas);
}

int subir_nivel(engine::Game& game, std::string_view nombre, int fondo, std::string_view texto) {
    auto datos = texto_para_compartir(texto);
    if (!datos) {
        mostrar_mensaje(game, Texto::error_conexion);
        return -1;
    }
    // Names are letters and digits when saved; one edited by hand is cleaned the same way.
    return enviar_nivel(game, limpiar_nombre(nombre), fondo_valido(fondo), *datos);
}

int compartir_nivel_editor(engine::Game& game, const std::string& archivo, const std::string& nombre) {
    Globales& g = globales(game);
    if (!game.workdir().exists(archivo)) {
        mostrar_mensaje(game, Texto::guardar_antes);
        return -1;
    }
    // What was saved or test-played last, not what stands in the room unsaved.
    std::string texto = g.str ? *g.str : game.workdir().read_first_line(archivo).value_or("");
    return subir_nivel(game, nombre, g.fondo, texto);
}

// --- the slot row's button ---

void compartir_nivel::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
    if (quitar_en_nivel_comunidad(*this)) return;
    // The slot list lays the buttons out on its rows; each is the share button of the row it is on.
    for (int n = 1; n <= cantidad_slots; ++n)
        if (x == columna_slot_x(n, 128) && y == fila_slot_y(n)) nivel = n;
    set_timer(alarma_leer_slot, 1);
}

void compartir_nivel::on_timer(int n) {
    if (n != alarma_leer_slot || nivel < 1 || nivel > cantidad_slots) return;
    engine::IniFile ini(game->workdir(), archivo_ajustes);
    nivel_fondo = fondo_valido(ini.read_real("editor", clave_fondo_slot(nivel), 1));
    nivel_nombre = ini.read_string("editor", clave_nombre_slot(nivel), "0");
    nivel_global = archivo_slot(nivel);
}

void compartir_nivel::on_step() {
    if (!atender_pulsacion(*this, pulsacion) || nivel_global.empty()) return;
    engine::Game& g = *game;
    auto texto = g.workdir().exists(nivel_global) ? g.workdir().read_first_line(nivel_global) : std::nullopt;
    if (!texto) {
        mostrar_mensaje(g, Texto::nivel_vacio);
        return;
    }
    // A stored level was saved with at least two markers; the slot list counts nothing.
    enviar_datos = subir_nivel(g, nivel_nombre, nivel_fondo, *texto);
}

void compartir_nivel::on_async(const engine::AsyncReply& r) { recibir_nivel_enviado(*game, r, enviar_datos); }

void compartir_nivel::fields(engine::FieldVisitor& v) {
    v.field("nivel", nivel);
    v.field("nivel_global", nivel_global);
    v.field("nivel_nombre", nivel_nombre);
    v.field("nivel_fondo", nivel_fondo);
    v.field("enviar_datos", enviar_datos);
    v.field("pulsado", pulsacion.pulsado);
}

// --- the editor's control ---

void compartir_editor::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    if (crear_control(*this, false)) return;
    colocar_control(*this, lugar_compartir);
}

void compartir_editor::on_step() {
    engine::Game& g = *game;
    Globales& gl = globales(g);
    colocar_control(*this, lugar_compartir);
    if (!visible) {
        pulsado = 0;
        image_alpha = 1;
        return;
    }
    const bool puede = controles_activos(*this);
    bool soltado = false;
    for (const engine::Touch& t : g.input.touch) {
        if (t.from_keys) continue;
        const bool encima = sobre(*this, t);
        if (t.pressed && encima && gl.jugabilidad == 1) {
            pulsado = 1;
            image_alpha = 0.5;
            g.play_sound("boton");
        }
        if (t.released) {
            pulsado = 0;
            image_alpha = 1;
            soltado = soltado || encima;
        }
    }
    if (!soltado || !puede) return;
    if (room->count<contr_pos_jugadores>() <= 1) {
        mostrar_mensaje(g, Texto::dos_personajes);
        return;
    }
    engine::IniFile ini(g.workdir(), archivo_ajustes);
    const std::string nombre = ini.read_string("editor", clave_nombre_slot(gl.ir_nivel), "0");
    ini.close();
    enviar_datos = compartir_nivel_editor(g, archivo_slot(gl.ir_nivel), nombre);
}

void compartir_editor::on_async(const engine::AsyncReply& r) { recibir_nivel_enviado(*game, r, enviar_datos); }

void compartir_editor::on_draw() {
    if (!visible) return;
    const Globales& g = globales(*game);
    // Grey while the editor's tour runs, but for the step that shows this control; the grey does
    // not disable it. Once the tour is over (tutorial_editor 0) it is never grey; a tour not running
    // leaves it in colour, as it leaves the editor's other controls.
    const bool color = g.tutorial_editor == 0 || g.paso_tutorial == 0 || g.paso_tutorial == paso_compartir;
    game->draw.sprite(sprite_index, 0, x, y, image_xscale, image_yscale, 0,
                      color ? engine::c_white : engine::Color{64, 64, 64}, image_alpha);
}
