// The items' life: the fall, the spin, the end of their time or of the room, and the taking.
#include "weapons/objetos.h"

#include "art/art.h"
#include "engine/game.h"
#include "engine/ini.h"
#include "fighters/constantes_personaje.h"
#include "fighters/personaje.h"
#include "state/globales.h"
#include "ui/ajustes.h"

namespace {

// A light disc, turned only by the item itself (5 degrees a frame), that floats down slowly enough
// to be seen coming and gone for.
engine::BodySpec cuerpo_objeto(const Tuning& t, int code) {
    engine::BodySpec b;
    b.type = engine::BodySpec::Type::circle;
    b.radius = radio_objeto(code);
    b.mass = t.masa_objeto;
    b.friction = t.friccion_objeto;
    b.restitution = t.rebote_objeto;
    b.linear_damping = t.freno_objeto;
    b.fixed_rotation = true;
    return b;
}

}  // namespace

double radio_objeto(int code) { return code == level::code(level::Kind::moneda) ? 13 : 22; }

void tomar_objeto(engine::Instance& item, const DatosObjeto& d, engine::Instance& otro) {
    auto& p = static_cast<personaje&>(otro);
    engine::Game& g = *item.game;
    g.play_sound("agarrar_objetos");
    switch (d.efecto) {
        case Efecto::estilo:
            p.tipo_lucha = d.estilo;
            p.set_timer(alarma_personaje::fin_estilo, d.duracion);
            break;
        case Efecto::vida: p.vida *= 2; break;
        case Efecto::velocidad: p.velocidad += 1; break;
        case Efecto::moneda:
            if (p.jugador == 1) {
                Globales& gl = globales(g);
                gl.monedas += 1;
                // Written at once: the access rewrites the file atomically when it closes here.
                engine::IniFile ini(g.workdir(), archivo_ajustes);
                ini.write_real("extra", "monedas", gl.monedas);
            }
            break;
    }
    item.destroy();
}

template <level::Kind K>
void objeto<K>::on_create() {
    static const int sprite = art::sprite_id(rasgos.sprite);
    sprite_index = sprite;
    body = room->physics().create_body(*this, cuerpo_objeto(tuning(*game), code_of));
    set_timer(alarma_vida_objeto, datos.vida_frames);
    depth = 1;  // behind the fighters
}

template <level::Kind K>
void objeto<K>::on_step() {
    if (room->place_free(*this, x, y)) set_rotation(image_angle + giro_objeto);
    if (y > room->height()) destroy();
}

template <level::Kind K>
void objeto<K>::on_timer(int n) {
    if (n == alarma_vida_objeto) destroy();
}

template <level::Kind K>
void objeto<K>::on_contact(engine::Instance& other) {
    // Only one fighter takes an item, even when two touch it in the same frame.
    if (destroyed || other.destroyed || other.code != personaje::code_of) return;
    tomar_objeto(*this, datos, other);
}

template <level::Kind K>
std::optional<engine::Shape> objeto<K>::shape_at(double px, double py) const {
    return engine::Shape::circle(px, py, radio_objeto(code_of) - 1);
}

template struct objeto<level::Kind::cuchillo>;
template struct objeto<level::Kind::arma>;
template struct objeto<level::Kind::metralleta>;
template struct objeto<level::Kind::lanzallamas>;
template struct objeto<level::Kind::escopeta>;
template struct objeto<level::Kind::espada>;
template struct objeto<level::Kind::magnum>;
template struct objeto<level::Kind::ametralladora>;
template struct objeto<level::Kind::lanzamisil>;
template struct objeto<level::Kind::lanzalaser>;
template struct objeto<level::Kind::machete_skin1>;
template struct objeto<level::Kind::daga_skin2>;
template struct objeto<level::Kind::flechas_skin3>;
template struct objeto<level::Kind::espada_skin4>;
template struct objeto<level::Kind::bola_skin5>;
template struct objeto<level::Kind::bola_skin6>;
template struct objeto<level::Kind::guantes_skin7>;
template struct objeto<level::Kind::bola_skin8>;
template struct objeto<level::Kind::icono_skin9>;
template struct objeto<level::Kind::espada_skin10>;
template struct objeto<level::Kind::casco_skin11>;
template struct objeto<level::Kind::bola_vida>;
template struct objeto<level::Kind::bola_velocidad>;
template struct objeto<level::Kind::moneda>;
