// Kinds and sprites made for the runtime's own tests: static blocks of two kinds and their sprite.
#pragma once

#include <vector>

#include "engine/game.h"
#include "level/level_string.h"

namespace test_kinds {

/// A 48-pixel cell whose box is the whole frame, and a 4-frame animation.
inline void add_sprites(engine::SpriteBank& bank) {
    bank.add("cell", {1, 0, 0, 0, 0, 48, 48});
    bank.add("anim", {4, 0, 0, 0, 0, 8, 8});
}

/// A solid 48-pixel block with a static body, its corner at its position.
template <int Code>
struct block_of : engine::Instance {
    static constexpr int code_of = Code;
    void on_create() override {
        sprite_index = game->sprites.find("cell");
        solid = true;
        engine::BodySpec b = engine::BodySpec::box(0, 0, 48, 48);
        b.density = 0;
        b.friction = 0.5;
        body = room->physics().create_body(*this, b);
    }
};
using block = block_of<910>;
using block2 = block_of<911>;

/// Sprites and both block kinds.
inline void prepare(engine::Game& g) {
    add_sprites(g.sprites);
    g.kinds().add<block>("block");
    g.kinds().add<block2>("block2");
}

/// A layout line: a row of blocks across the room at height y.
inline std::string floor_of_blocks(double y) {
    std::vector<level::Piece> row;
    for (double x = 0; x <= 1248; x += 48) row.push_back({block::code_of, x, y});
    return level::write_pieces(row);
}

}  // namespace test_kinds
