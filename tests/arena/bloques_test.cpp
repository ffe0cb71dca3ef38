// Static arena pieces: no two of one kind on one spot, and the background variant one frame later.
#include <gtest/gtest.h>

#include "arena/bloques.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

struct Pieces : ::testing::Test {
    World w;
    void SetUp() override { w.start_layout("vacia", {pieces({})}); }
};

TEST_F(Pieces, SameKindPiecesDoNotStack) {
    w.room().create<bloque_normal>(96, 96);
    w.room().create<bloque_normal>(96, 96);
    w.room().create<bloque_normal>(100, 100);
    w.room().create<bloque_normal2>(96, 96);
    w.room().create<bloque_normal>(144, 96);  // touching edges is not overlapping
    w.step(1);
    EXPECT_EQ(w.room().count<bloque_normal>(), 2);
    EXPECT_EQ(w.room().count<bloque_normal2>(), 1);
}

TEST_F(Pieces, BlocksShowTheirBackgroundVariantOneFrameLater) {
    w.g().fondo = 4;
    auto* b = w.room().create<bloque_normal>(96, 96);
    EXPECT_EQ(b->image_index, 0);
    w.step(1);
    EXPECT_EQ(b->image_index, 3);
}

}  // namespace
