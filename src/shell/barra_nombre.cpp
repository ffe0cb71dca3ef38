// The name bar.
#include "shell/barra_nombre.h"

#include "art/art.h"
#include "engine/async.h"
#include "engine/game.h"
#include "engine/ini.h"
#include "shell/menu_comun.h"
#include "state/globales.h"
#include "ui/ajustes.h"
#include "ui/textos.h"

namespace {

constexpr size_t largo_nombre = 10;

}  // namespace

std::string recortar_nombre(const std::string& nombre) {
    // Count characters by their first byte: UTF-8 continuation bytes are 10xxxxxx.
    size_t caracteres = 0;
    for (size_t i = 0; i < nombre.size(); ++i) {
        if ((static_cast<unsigned char>(nombre[i]) & 0xC0) == 0x80) continue;
        // Here i is the first byte of the eleventh character, so the cut can't split one.
        // "Bartholomew" becomes "Bartholome..."; a name of exactly 10 is returned whole. Trimming
        // a trimmed name again changes nothing.
        if (caracteres == largo_nombre) return nombre.substr(0, i) + "...";
        ++caracteres;
    }
    return nombre;
}

void barra_nombre::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
    quitar_en_nivel_comunidad(*this);
}

void barra_nombre::on_step() {
    engine::Game& g = *game;
    if (globales(g).promocion != 0) return;
    if (!atender_boton(*this, boton)) return;
    g.play_sound("boton");
    // The answer arrives later in on_async(), matched by this handle. Opening another dialog
    // replaces the handle, so a reply to the earlier one is ignored.
    id_nombre = g.dialogs.get_string(texto(g, Texto::pedir_nombre), globales(g).nombre);
}

void barra_nombre::on_async(const engine::AsyncReply& r) {
    engine::Game& g = *game;
    Globales& gl = globales(g);
    // A reply that arrives while promocion is nonzero is dropped, even if it belongs to this bar's
    // dialog.
    if (r.source != engine::AsyncReply::Source::dialog || gl.promocion != 0 || r.handle != id_nombre) return;
    if (r.status != 1) return;  // cancelled: the name stays
    // Trimmed before it is stored, so the drawn name and the one in the settings file are the
    // same.
    gl.nombre = recortar_nombre(r.text);
    engine::IniFile ini(g.workdir(), archivo_ajustes);
    ini.write_string("nombre", "var_nombre", gl.nombre);
}

void barra_nombre::on_draw() {
    engine::Game& g = *game;
    draw_self();
    engine::Draw& d = g.draw;
    // The label font covers Cyrillic, so Russian names need no font of their own.
    d.set_font(engine::Font::label);
    d.set_align(engine::HAlign::center, engine::VAlign::middle);
    d.set_color(engine::c_black);
    d.set_alpha(1);
    // The text takes the sprite's scale, so it grows and shrinks with the bar.
    d.text_transformed(x, y, globales(g).nombre, image_xscale, image_yscale, 0);
}
