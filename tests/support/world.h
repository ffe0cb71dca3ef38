// The headless-world fixture: the whole game on headless services in a fresh working directory.
#pragma once

#include "game/korbo.h"
#include "state/globales.h"
#include "support/engine_world.h"

namespace korbo_test {

/// The game made by `preparar_juego` in a bare headless world.
class World : public EngineWorld {
public:
    explicit World(uint64_t seed = 1, const std::string& workdir = "");
    explicit World(WorldOptions options);

    Globales& g() { return globales(*game_); }
    /// Writes the settings file that the game's start-up reads (INI text), before `start`.
    void settings(const std::string& ini);
};

/// A row of plain blocks from x0 to x1 (cell corners) at height y.
std::string floor_row(double y, double x0 = 0, double x1 = 1248);

}  // namespace korbo_test
