// The movement pad, the attack button, their keyboard and gamepad stand-ins, and the mute key.
#include "fighters/controles.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "engine/game.h"
#include "fighters/personaje.h"
#include "state/globales.h"

namespace {

// Screen points the keyboard presses: the pad's centre and the attack button of a 1280x720 view.
constexpr double pad_x = 140, pad_y = 610;
constexpr double boton_x = 1140, boton_y = 610;
constexpr int toque_flechas = 4, toque_ataque = 3;

// The controls' look: half see-through as drawn on a phone; the button lit while held; and how
// fast both fade out of the way while the player plays with keys or a gamepad.
constexpr double opacidad_normal = 0.5, opacidad_pulsado = 0.9, escala_pulsado = 1.1;
constexpr double fundido_por_frame = opacidad_normal / 12;

// The controls' opacity this frame: back at once at a touch, else fading out.
double opacidad(const engine::Game& g, double actual) {
    if (g.input.last_device == engine::Device::touch) return opacidad_normal;
    return std::max(0.0, actual - fundido_por_frame);
}

personaje* luchador_humano(engine::Game& g) { return g.room().get(globales(g).jugador[0]); }

// A fighter whose style number is outside the table: its press ends by nothing but the button's re-arming.
constexpr BotonEstilo boton_sin_estilo{5, false, 0, false, false};

}  // namespace

void palanca_mov::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
    image_alpha = opacidad_normal;
    depth = -1000;
}

void palanca_mov::on_step() {
    engine::Game& g = *game;
    const engine::Room::View& v = room->view;
    for (const engine::Touch& t : g.input.touch) {
        if (t.down) {
            engine::Vec2 p = room->screen_to_room(t.x, t.y);
            if (p.x > v.x && p.x <= v.x + v.w / 2 && p.y > v.y && p.y <= v.y + v.h) {
                if (engine::point_distance(x, y, p.x, p.y) >= 5) {
                    image_index = 1;
                    // The tiny epsilon keeps 45 degrees from turning into 44.999... and then 44.
                    int dir = static_cast<int>(std::floor(engine::point_direction(x, y, p.x, p.y) + 1e-9)) % 360;
                    globales(g).direccion = dir;
                    image_angle = dir;
                } else {
                    image_index = 0;
                }
            }
        }
        if (t.released) {
            image_index = 0;
            globales(g).direccion.reset();
        }
    }
    x = room->width() / 2 - 500;
    y = room->height() / 2 + 250;
    image_alpha = opacidad(g, image_alpha);
}

void palanca_mov::on_draw() {
    if (image_alpha <= 0) return;
    game->draw.sprite(sprite_index, static_cast<int>(image_index), x, y, 1, 1, image_angle, engine::c_white,
                      image_alpha);
}

void palanca_golpes::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
    image_alpha = opacidad_normal;
    depth = -1000;
}

void palanca_golpes::on_step() {
    engine::Game& g = *game;
    double w = room->width(), h = room->height();
    pulsado = false;
    for (const engine::Touch& t : g.input.touch) {
        engine::Vec2 p = room->screen_to_room(t.x, t.y);
        bool en_zona = p.x >= w / 2 && p.x <= w && p.y > h / 2 && p.y <= h;
        if (t.down && en_zona) pulsado = true;
        if (t.down && en_zona && contr_golpe == 1) {
            contr_golpe = 0;
            set_timer(alarma::rearme, frames_rearme);
            if (personaje* j = luchador_humano(g)) {
                const FichaEstilo* e = j->ficha();
                set_timer(alarma::toque, e ? e->boton.frames_toque : boton_sin_estilo.frames_toque);
                j->pegar = 1;
                if (e && e->boton.frames_rafaga > 0) set_timer(alarma::rafaga, e->boton.frames_rafaga);
            }
        }
        if (t.released) {
            contr_golpe = 1;
            personaje* j = luchador_humano(g);
            if (j && j->ficha() && j->ficha()->boton.soltar_termina) {
                j->pegar = 0;
                j->laser = 0;
            }
        }
    }
    x = w / 2 + 500;
    y = h / 2 + 250;
    image_alpha = opacidad(g, image_alpha);
}

void palanca_golpes::on_timer(int n) {
    personaje* j = luchador_humano(*game);
    const FichaEstilo* e = j ? j->ficha() : nullptr;
    switch (n) {
        case alarma::rearme: contr_golpe = 1; break;
        case alarma::toque:
            if (e && e->boton.toque_termina) j->pegar = 0;
            break;
        case alarma::rafaga:
            if (e && e->boton.rafaga_termina) {
                j->pegar = 0;
                j->laser = 0;
            }
            break;
        default: break;
    }
}

void palanca_golpes::on_draw() {
    // Held (by a finger, Space, X or a gamepad button) it lights up even while faded out.
    if (pulsado) game->draw.sprite(sprite_index, 0, x, y, escala_pulsado, escala_pulsado, 0, engine::c_white,
                                   opacidad_pulsado);
    else if (image_alpha > 0) game->draw.sprite(sprite_index, 0, x, y, 1, 1, 0, engine::c_white, image_alpha);
}

void teclado_como_toques(engine::InputState& in) {
    double dx = (in.key_held(engine::key::right) ? 1 : 0) - (in.key_held(engine::key::left) ? 1 : 0);
    double dy = (in.key_held(engine::key::down) ? 1 : 0) - (in.key_held(engine::key::up) ? 1 : 0);
    if (dx == 0 && dy == 0) {
        dx = in.stick_x;
        dy = in.stick_y;
    }
    engine::Touch& pad = in.touch[toque_flechas];
    if ((dx != 0 || dy != 0) && (!pad.down || pad.from_keys)) {
        double len = std::hypot(dx, dy);
        double tx = pad_x + 100 * dx / len, ty = pad_y + 100 * dy / len;
        if (pad.down) in.touch_move(toque_flechas, tx, ty);
        else in.stand_in_down(toque_flechas, tx, ty);
    } else if (dx == 0 && dy == 0 && pad.down && pad.from_keys) {
        in.stand_in_up(toque_flechas);
    }
    bool atacar = in.key_held(engine::key::space) || in.key_held('X') || in.key_held(engine::key::gamepad_south) ||
                  in.key_held(engine::key::gamepad_west);
    engine::Touch& boton = in.touch[toque_ataque];
    if (atacar && !boton.down) {
        in.stand_in_down(toque_ataque, boton_x, boton_y);
    } else if (!atacar && boton.down && boton.from_keys) {
        in.stand_in_up(toque_ataque);
    }
}

void controles_de_escritorio(engine::Game& game, engine::InputState& in) {
    teclado_como_toques(in);
    // M silences the speakers and leaves the game's own sound switch alone; in a dialog it is a letter.
    if (in.key_pressed('M') && !game.dialogs.any_open()) game.audio().set_muted(!game.audio().muted());
}

int estilo_por_digito(int digito, int actual) {
    if (actual % 10 != digito || actual < 0 || actual >= estilos_cantidad) return digito;
    int siguiente = actual + 10;
    return siguiente < estilos_cantidad ? siguiente : digito;
}

void teclas_de_estilo_dev(engine::Game& game, const engine::InputState& in) {
    personaje* j = luchador_humano(game);
    if (!j || game.dialogs.any_open()) return;
    for (int d = 0; d <= 9; ++d)
        if (in.key_pressed('0' + d)) j->tipo_lucha = estilo_por_digito(d, j->tipo_lucha);
}
