// The editor's tour.
#include "editor/tutorial.h"

#include "art/art.h"
#include "editor/controles_editor.h"
#include "engine/game.h"
#include "engine/ini.h"
#include "shell/menu_comun.h"
#include "state/globales.h"
#include "ui/ajustes.h"
#include "ui/texto_contorno.h"
#include "ui/textos.h"

namespace {

using K = level::Kind;
constexpr int al_frente = -10000;

struct Texto_paso {
    Texto texto;
    double a, b;
};
struct Marca {
    const char* sprite;
    double a, b;
};
struct Paso {
    Texto_paso textos[2];
    int cuantos_textos;
    Marca marcas[2];
    int cuantas_marcas;
};

const char* abajo = "tutorial_flecha_abajo";
const char* arriba = "tutorial_flecha_arriba";
const char* mano = "tutorial_mano";

// The fourteen steps: their texts and markers at view offsets, times `zoom`.
const Paso pasos[14] = {
    {{{Texto::tuto_1, 572, 360}}, 1, {{abajo, 572, 456}}, 1},
    {{{Texto::tuto_2, 572, 460}}, 1, {{mano, 304, 360}, {mano, 876, 360}}, 2},
    {{{Texto::tuto_3a, 180, 360}, {Texto::tuto_3b, 180, 430}}, 2, {{abajo, 180, 530}}, 1},
    {{{Texto::tuto_4, 572, 460}}, 1, {}, 0},
    {{{Texto::tuto_5a, 230, 310}, {Texto::tuto_5b, 230, 380}}, 2, {{abajo, 72, 480}}, 1},
    {{{Texto::tuto_6, 1080, 430}}, 1, {{abajo, 1104, 515}}, 1},
    {{{Texto::tuto_7, 280, 240}}, 1, {{arriba, 280, 140}}, 1},
    {{{Texto::tuto_8, 640, 384}}, 1, {}, 0},
    {{{Texto::tuto_9, 200, 240}}, 1, {{arriba, 200, 140}}, 1},
    {{{Texto::tuto_10, 1000, 240}}, 1, {{arriba, 1000, 140}}, 1},
    {{{Texto::tuto_11, 1080, 240}}, 1, {{arriba, 1080, 140}}, 1},
    {{{Texto::tuto_12, 920, 240}}, 1, {{arriba, 920, 140}}, 1},
    {{{Texto::tuto_13, 90, 240}}, 1, {{arriba, 40, 140}}, 1},
    {{{Texto::tuto_14, 640, 240}}, 1, {{arriba, 640, 140}}, 1},
};

bool encima(const engine::Instance& c, const engine::Touch& t) {
    engine::Vec2 p = c.room->screen_to_room(t.x, t.y);
    auto s = c.shape();
    return s && engine::contains(*s, p.x, p.y);
}

void empezar(engine::Game& game) {
    Globales& g = globales(game);
    g.tutorial_editor = 1;
    g.jugabilidad = 0;
    g.paso_tutorial = 1;
}

}  // namespace

int paso_de_control(int codigo) {
    switch (static_cast<K>(codigo)) {
        case K::sel_objetos:
        case K::pasar_opcion_izq:
        case K::pasar_opcion_der: return 1;
        case K::borrar_obj: return 3;
        case K::achicar:
        case K::agrandar: return 5;
        case K::palanca_mov_cam: return 6;
        case K::cambiar_fondo: return 7;
        case K::repr_editor: return 9;
        case K::guardar: return 10;
        case K::tutorial_boton: return 12;
        case K::volver_editor: return 13;
        case K::cambiar_opciones: return 14;
        default: return 0;
    }
}

bool sobre_ok(const engine::Room& room, const engine::Touch& t) {
    bool si = false;
    room.each<tutorial_ok>([&](const tutorial_ok& ok) { si = si || encima(ok, t); });
    return si;
}

bool tutorial_deja(const engine::Instance& control, const engine::Touch* dedo) {
    const int paso = globales(*control.game).paso_tutorial;
    if (paso == 0 || paso != paso_de_control(control.code)) return false;
    // Steps 9 to 13 only point at their control; it does not act.
    if (paso >= 9 && paso <= 13) return false;
    return !dedo || !sobre_ok(*control.room, *dedo);
}

void avanzar_tutorial(engine::Instance& quien, int desde) {
    Globales& g = globales(*quien.game);
    if (g.paso_tutorial != desde) return;
    g.paso_tutorial = desde + 1;
    if (quien.room->count<tutorial_ok>() == 0) quien.room->create<tutorial_ok>(0, 0);
}

// --- the tour ---

void tutorial_editor::on_create() {
    if (quitar_en_nivel_comunidad(*this) || globales(*game).editor == 0) {
        if (!destroyed) destroy();
        return;
    }
    depth = al_frente - 3;  // over the shades, the chooser and the controls
    Globales& g = globales(*game);
    if (g.tutorial_editor == 1) empezar(*game);
    else g.paso_tutorial = 0;
}

void tutorial_editor::on_timer(int n) {
    if (n == alarma_empezar) empezar(*game);
}

void tutorial_editor::on_draw() {
    engine::Game& g = *game;
    const Globales& gl = globales(g);
    if (gl.tutorial_editor != 1 || gl.paso_tutorial < 1 || gl.paso_tutorial > 14) return;
    const Paso& p = pasos[gl.paso_tutorial - 1];
    const engine::Room::View& v = room->view;
    const double z = gl.zoom;
    g.draw.set_font(engine::Font::label);
    g.draw.set_align(engine::HAlign::center, engine::VAlign::middle);
    for (int i = 0; i < p.cuantos_textos; ++i)
        draw_text_outline4(g, texto(g, p.textos[i].texto), v.x + p.textos[i].a * z, v.y + p.textos[i].b * z,
                           {128, 128, 128}, 1, 1, engine::c_white);
    for (int i = 0; i < p.cuantas_marcas; ++i)
        g.draw.sprite(art::sprite_id(p.marcas[i].sprite), 0, v.x + p.marcas[i].a * z, v.y + p.marcas[i].b * z, z, z);
}

// --- the tutorial button ---

void tutorial_boton::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    if (crear_control(*this, false)) return;
    depth = al_frente;
}

void tutorial_boton::on_step() {
    colocar_control(*this, {920, 40});
    if (!visible) {
        pulsado = 0;
        image_alpha = 1;
        return;
    }
    const bool puede = controles_activos(*this);
    bool soltado = false;
    for (const engine::Touch& t : game->input.touch) {
        if (t.from_keys) continue;
        const bool sobre = encima(*this, t);
        if (t.pressed && sobre) {
            pulsado = 1;
            image_alpha = 0.5;
            if (puede) game->play_sound("boton");
        }
        if (t.released) {
            pulsado = 0;
            image_alpha = 1;
            soltado = soltado || sobre;
        }
    }
    if (soltado && puede)
        if (tutorial_editor* t = room->first<tutorial_editor>()) t->set_timer(tutorial_editor::alarma_empezar, 1);
}

void tutorial_boton::on_draw() {
    if (!visible) return;
    const int paso = globales(*game).paso_tutorial;
    const bool propio = paso == 0 || paso == paso_de_control(code);
    game->draw.sprite(sprite_index, 0, x, y, image_xscale, image_yscale, 0,
                      propio ? engine::c_white : engine::Color{64, 64, 64}, image_alpha);
}

// --- the OK button ---

void tutorial_ok::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
    depth = al_frente - 4;
    quitar_en_nivel_comunidad(*this);
}

void tutorial_ok::on_step() {
    Globales& g = globales(*game);
    // Steps 3 and 7 are left through their own control, not by OK.
    if (g.paso_tutorial == 3 || g.paso_tutorial == 7 || g.jugabilidad == 1 || g.paso_tutorial == 0) {
        destroy();
        return;
    }
    const engine::Room::View& v = room->view;
    x = v.x + 1180 * g.zoom;
    y = v.y + 360 * g.zoom;
    image_xscale = image_yscale = g.zoom;
    bool soltado = false;
    for (const engine::Touch& t : game->input.touch) {
        if (t.from_keys) continue;
        const bool sobre = encima(*this, t);
        if (t.pressed && sobre) {
            pulsado = 1;
            image_alpha = 0.5;
            game->play_sound("boton");
        }
        if (t.released) {
            soltado = soltado || (sobre && pulsado == 1);
            pulsado = 0;
            image_alpha = 1;
        }
    }
    if (!soltado) return;
    if (g.paso_tutorial == 14) {
        g.paso_tutorial = 0;
        g.tutorial_editor = 0;
        g.jugabilidad = 1;
        engine::IniFile ini(game->workdir(), archivo_ajustes);
        ini.write_real("tutorial", "tutorial_editor", 0);
        destroy();
    } else {
        g.paso_tutorial += 1;
    }
}

void tutorial_ok::on_draw() {
    const int paso = globales(*game).paso_tutorial;
    static const int fin = art::sprite_id("tutorial_finish");
    game->draw.sprite(paso == 14 ? fin : sprite_index, 0, x, y, image_xscale, image_yscale, 0, engine::c_white,
                      image_alpha);
}
