// The arena suites' fixture: a room with a floor, fighters placed by the test, and what a piece leaves behind.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fighters/personaje.h"
#include "support/world.h"

namespace korbo_test {

/// The floor's top: a fighter standing on it has its position 42 pixels higher.
inline constexpr double suelo = 672;
inline constexpr double de_pie = suelo - 42;

/// A room with a floor from wall to wall and nothing else; play is on (no countdown).
struct MundoArena : ::testing::Test {
    World w;
    void SetUp() override { w.start_layout("arena", {floor_row(suelo)}); }

    /// A fighter that stands where it is put, as the player's fighter does without input: a
    /// computer fighter would go its own way.
    personaje* luchador(double x, double y, int num = 0) {
        personaje* p = w.room().create<personaje>(x, y);
        p->num = num;
        p->jugador = 1;
        w.g().jugador[num] = engine::Room::ref(p);
        recordar(p);
        return p;
    }
    template <engine::Kind T>
    T* crear(double x, double y) {
        T* i = w.room().create<T>(x, y);
        recordar(i);
        return i;
    }
    /// Remembers an instance's handle while it exists, so that `vive` may ask after it is gone.
    void recordar(const engine::Instance* i) {
        if (i) asas[i] = i->handle;
    }
    /// Whether an instance made by `crear` or `luchador` (or remembered) still exists.
    bool vive(const engine::Instance* i) {
        auto it = asas.find(i);
        EXPECT_NE(it, asas.end()) << "ask only after instances the test remembered";
        return it != asas.end() && w.room().exists(it->second);
    }
    std::map<const engine::Instance*, engine::Handle> asas;
    /// Steps until `hasta` holds, at most `max` frames; the frames it took, or -1.
    template <typename F>
    int pasos_hasta(F&& hasta, int max) {
        for (int f = 1; f <= max; ++f) {
            w.step(1);
            if (hasta()) return f;
        }
        return -1;
    }
};

/// A canvas that keeps the lines and discs it is asked to draw, and the blending they had.
class CanvasQueAnota final : public engine::Canvas {
public:
    struct Linea {
        double x1, y1, x2, y2, ancho;
        engine::Color c;
        double alfa;
        engine::Blend mezcla;
    };
    struct Disco {
        double x, y, r;
        engine::Color c;
    };
    std::vector<Linea> lineas;
    std::vector<Disco> discos;
    int sprites_sumados = 0;  ///< sprites drawn with additive blending
    bool draws() const override { return true; }
    void begin_frame() override {
        lineas.clear();
        discos.clear();
        sprites_sumados = 0;
        mezcla_ = engine::Blend::normal;
    }
    void line(double x1, double y1, double x2, double y2, double w, engine::Color c, double a) override {
        lineas.push_back({x1, y1, x2, y2, w, c, a, mezcla_});
    }
    void disc(double x, double y, double r, engine::Color c, double) override { discos.push_back({x, y, r, c}); }
    void sprite(int, int, double, double, double, double, double, engine::Color, double) override {
        if (mezcla_ == engine::Blend::add) ++sprites_sumados;
    }
    void set_blend(engine::Blend b) override { mezcla_ = b; }

private:
    engine::Blend mezcla_ = engine::Blend::normal;
};

}  // namespace korbo_test
