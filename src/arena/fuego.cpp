// The fire trap's cycle, its flame's kill, place and sound, and the turret's flame.
#include "arena/fuego.h"

#include "arena/pieza.h"
#include "art/art.h"
#include "engine/game.h"
#include "fighters/personaje.h"
#include "state/tuning.h"

namespace {

constexpr const char* sonido_llama = "disparar_lanzallama";

/// One fighter the flame overlaps dies.
void quemar(engine::Instance& llama) {
    if (engine::Instance* p = llama.room->instance_place(llama, llama.x, llama.y, personaje::code_of)) matar(*p, llama);
}

}  // namespace

// --- trampa_fuego ---

void trampa_fuego::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
    if (apilada(*this)) return;
    const Tuning& t = tuning(*game);
    engine::BodySpec b;
    b.points = {{15, 24}, {32, 24}, {48, 48}, {0, 48}};
    b.density = t.densidad_trampa_fuego;
    b.restitution = t.rebote_pieza;
    b.group = 1;
    b.linear_damping = t.freno_pieza;
    b.angular_damping = t.freno_giro_pieza;
    b.friction = t.friccion_pieza;
    b.fixed_rotation = !editando(*this);
    crear_cuerpo(*this, b);
    set_timer(alarma_fondo, 1);
    contr_fuego = 0;
    fuego = 0;
    if (editando(*this)) return;
    set_timer(alarma::despierta, 20);
    auto* f = room->create<llama_obstaculo>(x + 24, y + 24);
    f->id_creador = handle;
    f->visible = false;
    f->set_rotation(0);
    inst_fuego = engine::Room::ref(f);
}

void trampa_fuego::on_timer(int n) {
    switch (n) {
        case alarma_fondo: aplicar_fondo(*this); break;
        case alarma::despierta:
            if (contr_fuego == 0) {
                set_timer(alarma::llamarada, 5);
                contr_fuego = 1;
            }
            break;
        case alarma::llamarada:
            if (contr_fuego != 1) break;
            fuego = fuego == 0 ? 1 : 0;
            if (auto* f = room->get(inst_fuego)) f->visible = fuego == 1;
            set_timer(alarma::llamarada, static_cast<double>(game->rng.irandom_range(40, 100)));
            break;
        default: break;
    }
}

void trampa_fuego::on_step() { punto_de_boca(x, y, image_angle, tx, ty); }

void trampa_fuego::on_destroy() {
    if (!editando(*this)) room->destroy(inst_fuego.handle);
}

// --- llama_obstaculo ---

void llama_obstaculo::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0.5;
}

void llama_obstaculo::on_step() {
    engine::Instance* trampa = room->get(id_creador);
    if (trampa) set_rotation(trampa->image_angle + 90);  // out of the top of an unturned trap
    if (en_juego(*this) && visible && trampa) quemar(*this);
    if (trampa) {
        if (auto boca = boca_de(*trampa)) move_to(boca->x, boca->y);
    }
    // Hidden through the countdown, before the sound is looked at, so a flame the trap lights during the countdown
    // never roars.
    if (!en_juego(*this)) visible = false;
    if (visible && contr_sonido == 0) {
        game->play_sound(sonido_llama, true);
        contr_sonido = 1;
    } else if (!visible && contr_sonido == 1) {
        game->audio().stop_sound(sonido_llama);
        contr_sonido = 0;
    }
}



void llama_obstaculo::on_destroy() {
    // A flame that goes while it roars takes its roar with it.
    if (contr_sonido == 1) game->audio().stop_sound(sonido_llama);
}

// --- llama_arma ---

void llama_arma::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0.5;
    game->play_sound(sonido_llama, true);
}

void llama_arma::on_step() {
    engine::Instance* torreta = room->get(id_creador);
    if (torreta) set_rotation(torreta->image_angle);
    if (en_juego(*this) && visible && torreta) quemar(*this);
    if (torreta) {
        if (auto boca = boca_de(*torreta)) move_to(boca->x, boca->y);
    }
}



void llama_arma::on_destroy() { game->audio().stop_sound(sonido_llama); }
