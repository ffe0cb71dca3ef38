// The hazard suites' fixture: a room with a floor, fighters placed by the test, and a canvas that keeps its sprites.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fighters/personaje.h"
#include "support/world.h"

namespace korbo_test {

/// The floor's top: a fighter standing on it has its position 42 pixels higher.
inline constexpr double suelo_peligros = 672;

/// A fight room with a floor from wall to wall and nothing else; play is on (no countdown).
struct MundoPeligros : ::testing::Test {
    World w;
    void SetUp() override { w.start_layout("arena", {floor_row(suelo_peligros)}); }

    /// A room of another name (the editor's, a level file's), with the same floor and the given pieces.
    void sala(const std::string& nombre, std::vector<level::Piece> piezas = {}) {
        w.start_layout(nombre, {floor_row(suelo_peligros), level::write_pieces(piezas)});
        w.audio().clear();
    }
    /// A fighter that stands where it is put, as the player's fighter does without input: a
    /// computer fighter would go its own way.
    personaje* luchador(double x, double y, int num = 0) {
        personaje* p = w.room().create<personaje>(x, y);
        p->num = num;
        p->jugador = 1;
        w.g().jugador[num] = engine::Room::ref(p);
        return recuerda(p);
    }
    template <engine::Kind T>
    T* crear(double x, double y) {
        return recuerda(w.room().create<T>(x, y));
    }
    /// Whether an instance the test made is still in the room. Its handle was taken when it was made,
    /// so a gone instance is never read; one the test did not make is asked while it still lives.
    template <engine::Kind T>
    bool vive(T* i) {
        auto it = asas_.find(i);
        return w.room().exists(it != asas_.end() ? it->second : i->handle);
    }

private:
    std::map<const void*, engine::Handle> asas_;
    template <typename T>
    T* recuerda(T* i) {
        if (i) asas_[i] = i->handle;
        return i;
    }

public:
    int cuantos(level::Kind k) { return w.room().count(level::code(k)); }
    /// Steps until `hasta` holds, at most `max` frames; the frames it took, or -1.
    template <typename F>
    int pasos_hasta(F&& hasta, int max) {
        for (int f = 1; f <= max; ++f) {
            w.step(1);
            if (hasta()) return f;
        }
        return -1;
    }
    /// How many times a sound was started looping, and stopped by its handle.
    int bucles(const std::string& nombre) {
        int n = 0;
        for (const auto& e : w.audio().events()) n += e.what == "loop" && e.name == nombre;
        return n;
    }
    bool parado(engine::SoundHandle h) {
        for (const auto& e : w.audio().events())
            if (e.what == "stop" && e.handle == h) return true;
        return false;
    }
};

/// A canvas that keeps the sprites it is asked to draw.
class CanvasDeSprites final : public engine::Canvas {
public:
    struct Dibujo {
        int sprite, cuadro;
        double x, y, angulo, alfa;
    };
    std::vector<Dibujo> dibujos;
    bool draws() const override { return true; }
    void begin_frame() override { dibujos.clear(); }
    void sprite(int s, int f, double x, double y, double, double, double angle, engine::Color, double a) override {
        dibujos.push_back({s, f, x, y, angle, a});
    }
    std::vector<Dibujo> de(int sprite) const {
        std::vector<Dibujo> out;
        for (const Dibujo& d : dibujos)
            if (d.sprite == sprite) out.push_back(d);
        return out;
    }
};

}  // namespace korbo_test
