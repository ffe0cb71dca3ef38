// The computer fighters' nicknames: the pool of 601 and their assignment one frame after the spawn.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Game;
}

constexpr int nombres_cantidad = 601;

/// The pool in its fixed order (src/match/nombres_lista.cpp).
extern const std::array<std::string_view, nombres_cantidad> nombres_lista;

/// `nombres`: fills the controller's array `name` with the pool, at indexes 0 to 600.
void nombres(std::vector<std::string>& name);

/// The name assignment of every room with fighters, one frame after the spawn: the pool, shuffled
/// `mezcla` (2..10) times, hands entry j to the j-th fighter in creation order unless it is the
/// player's, whose entry goes unused. The controller's `name` holds the pool afterwards.
void repartir_nombres(engine::Game& g, std::vector<std::string>& name);
