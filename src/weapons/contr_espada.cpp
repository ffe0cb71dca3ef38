// The blade volumes.
#include "weapons/contr_espada.h"

#include <algorithm>

#include "art/art.h"
#include "engine/game.h"
#include "fighters/personaje.h"
#include "weapons/danio.h"

namespace {

// Gives two blade kinds one behaviour: creation sets up an unseen shape, each step looks for a
// victim, and timer 1 opens the lock that a hit closed. The helpers take the fields by reference,
// since each kind declares its own; the kinds differ in their damage rows.
void crear_hoja(engine::Instance& self, std::string_view sprite) {
    self.sprite_index = art::sprite_id(sprite);
    self.mask_index = self.sprite_index;
    self.image_speed = 0;
    self.visible = false;  // felt, not seen: the fighter's own picture holds the blade
}

// Every frame: a hit when unlocked, which locks it; then the blade ends with its fighter's attack.
void paso_hoja(engine::Instance& self, engine::Handle id_creador, int& contr_col, const FilaDanio& fila) {
    if (id_creador.none()) return;
    engine::Room& r = *self.room;
    if (contr_col == 0) {
        if (personaje* v = victima_de(self, id_creador)) {
            contr_col = 1;
            self.set_timer(alarma_bloqueo_hoja, frames_bloqueo_hoja);
            recibir_golpe(*v, danio_para(fila, *v), self.image_angle, &self);
            anillo_blanco(r, v->x, v->y, tamano_anillo_golpe);
        }
    }
    engine::Instance* c = r.get(id_creador);
    if (!c || c->code != personaje::code_of || static_cast<personaje*>(c)->pegar == 0) self.destroy();
}

void campos_hoja(engine::FieldVisitor& v, engine::Handle& id_creador, int& tipo, int& contr_col) {
    v.field("id_creador", id_creador);
    v.field("tipo", tipo);
    v.field("contr_col", contr_col);
}

}  // namespace

void contr_espada::on_create() { crear_hoja(*this, rasgos.sprite); }
void contr_espada::on_step() { paso_hoja(*this, id_creador, contr_col, fila_espada(tuning(*game), tipo)); }
void contr_espada::on_timer(int n) {
    if (n == alarma_bloqueo_hoja) contr_col = 0;
}
void contr_espada::fields(engine::FieldVisitor& v) { campos_hoja(v, id_creador, tipo, contr_col); }

void contr_espada2::on_create() { crear_hoja(*this, rasgos.sprite); }
void contr_espada2::on_step() { paso_hoja(*this, id_creador, contr_col, tuning(*game).danio_espada_larga); }
void contr_espada2::on_timer(int n) {
    if (n == alarma_bloqueo_hoja) contr_col = 0;
}
void contr_espada2::fields(engine::FieldVisitor& v) { campos_hoja(v, id_creador, tipo, contr_col); }
