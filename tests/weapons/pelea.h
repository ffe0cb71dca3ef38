// A small fight room for the weapons: a floor, a ledge for a bystander out of every line of fire,
// fighters placed by the test, and a look at what is in the room.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/game.h"
#include "fighters/personaje.h"
#include "support/world.h"

namespace korbo_test {

struct Pelea : ::testing::Test {
    World w;
    personaje* testigo = nullptr;  ///< on the ledge, so that nobody is ever alone

    /// The standing height of a fighter on the floor.
    static constexpr double suelo = 630;

    void SetUp() override {
        w.start_layout("pelea", {floor_row(672), floor_row(360, 0, 96)});
        testigo = luchador(60, 3, 318);
        w.step(5);
    }

    /// A fighter standing at x (or at y when given); `jugador` 1 makes it the player's. A computer
    /// fighter placed here sees nobody, so its AI leaves it standing where the test put it.
    personaje* luchador(double x, int num, double y = suelo, int jugador = 0) {
        auto* p = w.room().create<personaje>(x, y);
        p->num = num;
        p->jugador = jugador;
        if (jugador == 1) w.g().jugador[0] = engine::Room::ref(p);
        else p->q = -1e9;
        return p;
    }

    /// The live instances of a kind, in creation order.
    template <typename T>
    std::vector<T*> todos() {
        std::vector<T*> v;
        w.room().each<T>([&](T& i) { v.push_back(&i); });
        return v;
    }
    int cuantos(int code) { return w.room().count(code); }
    bool existe(engine::Handle h) { return w.room().exists(h); }
};

}  // namespace korbo_test
