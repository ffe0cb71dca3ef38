// Building a game from the command line's options.
#pragma once

#include <memory>

#include "app/options.h"
#include "engine/game.h"

engine::GameConfig config_from(const Options& o);
/// The language: --lang, else the environment's.
std::unique_ptr<engine::Platform> platform_from(const Options& o);
