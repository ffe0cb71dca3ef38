// Game start: the process-wide globals, every persisted value, the slot file names.
#pragma once

#include "ui/ajustes.h"

namespace engine {
class Game;
}

/// The start-up sequence, once per run before the first room: globals, settings, slot names,
/// file names, and the removal of a test level left over by an earlier run.
void arranque(engine::Game& game);
