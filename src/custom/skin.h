// The skin preview: the shown skin's fighter, its badge, its stat bars, and its price or how to play it.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

struct skin : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::skin);
    static constexpr auto rasgos = engine::KindTraits("icono_skin1");
    engine::Color color = engine::c_white;  ///< the plain fighter's tint: the player's colour
    double vida = 0, velocidad = 0, defensa = 0, ataque = 0, poder = 0;  ///< the stat bars, 0..100
    engine::Color bordes{67, 72, 117};

    void on_create() override;
    void on_step() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override {
        v.field("color", color);
        v.field("vida", vida);
        v.field("velocidad", velocidad);
        v.field("defensa", defensa);
        v.field("ataque", ataque);
        v.field("poder", poder);
        v.field("bordes", bordes);
    }
};

/// The stat labels and the hint are in the small font at this size, so that their longest lines fit
/// between the screen's edge and the bars, and between the hint's column and the right edge.
constexpr double escala_texto_columnas = 0.78;

/// The price panel: "PRICE", the coin and the price, at the right of the screen.
void dibuja_precio_skin(engine::Game& game, int precio, engine::Color bordes);
/// The four-line hint shown under an owned skin's badge, at the right of the screen.
void dibuja_minitutorial_jugar_skin(engine::Game& game, engine::Color bordes);
