// The game's own run-long state, as the runtime sees it: something that lists its fields.
#pragma once

#include "engine/fields.h"

namespace engine {

/// The game keeps its globals in a subclass; the runtime holds one for the whole run, lists its
/// fields in the dump and lets scripts `set global` them, and asks it whether sound is on.
class GameState {
public:
    virtual ~GameState() = default;
    /// Every field under its own name, in a fixed order (the dump's order).
    virtual void fields(FieldVisitor& /*v*/) {}
    /// Whether `Game::play_sound` plays; the game's own sound switch.
    virtual bool sound_on() const { return true; }
};

}  // namespace engine
