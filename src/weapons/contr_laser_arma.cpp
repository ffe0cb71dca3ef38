// The beam end, its walk and sparks, and the two routines that open a beam.
#include "weapons/contr_laser_arma.h"

#include "art/art.h"
#include "engine/game.h"
#include "fighters/personaje.h"

namespace {

// Sparks: small additive discs in the beam's colour, flying off in any direction and slowing.
engine::ParticleType chispa(engine::Color c) {
    static const int disco = art::sprite_id("chispa");
    engine::ParticleType t;
    t.sprite = disco;  // 64 pixels across, which the sizes and the scale make a few pixels
    t.size_min = 0.1;
    t.size_max = 0.3;
    t.scale = 0.3;
    t.color = c;
    t.alpha = 1;
    t.speed_min = 1;
    t.speed_max = 2;
    t.speed_incr = -0.01;
    t.dir_min = 0;
    t.dir_max = 359;
    t.life_min = 10;
    t.life_max = 20;
    t.additive = true;
    return t;
}

// In front of the arena and the fighters.
constexpr int profundidad_chispas = -5;

contr_laser_arma* abrir_rayo(personaje& p) {
    engine::Room& r = *p.room;
    r.destroy(p.inst_laser);  // an end left over from an earlier beam would walk on untied
    auto* fin = r.create<contr_laser_arma>(p.lx, p.ly);
    if (!fin) return nullptr;
    fin->id_creador = p.handle;
    p.inst_laser = fin->handle;
    return fin;
}

}  // namespace

void contr_laser_arma::on_create() {
    depth = profundidad_chispas;
    // Sparks are only seen, so they draw from a generator of their own, seeded by the end's number.
    chispas = engine::ParticleSystem(static_cast<uint64_t>(id));
}

void contr_laser_arma::on_step() {
    engine::Instance* c = room->get(id_creador);
    if (!c || c->code != personaje::code_of) return;
    const auto& p = static_cast<const personaje&>(*c);
    for (double i = 0; i < alcance; i += paso) {
        if (!room->point_free(p.lx + engine::lengthdir_x(i, p.angulo_laser), p.ly + engine::lengthdir_y(i, p.angulo_laser)))
            break;
        dis = i;
    }
    move_to(p.lx + engine::lengthdir_x(dis + paso, p.angulo_laser), p.ly + engine::lengthdir_y(dis + paso, p.angulo_laser));
}

void contr_laser_arma::on_draw() {
    engine::Canvas& c = game->canvas();
    if (!c.draws()) return;
    chispas.burst(chispa(color), x, y, chispas_por_frame);
    chispas.draw(c);
    chispas.step();
}

void crea_laser_arma(personaje& p) {
    if (abrir_rayo(p)) p.laser = 1;
}

void crea_laser_superman(personaje& p) {
    if (auto* fin = abrir_rayo(p)) {
        fin->color = {255, 0, 0};
        p.laser = 3;
    }
}
