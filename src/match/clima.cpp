// Rain with its lightning and snow: particles that fall through the view and leave it.
#include "match/clima.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "engine/game.h"

namespace {

double al_azar(engine::Rng& r, double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(r.next() >> 11) / 9007199254740992.0;
}

constexpr int gotas_por_rafaga = 5;
constexpr double copos_por_rafaga = 1.4;

}  // namespace

void clima::on_create() {
    depth = 100000;  // behind every entity
    hasta_relampago = 90 + static_cast<int>(azar.irandom_range(0, 200));
}

void clima::rafaga(TipoClima t, engine::Color c) {
    tipo = t;
    color = c;
    const engine::Room::View& v = room->view;
    if (t == TipoClima::lluvia) {
        for (int i = 0; i < gotas_por_rafaga; ++i) {
            double vy = al_azar(azar, 22, 30);
            particulas.push_back({al_azar(azar, v.x - 200, v.x + v.w), v.y - al_azar(azar, 10, 60), vy * 0.22, vy,
                                  al_azar(azar, 16, 28), 0, al_azar(azar, 0.35, 0.7)});
        }
    } else if (t == TipoClima::nieve) {
        // A fraction a frame: one flake, and now and then a second.
        int n = 1 + (al_azar(azar, 0, 1) < copos_por_rafaga - 1 ? 1 : 0);
        for (int i = 0; i < n; ++i)
            particulas.push_back({al_azar(azar, v.x - 100, v.x + v.w + 100), v.y - 10, al_azar(azar, -0.6, 0.6),
                                  al_azar(azar, 1.6, 3.4), al_azar(azar, 0.55, 1.25), al_azar(azar, 0, 6.28),
                                  al_azar(azar, 0.6, 1)});
    }
}

void clima::on_step() {
    const engine::Room::View& v = room->view;
    for (Particula& p : particulas) {
        p.x += p.vx;
        p.y += p.vy;
        if (tipo == TipoClima::nieve) {
            p.fase += 0.05;
            p.x += std::sin(p.fase) * 0.7;
        }
    }
    const double fondo = v.y + v.h + 40;
    particulas.erase(std::remove_if(particulas.begin(), particulas.end(),
                                    [fondo](const Particula& p) { return p.y > fondo; }),
                     particulas.end());

    if (relampago > 0) --relampago;
    if (tipo != TipoClima::lluvia) return;
    if (--hasta_relampago > 0) return;
    hasta_relampago = 150 + static_cast<int>(azar.irandom_range(0, 300));
    relampago = 9;
    // A fork from the top of the sky, zigzagging down
    rayo.clear();
    engine::Vec2 p{v.x + al_azar(azar, 120, v.w - 120), v.y};
    rayo.push_back(p);
    for (int i = 0; i < 9; ++i) {
        p.x += al_azar(azar, -40, 40);
        p.y += al_azar(azar, 26, 44);
        rayo.push_back(p);
    }
}

void clima::on_draw() {
    engine::Canvas& c = game->canvas();
    if (!c.draws()) return;
    const engine::Room::View& v = room->view;
    if (relampago > 0) {
        double k = relampago / 9.0;
        c.rectangle(v.x, v.y, v.x + v.w, v.y + v.h, {230, 236, 255}, 0.28 * k * k, false);
        if (relampago > 4) {
            for (size_t i = 1; i < rayo.size(); ++i) {
                c.line(rayo[i - 1].x, rayo[i - 1].y, rayo[i].x, rayo[i].y, 9, {190, 210, 255}, 0.35);
                c.line(rayo[i - 1].x, rayo[i - 1].y, rayo[i].x, rayo[i].y, 3, {250, 252, 255}, 1);
            }
        }
    }
    static const int gota = art::sprite_id("gota");
    static const int copo = art::sprite_id("copo");
    for (const Particula& p : particulas) {
        // A drop over a solid piece would be hidden by it: it is left out, so that nothing that
        // changes every frame lies under the pieces that do not (the window keeps those in a layer).
        const double r = (tipo == TipoClima::lluvia ? 12.2 * p.tam / 24 : 5.7 * p.tam) + 3;
        if (room->overlapping(engine::Shape::rectangle(p.x - r, p.y - r, p.x + r, p.y + r), engine::any_kind, this, true))
            continue;
        if (tipo == TipoClima::lluvia) {
            double ang = engine::radtodeg(std::atan2(p.vx, p.vy));  // leaning with the wind
            c.sprite(gota, 0, p.x, p.y, 1, p.tam / 24, ang, color, p.alfa);
        } else {
            c.sprite(copo, 0, p.x, p.y, p.tam, p.tam, 0, color, p.alfa);
        }
    }
}
