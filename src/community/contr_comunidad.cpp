// The community browser's controller: setting up the page, the list replies, the back key, drawing.
#include "community/contr_comunidad.h"

#include <cmath>
#include <cstdio>

#include "art/art.h"
#include "community/botones_comunidad.h"
#include "engine/game.h"
#include "engine/ini.h"
#include "state/globales.h"
#include "ui/ajustes.h"
#include "ui/boton_volver.h"
#include "ui/salas.h"
#include "ui/texto_contorno.h"
#include "ui/textos.h"

namespace {

constexpr size_t largo_busqueda = 15;
constexpr size_t largo_nombre = 13;

bool letra_o_digito(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int bandera(const engine::IniFile& ini, const char* clave, int def) {
    double v = ini.read_real("niveles_compartidos", clave, def);
    return v == 1 ? 1 : 0;
}

}  // namespace

std::optional<ListaNiveles> lista_activa(const Globales& g) {
    const int banderas[] = {g.niv_nuevos, g.niv_mejores, g.niv_mas_jugados, g.niv_buscados};
    int cuantas = 0, cual = 0;
    for (int i = 0; i < 4; ++i)
        if (banderas[i] == 1) ++cuantas, cual = i;
    if (cuantas != 1) return std::nullopt;
    return static_cast<ListaNiveles>(cual);
}

void elegir_lista(Globales& g, ListaNiveles lista) {
    g.niv_nuevos = lista == ListaNiveles::nuevos;
    g.niv_mejores = lista == ListaNiveles::mejores;
    g.niv_mas_jugados = lista == ListaNiveles::mas_jugados;
    g.niv_buscados = lista == ListaNiveles::buscados;
}

int pedir_pagina(engine::Game& game, ListaNiveles lista, int pagina) {
    return pedir_niveles(game, lista, pagina, globales(game).palabra_buscada);
}

std::string palabra_de_busqueda(std::string_view texto) {
    std::string palabra;
    for (char c : texto)
        if (letra_o_digito(c) && palabra.size() < largo_busqueda) palabra += c;
    return palabra.empty() ? "Search" : palabra;
}

std::string nombre_mostrado(std::string_view nombre) {
    std::string limpio;
    for (char c : nombre) limpio += (c >= 0x20 && c <= 0x7e) ? c : '?';
    if (limpio.size() > largo_nombre) limpio = limpio.substr(0, largo_nombre) + "...";
    return limpio;
}

std::string numero_mostrado(double v) {
    char buf[64];
    if (v == std::floor(v) && std::fabs(v) < 1e15) std::snprintf(buf, sizeof buf, "%.0f", v);
    else if (std::fabs(v) < 1e15) std::snprintf(buf, sizeof buf, "%.2f", v);
    else std::snprintf(buf, sizeof buf, "%.6g", v);  // a server's nonsense must still fit the row
    return buf;
}

void contr_comunidad::on_create() {
    depth = 1000;  // its panel lies behind the rows and buttons
}

void contr_comunidad::on_room_start() {
    if (!es_sala(room->name(), Sala::comunidad)) return;
    engine::Game& g = *game;
    Globales& gl = globales(g);
    en_pantalla = 1;

    for (int fila = 0; fila < filas_por_pagina; ++fila) {
        barra_niveles* b = room->create<barra_niveles>(639, 349 + 47 * fila);
        b->num = fila;
    }

    gl.jugabilidad = 0;
    gl.fondo = 1;
    gl.pagina = 1;
    gl.level_original.clear();
    gl.id_original = "-1";
    gl.enviar_id = -1;
    gl.contr_puntuar_nivel = 0;
    gl.puntuar_nivel = 0;

    {
        engine::IniFile ini(g.workdir(), archivo_ajustes);
        gl.niv_nuevos = bandera(ini, "nuevos", 0);
        gl.niv_mejores = bandera(ini, "mejores", 1);
        gl.niv_mas_jugados = bandera(ini, "mas_jugados", 0);
        gl.niv_buscados = bandera(ini, "buscados", 0);
        // The word goes into a form body as it is: a hand-edited file must not put anything else there.
        gl.palabra_buscada = palabra_de_busqueda(ini.read_string("niveles_buscados", "palabra", "Search"));
    }
    // Flags that name no single tab come only from a hand-edited file; the best-rated list, the
    // first visit's, is shown rather than a screen locked for good.
    if (!lista_activa(gl)) elegir_lista(gl, ListaNiveles::mejores);

    var_recibir_niveles(filas);
    colocar_boton_volver(*room);
    pedir_pagina(g, *lista_activa(gl), 1);
}

void contr_comunidad::on_step() {
    if (en_pantalla != 1) return;
    engine::Game& g = *game;
    if (g.input.key_released(engine::key::back) && globales(g).jugabilidad == 1)
        ir_a_sala(g, destino_tecla_atras(room->name()).value_or(Sala::nivel_principio));
}

void contr_comunidad::on_async(const engine::AsyncReply& r) {
    if (en_pantalla != 1) return;
    recibir_niveles(*game, r, filas);
    recibir_datos_nivel(*game, r);
}

void contr_comunidad::on_room_end() {
    if (en_pantalla != 1) return;
    Globales& gl = globales(*game);
    {
        engine::IniFile ini(game->workdir(), archivo_ajustes);
        ini.write_real("niveles_compartidos", "nuevos", gl.niv_nuevos);
        ini.write_real("niveles_compartidos", "mejores", gl.niv_mejores);
        ini.write_real("niveles_compartidos", "mas_jugados", gl.niv_mas_jugados);
        ini.write_real("niveles_compartidos", "buscados", gl.niv_buscados);
        ini.write_string("niveles_buscados", "palabra", gl.palabra_buscada);
    }
    // Nothing in the next room listens for the browser's replies.
    gl.recibe_name = -1;
    gl.enviar_id = -1;
}

void contr_comunidad::on_draw() {
    if (en_pantalla != 1) return;
    engine::Game& g = *game;
    engine::Canvas& c = g.canvas();
    engine::Draw& d = g.draw;
    const double w = room->width();

    // A pale panel under the list, so the headers read on every background.
    c.rectangle(32, 276, w - 32, 708, {236, 240, 252}, 0.88, false);

    static const int cinta = art::sprite_id("titl_comunity");
    d.sprite(cinta, 0, w / 2, 60);
    d.set_font(engine::Font::large);
    d.set_align(engine::HAlign::center, engine::VAlign::middle);
    std::string nombre = texto(g, Texto::boton_comunidad);
    double escala = std::min(0.75, 400.0 / (44.0 * static_cast<double>(std::max<size_t>(1, caracteres(nombre)))));
    draw_text_outline_scaled(g, nombre, w / 2, 50, titulo_borde, 1, 1, {255, 255, 255}, 3, escala);

    d.set_font(engine::Font::label);
    draw_text_outline(g, texto(g, Texto::pagina) + std::to_string(globales(g).pagina), 1000, 154, titulo_borde, 1, 1,
                      titulo);

    d.set_font(engine::Font::normal);
    d.set_color(cabecera);
    d.set_alpha(1);
    d.text(343, 304, texto(g, Texto::columna_nombre));
    d.text(724, 304, texto(g, Texto::columna_puntuacion));
    d.text(1020, 304, texto(g, Texto::columna_jugado));
}

void contr_comunidad::fields(engine::FieldVisitor& v) {
    for (int i = 0; i < filas_por_pagina; ++i) {
        const std::string n = "[" + std::to_string(i) + "]";
        v.field("nombre_nivel" + n, filas[i].nombre);
        v.field("Id_nivel" + n, filas[i].id);
        v.field("nivel_fondo" + n, filas[i].fondo);
        v.field("nivel_puntuacion" + n, filas[i].puntuacion);
        v.field("nivel_jugado" + n, filas[i].jugado);
    }
    v.field("en_pantalla", en_pantalla);
}
