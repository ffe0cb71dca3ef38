// The editor's check control and its panel.
#include "editor/comprobar_nivel.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "art/art.h"
#include "editor/contr_editor2.h"
#include "editor/controles_editor.h"
#include "engine/game.h"
#include "match/colores.h"
#include "match/level_check.h"
#include "state/globales.h"
#include "ui/texto_contorno.h"
#include "ui/textos.h"

/// One check at a time: its thread, its stop flag, its progress and, once done, its figures.
struct TrabajoComprobacion {
    std::atomic<bool> parar{false};
    std::atomic<bool> listo{false};
    std::atomic<int> hechos{0};
    std::atomic<int> total{0};
    LevelCheck resultado;  // written by the worker before `listo`, read by the game after
    std::thread hilo;

    ~TrabajoComprobacion() {
        parar = true;
        if (hilo.joinable()) hilo.join();
    }
};

namespace {

constexpr DatosControl datos{760, 40};

// Bouts at once: every core but one, which the game's own frames keep.
int hilos() {
    const unsigned n = std::thread::hardware_concurrency();
    return n > 1 ? static_cast<int>(n - 1) : 1;
}

}  // namespace

comprobar_nivel::comprobar_nivel() = default;
comprobar_nivel::~comprobar_nivel() = default;

void comprobar_nivel::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    if (crear_control(*this, false)) return;
    depth = -10000;
}

const LevelCheck* comprobar_nivel::resultado() const {
    return trabajo_ && trabajo_->listo ? &trabajo_->resultado : nullptr;
}

bool comprobar_nivel::empezar(const std::string& texto) {
    if (trabajo_ && !trabajo_->listo) return false;
    trabajo_ = std::make_unique<TrabajoComprobacion>();
    TrabajoComprobacion* t = trabajo_.get();
    t->total = 40;
    // The worker holds its own copy of the text and touches nothing of the game.
    t->hilo = std::thread([t, texto] {
        CheckOptions o;
        o.bouts = 40;
        o.threads = hilos();
        o.seed = 1;
        o.cancel = &t->parar;
        o.progress = [t](int hechos, int total) {
            t->hechos = hechos;
            t->total = total;
        };
        t->resultado = check_level(texto, o);
        t->listo = true;
    });
    comprobando = 1;
    panel = 0;
    return true;
}

void comprobar_nivel::on_step() {
    Globales& g = globales(*game);
    colocar_control(*this, datos);
    if (comprobando == 1 && trabajo_ && trabajo_->listo) {
        trabajo_->hilo.join();
        comprobando = 0;
        panel = 1;
    }
    // The panel: any tap closes it, and does nothing else.
    if (panel == 1) {
        for (const engine::Touch& t : game->input.touch)
            if (t.released && !t.from_keys) panel = 0;
        return;
    }
    if (!visible) {
        pulsado = 0;
        image_alpha = 1;
        return;
    }
    const bool puede = controles_activos(*this) && comprobando == 0;
    bool soltado = false;
    for (const engine::Touch& t : game->input.touch) {
        if (t.from_keys) continue;
        engine::Vec2 p = room->screen_to_room(t.x, t.y);
        auto s = shape();
        const bool sobre = s && engine::contains(*s, p.x, p.y);
        if (t.pressed && sobre) {
            pulsado = 1;
            image_alpha = 0.5;
            if (puede) game->play_sound("boton");
        }
        if (t.released) {
            image_alpha = 1;
            pulsado = 0;
            soltado = soltado || sobre;
        }
    }
    if (!soltado || !puede) return;
    if (contr_editor2* ce = controlador_editor(*room)) empezar(level::write_pieces(ce->piezas_en_orden()));
    (void)g;
}

void comprobar_nivel::on_draw() {
    engine::Game& g = *game;
    const Globales& gl = globales(g);
    if (visible && sprite_index >= 0) {
        const engine::Color tinte = gl.paso_tutorial > 0 ? engine::Color{64, 64, 64} : engine::c_white;
        g.draw.sprite(sprite_index, 0, x, y, image_xscale, image_yscale, 0, tinte, image_alpha);
        // While it runs, a ring fills round it as the bouts end.
        if (comprobando == 1 && trabajo_) {
            const int total = std::max(1, trabajo_->total.load());
            const double hecho = static_cast<double>(trabajo_->hechos.load()) / total;
            const double r = 40 * gl.zoom;
            const int pasos = static_cast<int>(hecho * 36);
            for (int i = 0; i < pasos; ++i) {
                const double a0 = (90 - i * 10) * M_PI / 180, a1 = (90 - (i + 1) * 10) * M_PI / 180;
                g.canvas().line(x + r * std::cos(a0), y - r * std::sin(a0), x + r * std::cos(a1), y - r * std::sin(a1),
                                5 * gl.zoom, {255, 213, 74}, 1);
            }
        }
    }
    const LevelCheck* c = resultado();
    if (panel != 1 || !c) return;
    // The panel, in the middle of the view, at the view's scale like the controls.
    const engine::Room::View& v = room->view;
    const double z = gl.zoom;
    auto px = [&](double a) { return v.x + a * z; };
    auto py = [&](double b) { return v.y + b * z; };
    engine::Canvas& cv = g.canvas();
    cv.rectangle(v.x, v.y, v.x + v.w, v.y + v.h, engine::c_black, 0.5, false);
    cv.rectangle(px(300), py(130), px(980), py(560), {28, 32, 44}, 0.95, false);
    cv.rectangle(px(300), py(130), px(980), py(560), {255, 213, 74}, 1, true);
    engine::Draw& d = g.draw;
    d.set_align(engine::HAlign::center, engine::VAlign::middle);
    d.set_font(engine::Font::normal);
    draw_text_outline_scaled(g, texto(g, Texto::chequeo_titulo), px(640), py(170), engine::c_black, 1, 1,
                             {255, 213, 74}, 3 * z, z);
    d.set_font(engine::Font::small);
    if (c->outcome != CheckOutcome::played) {
        const std::string linea =
            c->outcome == CheckOutcome::too_few_markers ? texto(g, Texto::dos_marcadores_probar) : c->message;
        draw_text_outline_scaled(g, linea, px(640), py(340), engine::c_black, 1, 1, engine::c_white, 2 * z, z * 0.8);
    } else {
        draw_text_outline_scaled(g, texto(g, Texto::chequeo_decididos) + " " + std::to_string(c->decided) + " / " +
                                        std::to_string(c->bouts),
                                 px(640), py(225), engine::c_black, 1, 1, engine::c_white, 2 * z, z);
        // One bar per spawn, as long as its share of the decided bouts, in the spawn's colour.
        const int n = std::min<int>(4, static_cast<int>(c->wins_by_spawn.size()));
        const int mayor = std::max(1, *std::max_element(c->wins_by_spawn.begin(), c->wins_by_spawn.end()));
        for (int i = 0; i < n; ++i) {
            const double y0 = 270 + 52 * i;
            const ColorRanura col = color_de_ranura(gl.color_personaje, i);
            const double largo = 420.0 * c->wins_by_spawn[static_cast<size_t>(i)] / mayor;
            cv.rectangle(px(420), py(y0), px(420 + 420), py(y0 + 36), {60, 64, 80}, 1, false);
            if (largo > 0) cv.rectangle(px(420), py(y0), px(420 + largo), py(y0 + 36), col.relleno, 1, false);
            d.set_align(engine::HAlign::center, engine::VAlign::middle);
            draw_text_outline_scaled(g, std::to_string(i + 1), px(380), py(y0 + 18), col.borde, 1, 1, col.relleno, 2 * z, z);
            draw_text_outline_scaled(g, std::to_string(c->wins_by_spawn[static_cast<size_t>(i)]), px(880), py(y0 + 18),
                                     engine::c_black, 1, 1, engine::c_white, 2 * z, z);
        }
        draw_text_outline_scaled(g, texto(g, Texto::chequeo_muertes) + " " + std::to_string(c->early_deaths), px(640),
                                 py(500), engine::c_black, 1, 1, engine::c_white, 2 * z, z);
    }
    draw_text_outline_scaled(g, texto(g, Texto::chequeo_cerrar), px(640), py(540), engine::c_black, 1, 0.8,
                             {200, 200, 200}, 2 * z, z * 0.7);
}
