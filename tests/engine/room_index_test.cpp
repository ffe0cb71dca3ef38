// The room's per-kind lists and grid: the same answers as a scan of every instance, at any size.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/rng.h"
#include "engine/test_kinds.h"
#include "support/engine_world.h"

using namespace korbo_test;
using test_kinds::block;
using test_kinds::block2;

namespace {

// A solid thing without a body (never in the grid), its box the 48-pixel cell.
struct crate : engine::Instance {
    static constexpr int code_of = 930;
    void on_create() override {
        sprite_index = game->sprites.find("cell");
        // Being solid puts a crate among the answers to `point_free` and the solid-only overlap
        // query, which leave a mark out.
        solid = true;
    }
};

// A not-solid marker, its box the cell too.
struct mark : engine::Instance {
    static constexpr int code_of = 931;
    void on_create() override { sprite_index = game->sprites.find("cell"); }
};

// A marker fixed in place (in the grid without a body), its box the cell.
struct pin : engine::Instance {
    static constexpr int code_of = 934;
    void on_create() override {
        sprite_index = game->sprites.find("cell");
        fixed_in_place = true;
    }
};

// A piece of which one spot holds one: a second one made there takes itself away at once.
struct lone : engine::Instance {
    static constexpr int code_of = 935;
    void on_create() override {
        sprite_index = game->sprites.find("cell");
        fixed_in_place = true;
        if (room->instance_place(*this, x, y, code_of)) destroy();
    }
};

// What the queries answered before the room had lists and a grid: a scan in creation order.
struct Scan {
    const engine::Room& r;
    // The filter shared by every scan below. Destroyed instances can still be in the room's list
    // until a step sweeps them, so each has to be turned away here; `any_kind` lets every code
    // through.
    bool wanted(const engine::Instance* i, int code, const engine::Instance* notme, bool solid_only) const {
        return !i->destroyed && i != notme && (code == engine::any_kind || i->code == code) &&
               (!solid_only || i->solid);
    }
    // Returns the first match in list order, so where several shapes overlap the earliest created
    // wins. An instance without a shape is passed over.
    const engine::Instance* overlapping(const engine::Shape& s, int code, bool solid_only = false) const {
        for (const engine::Instance* i : r.instances()) {
            if (!wanted(i, code, nullptr, solid_only)) continue;
            auto o = i->shape();
            if (o && engine::overlaps(s, *o)) return i;
        }
        return nullptr;
    }
    const engine::Instance* point(double x, double y, int code, bool solid_only = false) const {
        for (const engine::Instance* i : r.instances()) {
            if (!wanted(i, code, nullptr, solid_only)) continue;
            auto s = i->shape();
            if (s && engine::contains(*s, x, y)) return i;
        }
        return nullptr;
    }
    // Unlike the other scans this one looks at every hit and keeps the one whose position is
    // nearest the segment's start. From (0, 0), cells at (48, 0) and (96, 0) are 48 and 96 away,
    // so the first is returned.
    const engine::Instance* line(double x1, double y1, double x2, double y2, int code) const {
        const engine::Instance* best = nullptr;
        double best_d = std::numeric_limits<double>::max();
        for (const engine::Instance* i : r.instances()) {
            if (!wanted(i, code, nullptr, false)) continue;
            auto s = i->shape();
            if (!s || !engine::segment_hits(*s, x1, y1, x2, y2)) continue;
            double d = engine::point_distance(x1, y1, i->x, i->y);
            // The strict comparison keeps the earlier created instance when two are equally far,
            // so the room's own search must break ties the same way.
            if (d < best_d) best_d = d, best = i;
        }
        return best;
    }
    int count(int code) const {
        int n = 0;
        for (const engine::Instance* i : r.instances()) n += wanted(i, code, nullptr, false);
        return n;
    }
};

struct RoomIndex : ::testing::Test {
    EngineWorld w{WorldOptions{}, test_kinds::prepare};
    void SetUp() override {
        w.game().kinds().add<crate>("crate");
        w.game().kinds().add<mark>("mark");
        w.game().kinds().add<pin>("pin");
        w.game().kinds().add<lone>("lone");
        w.start_layout("vacia", {pieces({})});
    }
};

struct Mix {
    const char* name;
    int pieces;
    uint64_t seed;
};
// GoogleTest finds this overload by argument lookup and prints the scene's name in place of the
// raw bytes of the struct.
void PrintTo(const Mix& m, std::ostream* os) { *os << m.name; }

class RoomIndexMix : public RoomIndex, public ::testing::WithParamInterface<Mix> {};

// Pieces of six kinds on and off the 48-pixel grid (some outside the room), some destroyed,
// some moved; then many random queries of every sort, each checked against the scan.
TEST_P(RoomIndexMix, QueriesAnswerAsAScanInCreationOrderWould) {
    engine::Room& r = w.room();
    engine::Rng rng(GetParam().seed);
    const int codes[] = {block::code_of, block2::code_of, crate::code_of, mark::code_of, pin::code_of, lone::code_of};
    std::vector<engine::Instance*> made;
    for (int i = 0; i < GetParam().pieces; ++i) {
        int code = codes[rng.irandom_range(0, 5)];
        double x = static_cast<double>(rng.irandom_range(-3, 30)) * (rng.irandom_range(0, 3) ? 48 : 17);
        double y = static_cast<double>(rng.irandom_range(-3, 17)) * 48 + (rng.irandom_range(0, 4) ? 0 : 5);
        engine::Instance* piece = r.create(code, x, y);
        if (!piece->destroyed) made.push_back(piece);  // a second lone piece on a spot is gone at once
    }
    w.step(1);
    for (engine::Instance* i : made)
        if (rng.irandom_range(0, 9) == 0) i->destroy();
    for (engine::Instance* i : made)
        if (!i->destroyed && rng.irandom_range(0, 9) == 0)
            i->move_to(static_cast<double>(rng.irandom_range(0, 1280)), static_cast<double>(rng.irandom_range(0, 720)));

    Scan scan{r};
    auto check_all = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int code : {engine::any_kind, block::code_of, block2::code_of, crate::code_of, mark::code_of,
                         pin::code_of, lone::code_of})
            EXPECT_EQ(r.count(code), scan.count(code)) << "code " << code;
        for (int q = 0; q < 300; ++q) {
            double x = static_cast<double>(rng.irandom_range(-200, 1500));
            double y = static_cast<double>(rng.irandom_range(-200, 900));
            int code = rng.irandom_range(0, 1) ? engine::any_kind : codes[rng.irandom_range(0, 5)];
            engine::Shape s = engine::Shape::rectangle(x, y, x + static_cast<double>(rng.irandom_range(1, 120)),
                                                       y + static_cast<double>(rng.irandom_range(1, 120)));
            engine::Shape turned = engine::Shape::polygon({{-30, -5}, {30, -5}, {30, 5}, {-30, 5}}, x, y, 1, 1,
                                                          static_cast<double>(rng.irandom_range(0, 359)));
            ASSERT_EQ(r.overlapping(s, code), scan.overlapping(s, code)) << "rectangle at " << x << "," << y;
            ASSERT_EQ(r.overlapping(turned, code, nullptr, true), scan.overlapping(turned, code, true))
                << "turned bar at " << x << "," << y;
            ASSERT_EQ(r.collision_point(x, y, code), scan.point(x, y, code)) << "point " << x << "," << y;
            ASSERT_EQ(r.point_free(x, y), scan.point(x, y, engine::any_kind, true) == nullptr);
            double x2 = static_cast<double>(rng.irandom_range(-200, 1500));
            ASSERT_EQ(r.collision_line(x, y, x2, y + 30, code), scan.line(x, y, x2, y + 30, code))
                << "segment from " << x << "," << y;
        }
    };
    check_all("before the sweep, with destroyed ones still listed");
    w.step(1);
    check_all("after the sweep and a physics step");
}

// The names become part of the test names, so they must be unique and made of characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Scenes, RoomIndexMix,
                         ::testing::Values(Mix{"few", 12, 1}, Mix{"crowded", 400, 2}, Mix{"packed", 1500, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoomIndex, CountNthAndEachFollowCreationsAndDestructionsAtOnce) {
    engine::Room& r = w.room();
    block* a = r.create<block>(0, 0);
    // Placed between the first two blocks so that `nth` must count within the kind: index 1 has to
    // be `b`, not the second instance of the room.
    r.create<mark>(0, 0);
    block* b = r.create<block>(96, 0);
    block* c = r.create<block>(192, 0);
    EXPECT_EQ(r.count<block>(), 3);
    EXPECT_EQ(r.nth(block::code_of, 1), b);
    b->destroy();
    EXPECT_EQ(r.count<block>(), 2) << "a destroyed instance stops counting at once, before the sweep";
    EXPECT_EQ(r.nth(block::code_of, 1), c) << "nth skips the destroyed";
    // Two live blocks remain, at indexes 0 and 1, so index 2 is past the end and gives null.
    EXPECT_EQ(r.nth(block::code_of, 2), nullptr);
    std::vector<engine::Instance*> seen;
    r.each<block>([&](block& k) {
        seen.push_back(&k);
        if (seen.size() == 1) r.create<block>(288, 0);  // made during the walk: not visited
    });
    EXPECT_EQ(seen, (std::vector<engine::Instance*>{a, c}));
    w.step(1);
    // `a`, `c` and the block made during the walk; the mark brings the count of all kinds to 4.
    EXPECT_EQ(r.count<block>(), 3);
    EXPECT_EQ(r.count(engine::any_kind), 4);
    EXPECT_EQ(r.count<crate>(), 0) << "a kind never made counts none";
    EXPECT_EQ(r.nth(crate::code_of, 0), nullptr);
}

TEST_F(RoomIndex, APieceFixedInPlaceIsFoundWhereItWentAndASecondOnItsSpotIsGoneAtOnce) {
    engine::Room& r = w.room();
    lone* a = r.create<lone>(96, 96);
    EXPECT_TRUE(r.create<lone>(96, 96)->destroyed) << "a second piece on the spot";
    EXPECT_EQ(r.count<lone>(), 1);
    EXPECT_EQ(r.nth(lone::code_of, 0), a);
    a->move_to(960, 480);
    EXPECT_EQ(r.collision_point(970, 490, lone::code_of), a);
    EXPECT_EQ(r.collision_point(100, 100, lone::code_of), nullptr);
    EXPECT_FALSE(r.create<lone>(96, 96)->destroyed) << "the spot it left is free again";
    a->destroy();
    EXPECT_EQ(r.collision_point(970, 490, lone::code_of), nullptr) << "gone from queries before the sweep";
    w.step(1);
    EXPECT_EQ(r.count<lone>(), 1);
}

TEST_F(RoomIndex, AStaticBlockMovedThroughMoveToIsFoundWhereItWent) {
    engine::Room& r = w.room();
    block* a = r.create<block>(96, 96);
    w.step(1);
    // The block now covers 960..1008 by 480..528. A grid that kept its old cell would miss it at
    // (970, 490) and still find it at (100, 100).
    a->move_to(960, 480);
    EXPECT_EQ(r.collision_point(970, 490, block::code_of), a);
    EXPECT_EQ(r.collision_point(100, 100, block::code_of), nullptr);
    EXPECT_TRUE(r.point_free(100, 100));
}

// Counts the calls a drawing canvas receives.
struct CountingCanvas final : engine::Canvas {
    bool draws() const override { return true; }
    std::vector<std::string> calls;
    void sprite(int, int, double x, double, double, double, double, engine::Color, double) override {
        // Only x is recorded, cut to a whole number; the test gives each instance its own x to
        // tell them apart.
        calls.push_back("sprite " + std::to_string(static_cast<int>(x)));
    }
    void rectangle(double, double, double, double, engine::Color, double, bool) override { calls.push_back("back"); }
};

struct drawn : engine::Instance {
    static constexpr int code_of = 932;
    int draws = 0;
    void on_create() override { sprite_index = game->sprites.find("cell"); }
    void on_draw() override {
        ++draws;
        draw_self();
    }
};

TEST_F(RoomIndex, DrawHandlersRunOnlyOnACanvasThatDrawsBackgroundFirstThenByDepth) {
    w.game().kinds().add<drawn>("drawn");
    drawn* front = w.room().create<drawn>(10, 0);
    drawn* back = w.room().create<drawn>(20, 0);
    // The larger depth must be drawn first although this one was created second, so creation order
    // alone would fail the last check.
    back->depth = 5;
    w.game().on_draw_background = [](engine::Game&, engine::Canvas& c) { c.rectangle(0, 0, 1, 1, {}, 1, false); };
    w.step(3);
    EXPECT_EQ(front->draws, 0) << "the headless canvas draws nothing, so nothing is prepared for it";
    CountingCanvas canvas;
    w.game().use_canvas(&canvas);
    w.step(1);
    // The canvas is local while the world belongs to the fixture and outlives it, so it is taken
    // away before it goes out of scope.
    w.game().use_canvas(nullptr);
    EXPECT_EQ(front->draws, 1);
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{"back", "sprite 20", "sprite 10"}));
}

}  // namespace
