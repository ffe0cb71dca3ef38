// Collision queries never touch the heap: every allocation of this test binary is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/test_kinds.h"
#include "support/engine_world.h"

// Every plain form of new and delete is replaced, so that each pair meets (the sanitizer build
// checks that memory goes back the way it came); the aligned forms stay the library's own.
namespace {
std::atomic<long> allocations{0};

void* counted(std::size_t n) {
    ++allocations;
    return std::malloc(n ? n : 1);
}
}  // namespace

void* operator new(std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace korbo_test;

namespace {

// A solid body-less thing: queries meet it outside the grid.
struct crate : engine::Instance {
    static constexpr int code_of = 940;
    void on_create() override {
        sprite_index = game->sprites.find("cell");
        solid = true;
    }
};

TEST(Queries, AskNothingOfTheHeap) {
    EngineWorld w{WorldOptions{}, test_kinds::prepare};
    w.game().kinds().add<crate>("crate");
    w.start_layout("vacia", {test_kinds::floor_of_blocks(672)});
    engine::Room& r = w.room();
    crate* c = r.create<crate>(300, 600);
    r.create<crate>(700, 500);
    w.step(2);

    long before = allocations.load();
    int found = 0;
    for (int i = 0; i < 50; ++i) {
        double x = 20.0 * i;
        found += !r.place_free(*c, x, 640);
        found += !r.point_free(x, 680);
        found += r.instance_place(*c, x, 600, test_kinds::block::code_of) != nullptr;
        found += r.collision_point(x, 690, engine::any_kind) != nullptr;
        found += r.collision_rectangle(x, 660, x + 30, 700, test_kinds::block::code_of) != nullptr;
        found += r.collision_line(0, 700, x, 500, engine::any_kind) != nullptr;
        found += r.nearest(x, 0, crate::code_of) != nullptr;
        found += r.overlapping(engine::Shape::circle(x, 672, 10), engine::any_kind) != nullptr;
        found += r.count<crate>() + (r.nth(crate::code_of, 1) != nullptr);
    }
    EXPECT_EQ(allocations.load() - before, 0) << "a query built something on the heap";
    EXPECT_GT(found, 200) << "the queries found nothing: the scene is not what the test means";
}

}  // namespace
