// The weather of a fight or walk-through room: rain or snow that falls across the screen, behind everything.
#pragma once

#include <vector>

#include "engine/instance.h"
#include "engine/kinds.h"
#include "engine/rng.h"
#include "level/kind_codes.h"

/// What falls.
enum class TipoClima { ninguno, lluvia, nieve };

/// The screen-wide effect the bout controller feeds one burst a frame. Purely a look: it draws from a
/// generator of its own, so the game's random sequence is the same with and without it.
struct clima : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::clima);

    struct Particula {
        double x, y, vx, vy;
        double tam;    ///< drop length or flake size, pixels
        double fase;   ///< a flake's sway
        double alfa;
    };

    std::vector<Particula> particulas;
    engine::Color color = engine::c_white;
    TipoClima tipo = TipoClima::ninguno;
    int relampago = 0;        ///< frames left of a lightning flash
    int hasta_relampago = 0;  ///< frames to the next one, while it rains
    std::vector<engine::Vec2> rayo;
    engine::Rng azar{0x636c696d61};

    void on_create() override;
    void on_step() override;
    void on_draw() override;

    /// One more burst of the effect, in a colour.
    void rafaga(TipoClima t, engine::Color c);
};
