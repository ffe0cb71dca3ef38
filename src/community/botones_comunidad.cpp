// The browser's buttons.
#include "community/botones_comunidad.h"

#include "art/art.h"
#include "community/contr_comunidad.h"
#include "engine/game.h"
#include "shell/menu_comun.h"
#include "state/globales.h"
#include "ui/texto_contorno.h"

namespace {

const engine::Color cian{0, 255, 255};

/// The browser's controller, when the button stands in the browser it set up.
contr_comunidad* controlador(engine::Instance& i) {
    contr_comunidad* c = i.room->first<contr_comunidad>();
    return c && c->en_pantalla == 1 ? c : nullptr;
}

void preparar(engine::Instance& i, Pulsacion& p, std::string_view sprite, int profundidad) {
    i.sprite_index = art::sprite_id(sprite);
    i.image_speed = 0;
    p.profundidad = profundidad;
    i.depth = profundidad;
}

}  // namespace

void barra_niveles::on_create() {
    if (quitar_en_nivel_comunidad(*this)) return;
    preparar(*this, pulsacion, rasgos.sprite, 0);
}

void barra_niveles::on_step() {
    if (!atender_pulsacion(*this, pulsacion)) return;
    contr_comunidad* c = controlador(*this);
    if (!c || num < 0 || num >= filas_por_pagina) return;
    const FilaNivel& fila = c->filas[static_cast<size_t>(num)];
    if (fila.vacia) return;
    Globales& gl = globales(*game);
    gl.fondo = fila.fondo;
    gl.id_original = fila.id;
    pedir_datos_nivel(*game, fila.id);
}

void barra_niveles::on_draw() {
    draw_self();
    contr_comunidad* c = controlador(*this);
    if (!c || num < 0 || num >= filas_por_pagina) return;
    const FilaNivel& fila = c->filas[static_cast<size_t>(num)];
    engine::Draw& d = game->draw;
    d.set_font(engine::Font::normal);
    d.set_align(engine::HAlign::center, engine::VAlign::middle);
    d.set_color(c->letra);
    d.set_alpha(image_alpha);
    if (!fila.vacia) d.text(343, y, nombre_mostrado(fila.nombre));
    if (fila.puntuacion != FilaNivel::ninguno) d.text(724, y, numero_mostrado(fila.puntuacion));
    if (fila.jugado != FilaNivel::ninguno) d.text(1020, y, numero_mostrado(fila.jugado));
    d.set_alpha(1);
}

void crear_pestana(engine::Instance& i, Pulsacion& p, std::string_view sprite) {
    if (quitar_en_nivel_comunidad(i)) return;
    preparar(i, p, sprite, -10);
}

void atender_pestana(engine::Instance& i, Pulsacion& p, const DatosPestana& d) {
    if (!atender_pulsacion(i, p) || !controlador(i)) return;
    Globales& gl = globales(*i.game);
    elegir_lista(gl, d.lista);
    gl.pagina = 1;
    pedir_pagina(*i.game, d.lista, 1);
}

void dibujar_pestana(engine::Instance& i, const DatosPestana& d) {
    engine::Game& g = *i.game;
    const bool mostrada = lista_activa(globales(g)) == d.lista;
    g.draw.sprite(i.sprite_index, 0, i.x, i.y, i.image_xscale, i.image_yscale, 0,
                  mostrada ? cian : engine::c_white, i.image_alpha);
    if (!d.con_letrero) return;
    engine::Draw& dr = g.draw;
    dr.set_font(engine::Font::label);
    dr.set_align(engine::HAlign::center, engine::VAlign::middle);
    const engine::Color letra = mostrada ? engine::Color{138, 169, 255} : engine::Color{131, 149, 255};
    const engine::Color borde = mostrada ? engine::Color{0, 62, 153} : engine::Color{0, 19, 155};
    draw_text_outline_scaled(g, texto(g, d.letrero), i.x + 12 * i.image_xscale, i.y, borde, 1, 1, letra, 4,
                             i.image_xscale);
}

void busqueda::on_create() {
    if (quitar_en_nivel_comunidad(*this)) return;
    preparar(*this, pulsacion, rasgos.sprite, -10);
}

void busqueda::on_step() {
    if (!atender_pulsacion(*this, pulsacion) || !controlador(*this)) return;
    id_busqueda = game->dialogs.get_string(texto(*game, Texto::pedir_busqueda), "");
}

void busqueda::on_async(const engine::AsyncReply& r) {
    if (r.source != engine::AsyncReply::Source::dialog || id_busqueda < 0 || r.handle != id_busqueda) return;
    id_busqueda = -1;
    // The new word waits for the next search request; editing it sends nothing.
    if (r.status == 1) globales(*game).palabra_buscada = palabra_de_busqueda(r.text);
}

void busqueda::on_draw() {
    engine::Game& g = *game;
    const bool mostrada = lista_activa(globales(g)) == ListaNiveles::buscados;
    g.draw.sprite(sprite_index, 0, x, y, image_xscale, image_yscale, 0, mostrada ? cian : engine::c_white,
                  image_alpha);
    engine::Draw& d = g.draw;
    d.set_font(engine::Font::label);
    d.set_align(engine::HAlign::center, engine::VAlign::middle);
    d.set_color(engine::c_white);
    d.set_alpha(1);
    d.text_transformed(x, y, globales(g).palabra_buscada, image_xscale, image_yscale, 0);
}

void crear_flecha_pagina(engine::Instance& i, Pulsacion& p, std::string_view sprite) {
    if (quitar_en_nivel_comunidad(i)) return;
    preparar(i, p, sprite, -10);
}

void atender_flecha_pagina(engine::Instance& i, Pulsacion& p, int paso) {
    if (!atender_pulsacion(i, p) || !controlador(i)) return;
    Globales& gl = globales(*i.game);
    if (paso < 0 && gl.pagina <= 1) return;  // there is no page before the first
    auto lista = lista_activa(gl);
    if (!lista) return;
    if (paso > 0 && gl.pagina >= 1000000000) return;  // past any server's last page long before
    gl.pagina += paso;
    pedir_pagina(*i.game, *lista, gl.pagina);
}
