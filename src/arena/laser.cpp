// Lasers: muzzles, beam walks, kills on the beam, the rotating laser's turn, and the beams' look.
#include "arena/laser.h"

#include <algorithm>

#include "arena/pieza.h"
#include "art/art.h"
#include "engine/game.h"
#include "fighters/personaje.h"
#include "ui/salas.h"
#include "state/tuning.h"

namespace {

// Each laser is split in two: an emitter that kills and draws, and a marker that finds where the
// beam ends. On its step the marker reads its emitter's position and angle, walks outward with
// caminar_rayo and moves just past the last free point. The emitter then uses the line from its
// own muzzle to the marker both to kill and to draw, while the marker draws sparks where it
// stands. Each looks the other up through a room reference on every use and does nothing with it
// when the lookup fails. While editing no marker is made, so there is no beam.
constexpr engine::Color cian{0, 255, 255};
constexpr engine::Color rojo{255, 0, 0};

/// Three lines over one another, added onto the picture: a bright core in a wide soft glow.
void dibujar_rayo(engine::Game& g, double x1, double y1, double x2, double y2, engine::Color c) {
    engine::Canvas& canvas = g.canvas();
    canvas.set_blend(engine::Blend::add);
    // The widths nest: the middle 5 pixels gather 1 + 0.4 + 0.1, the band out to 10 gathers 0.4 +
    // 0.1, and the rim out to 15 gets 0.1 alone.
    canvas.line(x1, y1, x2, y2, 5, c, 1);
    canvas.line(x1, y1, x2, y2, 10, c, 0.4);
    canvas.line(x1, y1, x2, y2, 15, c, 0.1);
    // Left at add, whatever is drawn next on the canvas would be added onto the picture too.
    canvas.set_blend(engine::Blend::normal);
}

/// One fighter on the segment dies: the nearest to its start.
void matar_en_rayo(engine::Instance& emisor, double x1, double y1, double x2, double y2) {
    if (!en_juego(emisor) || !hay_personajes(emisor)) return;
    // The emitter is passed as the killer, not its marker, so the victim records the emitter's
    // kind.
    if (engine::Instance* p = emisor.room->collision_line(x1, y1, x2, y2, personaje::code_of)) matar(*p, emisor);
}

void chispear(engine::Instance& marca, Chispas& chispas, engine::Color color) {
    engine::Game& g = *marca.game;
    static const int disco = art::sprite_id("chispa");
    chispas.emitir(marca.x, marca.y, 5);
    chispas.dibujar(g.canvas(), disco, color);
    // The hot spot itself.
    g.canvas().set_blend(engine::Blend::add);
    g.canvas().sprite(disco, 0, marca.x, marca.y, 0.22, 0.22, 0, color, 0.9);
    g.canvas().set_blend(engine::Blend::normal);
}

}  // namespace

double caminar_rayo(engine::Instance& marca, double x0, double y0, double dir, double dis,
                    std::vector<engine::Instance*>& cerca) {
    constexpr int paso = 5, alcance = 1280, por_tramo = 8;
    const double ux = engine::lengthdir_x(1, dir), uy = engine::lengthdir_y(1, dir);
    auto forma = [&](int i) { return marca.shape_at(x0 + ux * i, y0 + uy * i); };
    // Without a collision shape there is nothing to test, so the old length stands. The
    // dereferences of forma below rely on this check.
    if (!forma(0)) return dis;
    std::vector<engine::Shape> formas;
    // The beam is walked a stretch at a time: the bodies near a stretch come from the physics world's broad phase, and
    // only those are tested at each of its steps.
    for (int i0 = 0; i0 < alcance; i0 += paso * por_tramo) {
        // A stretch is 8 steps of 5: 0 to 35, then 40 to 75, and so on up to a last step at 1275.
        int i1 = std::min(i0 + paso * (por_tramo - 1), alcance - paso);
        // The shape only slides along a straight line, so the boxes at both ends of the stretch,
        // joined, cover every step between them.
        engine::Rect a = forma(i0)->bounds, b = forma(i1)->bounds;
        // A throbbing crumbling block's box reaches a little past its body.
        constexpr double margen = 12;
        // A 48-pixel box scaled by 1.2 reaches 9.6 pixels past its body, which the margin of 12
        // covers.
        engine::Rect zona{std::min(a.left, b.left) - margen, std::min(a.top, b.top) - margen,
                          std::max(a.right, b.right) + margen, std::max(a.bottom, b.bottom) + margen};
        marca.room->physics().query(zona, cerca);
        formas.clear();
        for (engine::Instance* c : cerca) {
            if (c->destroyed || !c->solid || c == &marca) continue;
            if (auto s = c->shape()) formas.push_back(std::move(*s));
        }
        for (int i = i0; i <= i1; i += paso) {
            engine::Shape aqui = *forma(i);
            for (const engine::Shape& s : formas)
                if (engine::overlaps(aqui, s)) return dis;
            // Recorded only after the step proved free, so a piece first met at 60 gives 55.
            dis = i;
        }
    }
    return dis;
}

// --- laser_fijo ---

void laser_fijo::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
    if (apilada(*this)) return;
    const Tuning& t = tuning(*game);
    engine::BodySpec b;
    b.points = {{10, 24}, {38, 24}, {38, 48}, {10, 48}};
    b.density = t.densidad_laser_fijo;
    b.restitution = t.rebote_pieza;
    b.group = 1;
    b.linear_damping = t.freno_pieza;
    b.angular_damping = t.freno_giro_pieza;
    b.friction = t.friccion_pieza;
    b.fixed_rotation = !editando(*this);
    crear_cuerpo(*this, b);
    set_timer(alarma_fondo, 1);
    if (editando(*this)) {
        laser = 0;
        return;
    }
    auto* m = room->create<contr_laser_fijo>(x + 24, y + 24);
    m->id_creador = engine::Room::ref(this);
    m->visible = true;
    inst_laser = engine::Room::ref(m);
    laser = 1;
}

void laser_fijo::on_timer(int n) {
    if (n == alarma_fondo) aplicar_fondo(*this);
}

void laser_fijo::on_step() {
    // Refreshed first, because the kill line below, the drawn beam and the marker's walk all start
    // from tx, ty.
    punto_de_boca(x, y, image_angle, tx, ty);
    if (auto* m = room->get(inst_laser)) matar_en_rayo(*this, tx, ty, m->x, m->y);
}

void laser_fijo::on_draw() {
    if (en_juego(*this) && laser == 1)
        if (auto* m = room->get(inst_laser)) dibujar_rayo(*game, tx, ty, m->x, m->y, cian);
    // Drawn after the beam, so the emitter's picture covers the beam's root.
    draw_self();
}

void laser_fijo::on_destroy() {
    if (!editando(*this)) room->destroy(inst_laser.handle);
}

void contr_laser_fijo::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    depth = -5;  // the sparks in front of the arena
    chispas = Chispas(static_cast<uint32_t>(id));
}

void contr_laser_fijo::on_step() {
    laser_fijo* e = room->get(id_creador);
    if (!e) return;
    const double dir = e->image_angle + 90;  // an unturned emitter shines straight up
    // The old length goes in as well, since it is what comes back when the first step is already
    // blocked.
    dis = caminar_rayo(*this, e->tx, e->ty, dir, dis, cerca);
    // One step past the last free point: a length of 55 puts the marker at 60, against the piece
    // that stopped the beam.
    move_to(e->tx + engine::lengthdir_x(dis + 5, dir), e->ty + engine::lengthdir_y(dis + 5, dir));
}

void contr_laser_fijo::on_draw() { chispear(*this, chispas, cian); }

// --- laser_mov ---

void laser_mov::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
    if (apilada(*this)) return;
    set_timer(alarma_fondo, 1);
    engine::BodySpec b = engine::BodySpec::box(-14, -14, 14, 14);
    b.density = 0;  // it turns in place; fighters pass through it
    b.sensor = true;
    b.group = 1;
    crear_cuerpo(*this, b);
    centrar_en_celda(*this);
    room->create<bloque_laser>(x - 24, y - 24);
    if (editando(*this)) {
        laser = 0;
        return;
    }
    auto* m = room->create<contr_laser_mov>(x + 24, y + 24);
    m->id_creador = engine::Room::ref(this);
    inst_laser = engine::Room::ref(m);
    laser = 1;
}

void laser_mov::on_timer(int n) {
    if (n == alarma_fondo) aplicar_fondo(*this);
}

void laser_mov::on_step() {
    // Without a base under it, or with something solid a pixel below, the laser keeps its angle,
    // and its beam still kills.
    if (!editando(*this) && room->instance_place(*this, x, y, bloque_laser::code_of) &&
        room->place_free(*this, x, y + 1))
        set_rotation(image_angle - 1);
    if (auto* m = room->get(inst_laser)) matar_en_rayo(*this, x, y, m->x, m->y);
}

void laser_mov::on_draw() {
    if (en_juego(*this) && laser == 1)
        if (auto* m = room->get(inst_laser)) dibujar_rayo(*game, x, y, m->x, m->y, rojo);
    draw_self();
}

void laser_mov::on_destroy() {
    if (!editando(*this)) room->destroy(inst_laser.handle);
}

void bloque_laser::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
    depth = 5;  // behind its laser
    fixed_in_place = true;  // it stays under its laser: found by place, as the blocks are
    if (apilada(*this)) return;
    set_timer(alarma_fondo, 1);
}

void bloque_laser::on_timer(int n) {
    if (n == alarma_fondo) aplicar_fondo(*this);
}

void contr_laser_mov::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    depth = -5;
    chispas = Chispas(static_cast<uint32_t>(id));
}

void contr_laser_mov::on_step() {
    laser_mov* e = room->get(id_creador);
    if (!e) return;
    // No 90 is added here, unlike the fixed laser: at angle 0 this beam points right.
    const double dir = e->image_angle;
    dis = caminar_rayo(*this, e->x, e->y, dir, dis, cerca);
    move_to(e->x + engine::lengthdir_x(dis + 5, dir), e->y + engine::lengthdir_y(dis + 5, dir));
}

void contr_laser_mov::on_draw() { chispear(*this, chispas, rojo); }
