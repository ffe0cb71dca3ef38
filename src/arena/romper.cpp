// The breakable blocks' health, trigger, pulse, contacts and debris.
#include "arena/romper.h"

#include <cmath>

#include "art/art.h"
#include "engine/game.h"
#include "fighters/personaje.h"
#include "weapons/proyectiles.h"

namespace {

/// What touching a kind does to a breakable block, and whether the toucher goes too. A weapon's
/// bullet takes 5 at power 1 and 10 above.
enum class Efecto { restar_5, restar_por_poder, destruir };
// One row of a contact table: the kind that touches, what that does to the block, and whether the
// toucher is destroyed with it. A kind without a row does nothing to the block.
struct Contacto {
    level::Kind tipo;
    Efecto efecto;
    bool quita_al_otro = false;
};

// The turrets' missiles, arrows and bullets join these tables with their kinds.
constexpr Contacto contactos_armas[] = {
    {level::Kind::bala, Efecto::restar_por_poder, true},
    {level::Kind::misil_arma, Efecto::destruir},
    {level::Kind::misil, Efecto::destruir},
    {level::Kind::flecha, Efecto::restar_5},
    {level::Kind::bala_normal, Efecto::restar_5},
    {level::Kind::pelota_gigante_izq, Efecto::destruir},
    {level::Kind::pelota_grande_der, Efecto::destruir},
};
// The small ball has a row only in this table, so it breaks these blocks and leaves the other sort
// whole.
constexpr Contacto contactos_romper[] = {
    {level::Kind::bala, Efecto::destruir, true},
    {level::Kind::misil_arma, Efecto::destruir},
    {level::Kind::misil, Efecto::destruir},
    {level::Kind::flecha, Efecto::destruir, true},
    {level::Kind::bala_normal, Efecto::destruir},
    {level::Kind::pelota_gigante_izq, Efecto::destruir},
    {level::Kind::pelota_grande_der, Efecto::destruir},
    {level::Kind::pelota_chica, Efecto::destruir},
};

// The table's size is deduced, so rows can be added freely. Null means the kind has no row, and
// callers must check for it.
template <size_t N>
const Contacto* contacto_de(const Contacto (&tabla)[N], int codigo) {
    for (const Contacto& c : tabla)
        if (level::code(c.tipo) == codigo) return &c;
    return nullptr;
}

/// The solid block both breakables are: the cell, static, group 1.
bool iniciar_bloque(engine::Instance& b, std::string_view sprite) {
    b.sprite_index = art::sprite_id(sprite);
    b.image_speed = 0;
    // The laser's beam walk skips bodies whose piece is not solid, so this is what lets the block
    // stop a beam.
    b.solid = true;
    if (apilada(b)) return false;
    engine::BodySpec s = engine::BodySpec::box(0, 0, celda, celda);
    s.density = 0;
    s.friction = 0.5;
    s.restitution = 0;
    s.group = 1;
    crear_cuerpo(b, s);
    return true;
}

template <typename T>
void crear(engine::Instance& desde, double x, double y) {
    desde.room->create<T>(x, y);
}

}  // namespace

// --- bloque_romper_armas ---

void bloque_romper_armas::on_create() {
    if (!iniciar_bloque(*this, rasgos.sprite)) return;
    vida = 10;
    set_timer(alarma_fondo, 1);
}

void bloque_romper_armas::on_timer(int n) {
    if (n == alarma_fondo) aplicar_fondo(*this);
}

void bloque_romper_armas::on_step() {
    if (game->input.key_pressed('S')) {
        destroy();
        return;
    }
    // Contacts that wear the block down only lower vida; the break itself waits for this check.
    // Two hits of 5 take it from 10 to 5 to 0.
    if (vida <= 0) destroy();
}

void bloque_romper_armas::on_contact(engine::Instance& other) {
    const Contacto* c = contacto_de(contactos_armas, other.code);
    if (!c) return;
    double danio = 5;
    // The cast holds because bala is the only row with restar_por_poder; giving that effect to
    // another kind would read it as the wrong type.
    if (c->efecto == Efecto::restar_por_poder) danio = static_cast<bala&>(other).poder == 1 ? 5 : 10;
    // Comes after the bullet's poder has been read.
    if (c->quita_al_otro) other.destroy();
    if (c->efecto == Efecto::destruir)
        destroy();
    else
        vida -= danio;
}

void bloque_romper_armas::on_draw() {
    draw_self();
    // Worn down: the cracks show what one more hit will do.
    if (vida < 10) {
        static const int grietas = art::sprite_id("grietas");
        // One hit of 5 leaves vida at 5, which already shows the cracks at full strength; half
        // strength is for values between 5 and 10.
        game->draw.sprite(grietas, 0, x, y, 1, 1, 0, engine::c_white, vida <= 5 ? 1 : 0.5);
    }
}

void bloque_romper_armas::on_destroy() {
    if (editando(*this)) return;
    // The four pieces start at the cell's corners: for a block at (96, 48) they are (96, 48),
    // (144, 48), (96, 96) and (144, 96).
    crear<bloque_romper_part_arriba_izq>(*this, x, y);
    crear<bloque_romper_part_arriba_der>(*this, x + celda, y);
    crear<bloque_romper_part_abajo_izq>(*this, x, y + celda);
    crear<bloque_romper_part_abajo_der>(*this, x + celda, y + celda);
}

// --- bloque_romper ---

void bloque_romper::on_create() {
    if (!iniciar_bloque(*this, rasgos.sprite)) return;
    romper = 0;
    alarma_romper = 0;
    set_timer(alarma::fondo, 1);
}

void bloque_romper::on_timer(int n) {
    switch (n) {
        case alarma::rompe: destroy(); break;
        case alarma::crece:
            cambiar_escala(*this, 1.2);
            set_timer(alarma::encoge, 2);
            break;
        case alarma::encoge:
            cambiar_escala(*this, 1);
            set_timer(alarma::crece, 2);
            break;
        case alarma::fondo: aplicar_fondo(*this); break;
        default: break;
    }
}

void bloque_romper::on_step() {
    if (en_juego(*this) && hay_personajes(*this) &&
        room->collision_rectangle(x, y - 2, x + 47, y + 10, personaje::code_of))
        romper = 1;
    if (romper == 1 && alarma_romper == 0) {
        alarma_romper = 1;
        set_timer(alarma::rompe, 20);
        set_timer(alarma::crece, 1);
    }
}

void bloque_romper::on_contact(engine::Instance& other) {
    // Only the row's presence and quita_al_otro count here; every listed kind breaks the block at
    // the first touch.
    const Contacto* c = contacto_de(contactos_romper, other.code);
    if (!c) return;
    if (c->quita_al_otro) other.destroy();
    destroy();
}

void bloque_romper::on_draw() {
    // The throb swells the block about its middle, though its box grows from its corner.
    double k = image_xscale;
    // At a scale of 1.2 the picture is shifted 24 * 0.2 = 4.8 pixels left and up, half of the 9.6
    // it gains.
    game->draw.sprite(sprite_index, static_cast<int>(image_index), x - celda / 2 * (k - 1), y - celda / 2 * (k - 1), k,
                      k, image_angle, image_blend, image_alpha);
}

void bloque_romper::on_destroy() {
    if (editando(*this)) return;
    crear<bloque_romper2_part_izq>(*this, x, y);
    crear<bloque_romper2_part_centro>(*this, x + 20, y);
    crear<bloque_romper2_part_der>(*this, x + celda, y);
}

// --- debris ---

void crear_resto(engine::Instance& r, std::string_view sprite, engine::Vec2 fuerza) {
    r.sprite_index = art::sprite_id(sprite);
    aplicar_fondo(r);
    r.image_alpha = 1;
    r.set_timer(alarma_resto_desvanece, static_cast<double>(r.game->rng.irandom_range(50, 100)));
    engine::BodySpec b = cuerpo_del_sprite(r);
    b.density = 1;
    b.friction = 0.4;
    b.restitution = 0.2;
    b.group = -3;  // the pieces of one block fly apart without knocking one another
    crear_cuerpo(r, b);
    r.apply_force(r.x, r.y, fuerza.x, fuerza.y);
}

void pasar_resto(engine::Instance& r, int alfa) {
    if (alfa != 1) return;
    // From full opacity the piece fades out in about 20 calls and then destroys itself.
    r.image_alpha -= 0.05;
    if (r.image_alpha <= 0) r.destroy();
}
