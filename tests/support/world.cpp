// The headless-world fixture.
#include "support/world.h"

#include <fstream>

#include "ui/ajustes.h"

namespace korbo_test {

// Builds the headless game world from a seed and folder or full options, and writes the settings
// and block rows that tests feed it.
World::World(uint64_t seed, const std::string& workdir) : World(WorldOptions{seed, workdir, nullptr, ""}) {}

World::World(WorldOptions o) : EngineWorld(std::move(o), preparar_juego) {}

void World::settings(const std::string& ini) { std::ofstream(workdir() + "/" + archivo_ajustes) << ini; }

std::string floor_row(double y, double x0, double x1) {
    std::vector<level::Piece> row;
    // The end is included: 0 to 1248 gives 27 blocks.
    for (double x = x0; x <= x1; x += 48) row.push_back({0, x, y});
    return level::write_pieces(row);
}

}  // namespace korbo_test
