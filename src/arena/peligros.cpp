// The rules the turrets and the moving hazards share.
#include "arena/peligros.h"

#include <algorithm>
#include <cmath>

#include "engine/fields.h"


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

engine::Instance* crear_por_nombre(engine::Instance& desde, std::string_view tipo, double x, double y) {
    const engine::KindInfo* k = desde.game->kinds().by_name(tipo);
    return k ? desde.room->create(k->code, x, y) : nullptr;
}

double girado(double angulo, double grados) {
    double a = std::fmod(angulo + grados, 360.0);
    return a < 0 ? a + 360 : a;
}

namespace {

class PonerCampo final : public engine::FieldVisitor {
public:
    PonerCampo(std::string_view nombre, const std::variant<double, engine::Color, engine::Handle>& valor)
        : nombre_(nombre), valor_(valor) {}
    bool puesto = false;

    void field(std::string_view n, double& v) override { poner(n, v); }
    void field(std::string_view, int&) override {}
    void field(std::string_view, std::string&) override {}
    void field(std::string_view, std::optional<int>&) override {}
    void field(std::string_view n, engine::Handle& v) override { poner(n, v); }
    void field(std::string_view n, engine::Color& v) override { poner(n, v); }
    void field(std::string_view, std::optional<engine::Color>&) override {}

private:
    template <typename T>
    void poner(std::string_view n, T& v) {
        if (puesto || n != nombre_ || !std::holds_alternative<T>(valor_)) return;
        v = std::get<T>(valor_);
        puesto = true;
    }
    std::string_view nombre_;
    const std::variant<double, engine::Color, engine::Handle>& valor_;
};

}  // namespace

bool poner_campo(engine::Instance& i, std::string_view nombre, std::variant<double, engine::Color, engine::Handle> valor) {
    PonerCampo p(nombre, valor);
    i.fields(p);
    return p.puesto;
}
