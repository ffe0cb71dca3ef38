// The sample fighters.
#include "shell/personaje_muestra.h"

#include <cmath>

#include "art/art.h"
#include "engine/game.h"
#include "engine/physics.h"
#include "fighters/personaje.h"
#include "match/nombres.h"
#include "shell/menu_comun.h"
#include "state/globales.h"
#include "ui/apodo.h"

namespace {

constexpr int nivel_bloque_normal = level::code(level::Kind::bloque_normal);

engine::BodySpec cuerpo() {
    engine::BodySpec b;
    b.points = {{-11, -42}, {11, -42}, {15, -38}, {15, 36}, {11, 42}, {-11, 42}, {-15, 36}, {-15, -38}};
    b.mass = 40;
    b.friction = 0;
    b.restitution = 0;
    b.linear_damping = 0;
    b.fixed_rotation = true;
    b.group = -3;  // the sample fighters run through each other
    // and through the player's fighter, which would otherwise be pushed along and pile them up
    b.mask = static_cast<uint16_t>(0xFFFF & ~categoria_personaje);
    return b;
}

}  // namespace

void personaje_muestra::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0.5;
    if (quitar_en_nivel_comunidad(*this)) return;
    hsp = game->rng.irandom_range(0, 1) == 0 ? 10 : -10;
    image_xscale = hsp < 0 ? -1 : 1;
    if (room->count<personaje_muestra>() == 1) color = engine::Color{98, 211, 32};  // the first one is green at once
    // A nickname from the computer fighters' pool, neither the player's nor another sample's.
    const std::string& del_jugador = globales(*game).nombre;
    for (int intento = 0; intento < 100 && nombre.empty(); ++intento) {
        std::string n(nombres_lista[static_cast<size_t>(game->rng.irandom_range(0, nombres_cantidad - 1))]);
        bool tomado = n == del_jugador;
        room->each<personaje_muestra>([&](personaje_muestra& otro) { tomado = tomado || otro.nombre == n; });
        if (!tomado) nombre = std::move(n);
    }
    body = room->physics().create_body(*this, cuerpo());
}

// Renews the horizontal speed every frame and passes the vertical one through, leaving falls to
// the physics.
void personaje_muestra::on_step() { set_phy_speed(hsp, phy_speed_y()); }

void personaje_muestra::on_timer(int n) {
    if (n == alarma_giro) contr = 1;
}

void personaje_muestra::on_contact(engine::Instance& other) {
    if (other.code != nivel_bloque_normal || contr != 1) return;
    hsp = -hsp;
    image_xscale = hsp < 0 ? -1 : 1;
    contr = 0;
    set_timer(alarma_giro, 10);
}

void personaje_muestra::on_draw() {
    engine::Game& g = *game;
    g.draw.sprite(sprite_index, static_cast<int>(std::floor(image_index)), x, y, image_xscale, image_yscale, 0,
                  color.value_or(engine::c_white), image_alpha);
    dibujar_apodo(g, *room, nombre, x, y - 50);
}
