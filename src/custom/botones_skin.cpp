// The customisation screen's buttons and their acts.
#include "custom/botones_skin.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/art.h"
#include "custom/skin.h"
#include "custom/tienda.h"
#include "engine/game.h"
#include "match/colores.h"
#include "shell/menu_comun.h"
#include "state/globales.h"
#include "ui/texto_contorno.h"
#include "ui/textos.h"

namespace {

constexpr engine::Color gris_oscuro{64, 64, 64};
constexpr engine::Color gris{128, 128, 128};

}  // namespace

void tocar_color(engine::Game& game, int n) {
    Globales& g = globales(game);
    if (!elegir_color(g, n)) return;
    const engine::Color c = color_de_ranura(n, 0).relleno;
    game.room().each<skin>([&](skin& s) { s.color = c; });
}

void tocar_flecha(engine::Game& game, int paso) { pasar_skin(globales(game), paso); }

bool se_puede_desbloquear(const engine::Game& game) {
    const Globales& g = globales(game);
    return datos_skin(g.contr_skin).precio > 0 && !skin_desbloqueado(g, g.contr_skin);
}

void tocar_desbloquear(engine::Game& game) {
    if (!se_puede_desbloquear(game)) return;
    game.play_sound("boton");
    switch (desbloquear_skin(game, globales(game).contr_skin)) {
        case Desbloqueo::hecho: mostrar_mensaje(game, Texto::skin_desbloqueado); break;
        case Desbloqueo::faltan_monedas: mostrar_mensaje(game, Texto::monedas_insuficientes); break;
        case Desbloqueo::no_guardado: mostrar_mensaje(game, Texto::skin_no_guardado); break;
        case Desbloqueo::no_se_vende: break;
    }
}

template <int N>
void color_pers<N>::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
}

template <int N>
void color_pers<N>::on_step() {
    const Globales& g = globales(*game);
    const double escala = g.contr_skin == 1 && g.color_personaje == N ? 1.5 : 1;
    image_xscale = image_yscale = escala;
    if (levantado_sobre(*this)) tocar_color(*game, N);
}

template <int N>
void color_pers<N>::on_draw() {
    const bool activo = globales(*game).contr_skin == 1;
    game->draw.sprite(sprite_index, 0, x, y, image_xscale, image_yscale, 0, activo ? engine::c_white : gris_oscuro,
                      image_alpha);
}

template <int Paso>
void flecha_skin<Paso>::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
}

template <int Paso>
void flecha_skin<Paso>::on_step() {
    if (atender_boton(*this, boton)) tocar_flecha(*game, Paso);
}

void boton_desbloquear::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
}

void boton_desbloquear::on_step() {
    visible = se_puede_desbloquear(*game);
    if (!visible) {
        // hidden, it takes no touch and waits at rest for the next skin on sale
        image_xscale = image_yscale = boton.escala_suelto;
        boton.pulsado = 0;
        return;
    }
    if (atender_boton(*this, boton)) tocar_desbloquear(*game);
}

void boton_desbloquear::on_draw() {
    engine::Game& g = *game;
    const Globales& gl = globales(g);
    const bool alcanza = gl.monedas >= datos_skin(gl.contr_skin).precio;
    const engine::Color tinte = alcanza ? engine::c_white : gris;
    g.draw.sprite(sprite_index, 0, x, y, image_xscale, image_yscale, 0, tinte, image_alpha);
    g.draw.set_font(engine::Font::small);
    g.draw.set_align(engine::HAlign::center, engine::VAlign::middle);
    // the label on the button's right-hand part, beside the padlock, growing with the press
    const double s = image_xscale;
    const engine::Color borde = alcanza ? engine::Color{22, 60, 18} : engine::Color{48, 48, 48};
    // the part right of the padlock holds some 150 pixels, about 20 a capital of the small font
    const std::string etiqueta = texto(g, Texto::boton_desbloquear);
    const double cabe = std::min(1.0, 150.0 / (20.0 * static_cast<double>(std::max<size_t>(1, caracteres(etiqueta)))));
    draw_text_outline_scaled(g, etiqueta, x + 34 * s, y, borde, 1, 1,
                             alcanza ? engine::c_white : engine::Color{200, 200, 200}, 2, cabe * s);
}

template struct color_pers<1>;
template struct color_pers<2>;
template struct color_pers<3>;
template struct color_pers<4>;
template struct flecha_skin<1>;
template struct flecha_skin<-1>;
