// A stand-in for the screens that will listen to the level server: every reply goes to every handler.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "community/servidor_niveles.h"
#include "support/world.h"

struct oyente_servidor : engine::Instance {
    static constexpr int code_of = 9001;  // test-only kind, far from the game's codes

    PaginaNiveles filas;
    int enviar_datos = -1;  ///< the upload handle, as a share button keeps it
    std::vector<engine::AsyncReply> atendidas;  ///< the replies some handler acted on

    void on_draw() override {}
    void on_async(const engine::AsyncReply& r) override {
        engine::Game& g = *game;
        int n = recibir_niveles(g, r, filas) + recibir_datos_nivel(g, r) + recibir_nivel_enviado(g, r, enviar_datos) +
                recibir_jugado(g, r) + recibir_puntuacion(g, r);
        EXPECT_LE(n, 1) << "two handlers took one reply: two requests share a handle";
        if (n > 0) atendidas.push_back(r);
    }
};

/// Registers the listener kind; call before the world starts.
inline void registrar_oyente(korbo_test::World& w) {
    w.game().kinds().add<oyente_servidor>("oyente_servidor");
}

/// The room of every test: a floor and the listener.
inline oyente_servidor* sala_con_oyente(korbo_test::World& w) {
    w.start_layout("sala_servidor", {korbo_test::floor_row(672)});
    return w.room().create<oyente_servidor>(0, 0);
}
