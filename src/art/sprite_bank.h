// Hands the sprite table to the runtime's sprite bank, so both agree on every sprite's id.
#pragma once

namespace engine {
class SpriteBank;
}

namespace art {

/// Adds every sprite of `sprites()` in order: the bank's ids are then the art's ids.
void fill_sprite_bank(engine::SpriteBank& bank);

}  // namespace art
