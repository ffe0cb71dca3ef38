// The skin preview.
#include "custom/skin.h"

#include <cmath>
#include <string>

#include "art/art.h"
#include "custom/tienda.h"
#include "engine/game.h"
#include "match/colores.h"
#include "state/globales.h"
#include "ui/barras.h"
#include "ui/texto_contorno.h"
#include "ui/textos.h"

namespace {

// A locked skin shows greyed; the unlocked and locked badges stand this far above the fighter.
constexpr engine::Color gris{128, 128, 128};
constexpr double alto_insignia = 150;

int imagen_de(int n) { return art::sprite_id(datos_skin(n).imagen); }

void tomar_skin(skin& s, int n) {
    s.sprite_index = imagen_de(n);
    const Estadisticas& e = datos_skin(n).barras;
    s.vida = e.vida;
    s.velocidad = e.velocidad;
    s.defensa = e.defensa;
    s.ataque = e.ataque;
    s.poder = e.poder;
}

}  // namespace

void skin::on_create() {
    const Globales& g = globales(*game);
    sprite_index = imagen_de(g.contr_skin);
    image_speed = 0.3;
    color = color_de_ranura(g.color_personaje, 0).relleno;
    vida = velocidad = defensa = ataque = poder = 0;
}

void skin::on_step() { tomar_skin(*this, globales(*game).contr_skin); }

void skin::on_draw() {
    engine::Game& g = *game;
    const Globales& gl = globales(g);
    const int n = gl.contr_skin;
    const bool propio = skin_desbloqueado(gl, n);
    const int frame = static_cast<int>(std::floor(image_index));
    static const int podio = art::sprite_id("podio_skin");
    g.draw.sprite(podio, 0, x, y + 88);
    engine::Color tinte = n == 1 ? color : (propio ? engine::c_white : gris);
    if (!propio) dibuja_precio_skin(g, datos_skin(n).precio, bordes);
    g.draw.sprite(sprite_index, frame, x, y, image_xscale, image_yscale, 0, tinte, image_alpha);
    static const int abierto = art::sprite_id("desbloqueado"), cerrado = art::sprite_id("bloqueado");
    g.draw.sprite(propio ? abierto : cerrado, 0, x, y - alto_insignia);
    if (propio) dibuja_minitutorial_jugar_skin(g, bordes);
    dibujar_barras(g, {vida, velocidad, defensa, ataque, poder});
}

void dibuja_precio_skin(engine::Game& game, int precio, engine::Color bordes) {
    engine::Draw& d = game.draw;
    d.set_align(engine::HAlign::center, engine::VAlign::middle);
    d.set_font(engine::Font::normal);
    draw_text_outline(game, texto(game, Texto::precio_skin), 1100, 270, bordes, 1, 1, engine::c_white);
    static const int moneda = art::sprite_id("moneda");
    d.sprite(moneda, 0, 1150, 370, 2, 2);
    d.set_font(engine::Font::large);
    draw_text_outline2(game, std::to_string(precio), 1050, 370, bordes, 1, 1, engine::c_white);
}

void dibuja_minitutorial_jugar_skin(engine::Game& game, engine::Color bordes) {
    engine::Draw& d = game.draw;
    d.set_align(engine::HAlign::left, engine::VAlign::middle);
    d.set_font(engine::Font::small);
    const Texto lineas[4] = {Texto::jugar_skin1, Texto::jugar_skin2, Texto::jugar_skin3, Texto::jugar_skin4};
    for (int i = 0; i < 4; ++i)
        draw_text_outline_scaled(game, texto(game, lineas[i]), 950, 300 + 50 * i, bordes, 1, 1, engine::c_white, 2,
                                 escala_texto_columnas);
}
