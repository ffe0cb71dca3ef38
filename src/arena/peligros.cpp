// The rules the turrets and the moving hazards share.
#include "arena/peligros.h"

#include <algorithm>
#include <cmath>
#include <utility>

double hueco(const engine::Instance& a, const engine::Instance& b) {
    auto sa = a.shape(), sb = b.shape();
    if (!sa || !sb) return engine::point_distance(a.x, a.y, b.x, b.y);
    const engine::Rect &ra = sa->bounds, &rb = sb->bounds;
    double dx = std::max({0.0, ra.left - rb.right, rb.left - ra.right});
    double dy = std::max({0.0, ra.top - rb.bottom, rb.top - ra.bottom});
    return std::hypot(dx, dy);
}

void dibujar_girando(engine::Instance& p, double paso) {
    if (paso != 0 && p.sprite_index >= 0) {
        const int cuadro = static_cast<int>(std::floor(p.image_index));
        for (auto [atras, alfa] : {std::pair{0.66, 0.18}, std::pair{0.33, 0.3}})
            p.game->draw.sprite(p.sprite_index, cuadro, p.x, p.y, p.image_xscale, p.image_yscale,
                                p.image_angle - paso * atras, p.image_blend, p.image_alpha * alfa);
    }
    p.draw_self();
}

double girado(double angulo, double grados) {
    double a = std::fmod(angulo + grados, 360.0);
    return a < 0 ? a + 360 : a;
}
