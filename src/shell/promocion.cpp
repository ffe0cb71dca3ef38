// The store buttons and the promotion overlay.
#include "shell/promocion.h"

#include "art/art.h"
#include "engine/game.h"
#include "shell/contr_comienzo.h"
#include "shell/tiendas.h"
#include "state/globales.h"
#include "ui/texto_contorno.h"
#include "ui/textos.h"

namespace {

void crear(engine::Instance& i, std::string_view sprite, int profundidad) {
    i.sprite_index = art::sprite_id(sprite);
    i.image_speed = 0;
    i.depth = profundidad;
    quitar_en_nivel_comunidad(i);
}

// The scale follows the step count: a Pulso of 30 peaks at 1 + 0.005 * 30 = 1.15. The touch area
// pulses too, since levantado_sobre tests the shape at its current scale.
void latir(engine::Instance& i, Pulso& p) {
    p.avanzar();
    i.image_xscale = i.image_yscale = p.escala();
}

// Closing the overlay: the title reacts again 5 frames later; the one that closed it is gone too.
void cerrar_promocion(engine::Instance& quien, int otro) {
    engine::Room& r = *quien.room;
    if (auto* c = r.first<contr_comienzo>()) c->set_timer(contr_comienzo::alarma::cierra_promocion, 5);
    for (int code : {otro, disponible_portada::code_of})
        while (engine::Instance* i = r.nth(code, 0)) r.destroy(*i);
    quien.destroy();
}

// Lower depths lie in front: the picture at -300, the badge at -301, the close button at -302, all
// before the controller's dimming at -100.
constexpr int sobre_la_portada = -300;  // over the title and its dimming

}  // namespace

void fav::on_create() { crear(*this, rasgos.sprite, 0); }

void fav::on_step() {
    latir(*this, pulso);
    // The promocion test keeps a lift on the overlay from also opening the store through the
    // button beneath it.
    if (globales(*game).promocion == 0 && levantado_sobre(*this)) game->platform().open_url(tienda_propia());
}

void promocion_juego::on_create() { crear(*this, rasgos.sprite, 0); }

void promocion_juego::on_step() {
    latir(*this, pulso);
    image_index = 0;
    if (globales(*game).promocion == 0 && levantado_sobre(*this)) game->platform().open_url(tienda_otro_juego());
}

void promocion_juego2::on_create() { crear(*this, rasgos.sprite, sobre_la_portada); }

void promocion_juego2::on_step() {
    if (!levantado_sobre(*this)) return;
    game->platform().open_url(tienda_plimzo());
    // Each closer passes the other one's code, since cerrar_promocion destroys its caller and the
    // badge by itself.
    cerrar_promocion(*this, sacar_publicidad::code_of);
}

void sacar_publicidad::on_create() {
    crear(*this, rasgos.sprite, sobre_la_portada - 2);
    image_xscale = image_yscale = 1.2;
}

void sacar_publicidad::on_step() {
    if (levantado_sobre(*this)) cerrar_promocion(*this, promocion_juego2::code_of);
}

void disponible_portada::on_create() { crear(*this, rasgos.sprite, sobre_la_portada - 1); }

void disponible_portada::on_step() { latir(*this, pulso); }

void disponible_portada::on_draw() {
    engine::Game& g = *game;
    draw_self();
    engine::Draw& d = g.draw;
    d.set_font(engine::Font::small);
    d.set_align(engine::HAlign::center, engine::VAlign::middle);
    const double s = image_xscale;
    d.set_color({120, 20, 10});
    d.set_alpha(1);
    // The text scales with the badge's pulse, from 0.8 up to 1.2 * 0.8 = 0.96.
    d.text_transformed(x, y, texto(g, Texto::disponible), s * 0.8, s * 0.8, 14);
}
