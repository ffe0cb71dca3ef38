// The game's own run-long state, as the runtime sees it: something that lists its fields.
#pragma once

#include "engine/fields.h"

namespace engine {

/// The game keeps its globals in a subclass; the runtime holds one for the whole run, lists its
/// fields and its tuning in the dump, lets scripts `set global` and `set tuning` them, and asks it
/// whether sound is on.
class GameState {
public:
    virtual ~GameState() = default;
    /// Every field under its own name, in a fixed order (the dump's order).
    virtual void fields(FieldVisitor& /*v*/) {}
    /// The game's tuning table, entry by entry in its order: the dump's "tuning" object, and what a
    /// script's `set tuning NAME VALUE` reaches. Listed apart from the globals, which are the run's state.
    virtual void tuning_fields(FieldVisitor& /*v*/) {}
    /// Whether `Game::play_sound` plays; the game's own sound switch.
    virtual bool sound_on() const { return true; }
};

}  // namespace engine
