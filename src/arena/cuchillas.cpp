// The blades' and saws' bodies, spins, whirrs and the rail saw's run.
#include "arena/cuchillas.h"

#include "arena/bloques.h"
#include "arena/peligros.h"
#include "art/art.h"
#include "fighters/personaje.h"

namespace {

/// Shared set-up of the blades and the saw: no stacking, to the cell's centre, a static body of the sprite's shape
/// (a disc, or the long blade's bar), the whirr in play and the background variant on `alarma_fondo`. False when it removed
/// itself.
bool iniciar_giratoria(engine::Instance& g, std::string_view sprite, bool disco, std::string_view sonido,
                       engine::SoundHandle& handle) {
    g.sprite_index = art::sprite_id(sprite);
    g.image_speed = 0;
    if (apilada(g)) return false;
    centrar_en_celda(g);
    const engine::SpriteMeta& s = g.game->sprites[g.sprite_index];
    engine::BodySpec b;
    if (disco) {
        b.type = engine::BodySpec::Type::circle;
        b.radius = (s.box_right - s.box_left) / 2.0;
    } else {
        b = engine::BodySpec::box(s.box_left - s.origin_x, s.box_top - s.origin_y, s.box_right - s.origin_x,
                                  s.box_bottom - s.origin_y);
    }
    b.density = 0;  // it stays where it is placed while it turns
    b.group = 1;
    g.body = g.room->physics().create_body(g, b);
    if (!editando(g)) handle = g.game->play_sound(sonido, true);
    g.set_timer(alarma_fondo, 1);
    return true;
}

void callar(engine::Instance& g, engine::SoundHandle& handle) {
    if (!editando(g)) g.game->audio().stop(handle);
    handle = -1;
}

}  // namespace

// --- cuchilla, cuchilla2 ---

void cuchilla::on_create() {
    if (!iniciar_giratoria(*this, rasgos.sprite, true, "cuchilla_girando", sonido)) return;
    rotacion = static_cast<int>(game->rng.irandom_range(5, 10));
}
void cuchilla::on_timer(int n) {
    if (n == alarma_fondo) aplicar_fondo(*this);
}
void cuchilla::on_step() {
    if (en_juego(*this) && !editando(*this)) set_rotation(girado(image_angle, rotacion));
}
void cuchilla::on_destroy() { callar(*this, sonido); }

void cuchilla2::on_create() {
    if (!iniciar_giratoria(*this, rasgos.sprite, false, "cuchilla_girando", sonido)) return;
    rotacion = static_cast<int>(game->rng.irandom_range(5, 10));
}
void cuchilla2::on_timer(int n) {
    if (n == alarma_fondo) aplicar_fondo(*this);
}
void cuchilla2::on_step() {
    if (en_juego(*this) && !editando(*this)) set_rotation(girado(image_angle, rotacion));
}
void cuchilla2::on_destroy() { callar(*this, sonido); }

// --- cierra ---

void cierra::on_create() { iniciar_giratoria(*this, rasgos.sprite, true, "cierra", sonido); }
void cierra::on_timer(int n) {
    if (n == alarma_fondo) aplicar_fondo(*this);
}
void cierra::on_step() {
    if (!editando(*this)) set_rotation(girado(image_angle, 15));
}
void cierra::on_destroy() { callar(*this, sonido); }

// --- cierra2 ---

void cierra2::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
    if (apilada(*this)) return;
    centrar_en_celda(*this);
    x_start = x;
    y_start = y;
    mov = 1;
    if (!editando(*this)) sonido = game->play_sound("cierra", true);
    set_timer(alarma_fondo, 1);
}

void cierra2::on_timer(int n) {
    if (n == alarma_fondo) aplicar_fondo(*this);
}

void cierra2::on_step() {
    if (!editando(*this)) image_angle = girado(image_angle, -25);  // clockwise
    if (auto* p = room->instance_place(*this, x, y, personaje::code_of)) matar(*p, *this);
    if (editando(*this)) return;
    if (mov == 1) {
        if (y > y_start - cierra2_recorrido) move_to(x, y - cierra2_paso);
        else mov = 2;
    } else if (mov == 2) {
        if (y < y_start + cierra2_recorrido) move_to(x, y + cierra2_paso);
        else mov = 1;
    }
}

void cierra2::on_draw() {
    if (!editando(*this)) {
        static const int riel = art::sprite_id("tubo_cierra_chica");
        game->draw.sprite(riel, static_cast<int>(image_index), x_start, y_start, 1, 1, 0, engine::c_white, 1);
    }
    draw_self();
}

void cierra2::on_destroy() { callar(*this, sonido); }
