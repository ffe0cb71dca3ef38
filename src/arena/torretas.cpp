// The turrets' aim, arming, shots and flame, and the crossbow's loading.
#include "arena/torretas.h"

#include <cmath>
#include <string>

#include "arena/balas_torreta.h"
#include "arena/bloques.h"
#include "arena/fuego.h"
#include "arena/peligros.h"
#include "art/art.h"
#include "fighters/personaje.h"

namespace {

/// A turret's body turns in place and stops nothing: it is no ground, and its shots, made beside or inside it
/// (the crossbow's arrow starts over its stock), fly out of it.
void cuerpo_torreta(engine::Instance& t) {
    t.solid = false;
    engine::BodySpec b;
    b.type = engine::BodySpec::Type::circle;
    b.radius = 20;
    b.density = 0;
    b.sensor = true;
    b.group = 1;
    t.body = t.room->physics().create_body(t, b);
}

/// Creation: no stacking, nothing aimed yet, to the cell's centre, and the background variant one frame later.
template <typename T>
bool iniciar_torreta(T& t) {
    t.sprite_index = art::sprite_id(T::rasgos.sprite);
    t.image_speed = 0;
    if (apilada(t)) return false;
    t.contr_disparo = 0;
    t.inst = {};
    t.direction = 0;
    t.image_angle = 0;
    centrar_en_celda(t);
    cuerpo_torreta(t);
    t.set_timer(alarma_fondo, 1);
    return true;
}

/// Outside the editor, the turret turns to the fighter nearest to it, during the countdown too.
template <typename T>
void apuntar(T& t) {
    if (editando(t)) return;
    auto* p = static_cast<personaje*>(t.room->nearest(t.x, t.y, personaje::code_of));
    if (!p) return;
    t.inst = engine::Room::ref(p);
    t.direction = engine::point_direction(t.x, t.y, p->x, p->y);
    t.set_rotation(t.direction);
}

/// The base the turret turns on, under it and never turned.
void dibujar_base(engine::Instance& t) {
    static const int base = art::sprite_id("base_torreta");
    const int fondo = globales_de(t).fondo;
    t.game->draw.sprite(base, fondo >= 1 && fondo <= 5 ? fondo - 1 : 0, t.x, t.y);
}

}  // namespace

void boca_torreta(double x, double y, double largo, double lado, double angulo, double& tx, double& ty) {
    const double d = std::sqrt(largo * largo + lado * lado);
    const double a = -57 * std::atan2(lado, largo);
    tx = x + d * std::cos((a + angulo) * -0.0177);
    ty = y + d * std::sin((a + angulo) * -0.0177);
}

// --- the shooting turrets ---

template <level::Kind K>
void torreta<K>::on_create() {
    iniciar_torreta(*this);
}

template <level::Kind K>
void torreta<K>::on_timer(int n) {
    if (n == alarma_fondo) {
        if constexpr (K == level::Kind::ballesta) {
            // A whole picture per background, its loading animation at rest.
            const int fondo = globales_de(*this).fondo;
            if (fondo >= 1 && fondo <= 5) sprite_index = art::sprite_id("ballesta" + std::to_string(fondo));
            image_index = 0;
            image_speed = 0;
            room->moved(*this);
        } else {
            aplicar_fondo(*this);
        }
        return;
    }
    if (n != alarma_disparo) return;
    if constexpr (K == level::Kind::ballesta) image_speed = 0.1;  // it loads, whatever follows
    personaje* p = room->get(inst);
    if (!p || hueco(*this, *p) > datos.alcance || contr_disparo != 1) return;
    if (datos.calla_con_uno && room->count<personaje>() == 1) return;
    engine::Instance* b = room->create(level::code(datos.proyectil), tx, ty);
    if (b) {
        auto* bala = static_cast<bala_torreta<datos.proyectil>*>(b);
        bala->inst = inst;
        bala->direccion = direction;
        if (datos.escala != 1) escalar_bala(*bala, datos.escala);
    }
    contr_disparo = 0;
    game->play_sound(datos.sonido);
}

template <level::Kind K>
void torreta<K>::on_step() {
    apuntar(*this);
    personaje* p = room->get(inst);
    if (en_juego(*this) && !editando(*this)) {
        if (p && engine::point_distance(x, y, p->x, p->y) <= datos.alcance) {
            if (contr_disparo == 0) {
                contr_disparo = 1;
                set_timer(alarma_disparo,
                          static_cast<double>(game->rng.irandom_range(tuning(*game).*datos.espera_min,
                                                                      tuning(*game).*datos.espera_max)));
            }
        } else {
            contr_disparo = 0;  // the timer runs on, and finds nothing to shoot
        }
    }
    if constexpr (K == level::Kind::ballesta) {
        if (static_cast<int>(image_index) == ballesta_cuadro_disparo) {
            if (p && hueco(*this, *p) <= datos.alcance) {
                if (contr_disparo == 1) {
                    if (auto* f = room->create<flecha>(tx, ty)) {
                        f->inst = inst;
                        f->direccion = direction;
                        f->set_rotation(image_angle);
                    }
                    contr_disparo = 0;
                    image_index = 0;
                    image_speed = 0;
                    game->play_sound(datos.sonido);
                }
            } else {
                image_index = 0;
                image_speed = 0;
            }
        }
    }
    boca_torreta(x, y, datos.largo, datos.lado, image_angle, tx, ty);
}

template <level::Kind K>
void torreta<K>::on_draw() {
    dibujar_base(*this);
    draw_self();
}

template struct torreta<level::Kind::arma_disparo>;
template struct torreta<level::Kind::arma_disparo2>;
template struct torreta<level::Kind::ballesta>;
template struct torreta<level::Kind::arma_misil>;

// --- the flamethrower ---

void arma_lanzallamas::on_create() { iniciar_torreta(*this); }

void arma_lanzallamas::on_timer(int n) {
    if (n == alarma_fondo) aplicar_fondo(*this);
}

void arma_lanzallamas::on_step() {
    apuntar(*this);
    boca_torreta(x, y, largo, lado, image_angle, tx, ty);
    if (!en_juego(*this) || editando(*this)) return;
    personaje* p = room->get(inst);
    if (p && engine::point_distance(x, y, p->x, p->y) <= alcance) {
        if (contr_disparo == 0) {
            contr_disparo = 1;
            if (llama_arma* f = room->create<llama_arma>(tx, ty)) {
                f->id_creador = handle;
                llama = f->handle;
            }
        }
    } else {
        contr_disparo = 0;
        room->destroy(llama);
    }
}

void arma_lanzallamas::on_destroy() {
    // Its flame goes with it.
    if (!editando(*this)) room->destroy(llama);
}

void arma_lanzallamas::on_draw() {
    dibujar_base(*this);
    draw_self();
}
