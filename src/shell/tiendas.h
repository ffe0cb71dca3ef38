// The store pages the title opens: build settings, each overridable by an environment variable of its name.
#pragma once

#include <string>

/// The game's own store page (KORBO_STORE_URL).
std::string tienda_propia();
/// Plimzo's store page, the game of the promotion overlay (KORBO_STORE_URL_PLIMZO).
std::string tienda_plimzo();
/// The second promoted game's store page (KORBO_STORE_URL_OTHER).
std::string tienda_otro_juego();
