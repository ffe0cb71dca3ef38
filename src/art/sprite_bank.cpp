// The sprite table as the runtime's sprite bank.
#include "art/sprite_bank.h"

#include <cassert>

#include "art/art.h"
#include "engine/sprite_bank.h"

namespace art {

void fill_sprite_bank(engine::SpriteBank& bank) {
    for (const SpriteInfo& s : sprites()) {
        [[maybe_unused]] int id = bank.add(
            s.name, {s.frames, s.origin_x, s.origin_y, s.box_left, s.box_top, s.box_right, s.box_bottom});
        assert(id == sprite_id(s.name) && "the bank must be filled first, from an empty bank");
    }
}

}  // namespace art
