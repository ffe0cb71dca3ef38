// The runtime model: frame order, timers, handles, deferred removal, contacts, rooms and layouts.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/test_kinds.h"
#include "support/engine_world.h"

using namespace korbo_test;
using test_kinds::block;
using test_kinds::block2;

namespace {

// A kind that writes what happens to it into a shared log.
struct probe : engine::Instance {
    static constexpr int code_of = 901;
    // Stays null unless `make` sets it, and `note` then writes nothing, so probes created straight
    // through the room are silent.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    int destroyed_count = 0;
    int contacts = 0;
    bool with_body = false;

    void on_create() override { sprite_index = game->sprites.find("cell"); }
    void on_step() override { note("step"); }
    probe* next = nullptr;  ///< whose timer 5 this one's timers start, for one frame
    void on_timer(int n) override {
        note("timer" + std::to_string(n));
        if (next) next->set_timer(5, 1);
    }
    void on_destroy() override {
        // Counted apart from the log, so a second run of the handler shows even on a probe without
        // one.
        ++destroyed_count;
        note("destroy");
    }
    void on_contact(engine::Instance&) override { ++contacts; }
    void on_room_start() override { note("start"); }
    void on_room_end() override { note("end"); }
    void note(const std::string& what) {
        if (log) log->push_back(tag + ":" + what);
    }
};

// A small dynamic body that counts its contacts with blocks; `quiet_box` does not ask for contacts.
template <int Code, bool Wants>
struct box_of : engine::Instance {
    static constexpr int code_of = Code;
    int contacts = 0;
    // The box is 20 pixels wide and centred on the position, so one placed at y 662 has its bottom
    // at 672, the top of the floor.
    void on_create() override { body = room->physics().create_body(*this, engine::BodySpec::box(-10, -10, 10, 10)); }
    // The comparison adds 1 for each contact with a `block` and 0 for anything else, `block2`
    // included.
    void on_contact(engine::Instance& other) override { contacts += other.code == block::code_of; }
    bool wants_contacts() const override { return Wants; }
};
using box = box_of<902, true>;
using quiet_box = box_of<904, false>;

// A sensor flying right at a fixed speed without gravity, noting the frames it touches a block on.
struct sensor_dart : engine::Instance {
    static constexpr int code_of = 905;
    std::vector<long> touched;
    void on_create() override {
        engine::BodySpec b = engine::BodySpec::box(-4, -2, 4, 2);
        b.sensor = true;
        // Damping would eat into the speed during the step, and the dart would fall short of its
        // 10 pixels a frame.
        b.linear_damping = 0;
        body = room->physics().create_body(*this, b);
    }
    void on_step() override {
        set_phy_speed(10, 0);  // pixels a frame, level: gravity works only within a step
    }
    void on_contact(engine::Instance& other) override {
        if (other.code == block::code_of) touched.push_back(game->frame_count());
    }
    bool wants_contacts() const override { return true; }
};

struct Runtime : ::testing::Test {
    EngineWorld w{WorldOptions{}, test_kinds::prepare};
    std::vector<std::string> log;
    void SetUp() override {
        w.game().kinds().add<probe>("probe");
        w.game().kinds().add<box>("box");
        w.game().kinds().add<quiet_box>("quiet_box");
        w.start_layout("vacia", {pieces({})});
    }
    // Creates a probe tied to the fixture's log. The tag opens each of its entries, which is how a
    // test tells several probes apart.
    probe* make(const std::string& tag, double x = 0, double y = 0) {
        probe* p = w.room().create<probe>(x, y);
        p->log = &log;
        p->tag = tag;
        return p;
    }
};

TEST_F(Runtime, TimersOfEveryInstanceRunBeforeAnyStepInCreationOrder) {
    probe* a = make("a");
    probe* b = make("b");
    // The earlier instance gets the higher timer number, so a pass that went timer by timer over
    // the whole room would log `b` first and fail.
    a->set_timer(3, 1);
    b->set_timer(0, 1);
    w.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:timer3", "b:timer0", "a:step", "b:step"}));
}

TEST_F(Runtime, ATimerFiresOnceAfterItsFramesAndFractionsRoundUp) {
    probe* a = make("a");
    a->set_timer(1, 2.5);
    // Timers run before steps, so frames one and two add one step entry each and the expiry in
    // frame three lands at index 2. The last two frames give a wrongly repeating timer the chance
    // to show.
    for (int f = 0; f < 5; ++f) w.step(1);
    int fired = 0;
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i] == "a:timer1") {
            ++fired;
            EXPECT_EQ(i, 2u) << "rounds up to 3: fires in the third frame, after two steps";
        }
    EXPECT_EQ(fired, 1);
}

TEST_F(Runtime, DestroyRunsItsHandlerOnceAndHandlesSayGoneAtOnce) {
    probe* a = make("a");
    auto ref = engine::Room::ref(a);
    a->destroy();
    a->destroy();
    EXPECT_EQ(a->destroyed_count, 1);
    EXPECT_FALSE(w.room().exists(ref));
    EXPECT_EQ(w.room().count<probe>(), 0);
    // The step may sweep the destroyed instance away, so from here on the test uses the old handle
    // and the log, not the pointer.
    w.step(1);
    EXPECT_TRUE(std::find(log.begin(), log.end(), "a:step") == log.end()) << "a destroyed instance does not step";
    probe* b = make("b");  // may reuse a's slot
    EXPECT_FALSE(w.room().exists(ref)) << "an old handle must not name the slot's new instance";
    EXPECT_TRUE(w.room().exists(engine::Room::ref(b)));
}

TEST_F(Runtime, HandlesKeptFromAnEarlierRoomNameNothingInTheNext) {
    probe* a = make("a");
    auto ref = engine::Room::ref(a);
    w.game().restart_room();
    w.step(1);
    // Gives the new room an instance that could sit in the same slot, so a handle matched by slot
    // alone would wrongly name it.
    make("b");
    EXPECT_FALSE(w.room().exists(ref));
}

TEST_F(Runtime, LeavingARoomRunsRoomEndButNoDestroyHandlers) {
    make("a");
    // The change is carried out at the end of the frame: `a` still steps before its end handler
    // runs. The exact log also proves that no destroy entry was written.
    w.game().goto_room("vacia");
    w.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:step", "a:end"}));
}

TEST_F(Runtime, ContactsArriveInEveryFrameOfTouchingForKindsThatAskForThem) {
    w.game().add_room("suelo", {test_kinds::floor_of_blocks(672)});
    w.game().goto_room("suelo");
    w.step(1);
    box* b = w.room().create<box>(300, 662);  // resting on the floor
    // Rests on the floor just as the first box does, 300 pixels away, so the two differ only in
    // whether they ask for contacts.
    quiet_box* q = w.room().create<quiet_box>(600, 662);
    w.step(20);
    // The box spans 290..310, inside the single block at 288..336, so no second block adds to the
    // count. One frame of the twenty is left as slack for the first touch.
    EXPECT_GE(b->contacts, 19) << "a body resting on the floor touches it every frame";
    EXPECT_EQ(q->contacts, 0) << "a kind that does not ask for contacts is not handed them";
}

TEST_F(Runtime, ASensorTouchesWhatItOverlapsAfterTheStepOfTheFrameItGotThere) {
    w.game().kinds().add<sensor_dart>("sensor_dart");
    w.game().add_room("pared", {level::write_pieces({{block::code_of, 600, 300}})});
    w.game().goto_room("pared");
    w.step(1);
    auto* d = w.room().create<sensor_dart>(500, 320);
    // A frame count is not negative, so -1 stands for not having reached the block yet.
    long entra = -1;
    for (int f = 0; f < 20 && d->touched.empty(); ++f) {
        w.step(1);
        // `x + 4` is the dart's right edge. From 500 at 10 pixels a frame, nine moves bring it to
        // 594 and the tenth to 604, past the block's side at 600. The counter has already advanced
        // when `step` returns, hence the 1 taken off.
        if (entra < 0 && d->x + 4 > 600) entra = w.game().frame_count() - 1;  // the frame just played
    }
    ASSERT_GE(entra, 0) << "it never reached the block";
    ASSERT_FALSE(d->touched.empty());
    EXPECT_EQ(d->touched.front(), entra) << "handed the contact in the frame whose step carried it in";
}

// A disc that turns every frame where it lies, as the debris and the saws do, and a box whose speed is
// set every frame to the speed it has, as the fighters' is clamped.
struct spinner : engine::Instance {
    static constexpr int code_of = 906;
    void on_create() override {
        engine::BodySpec b;
        b.type = engine::BodySpec::Type::circle;
        b.radius = 5;
        b.angular_damping = 4;
        body = room->physics().create_body(*this, b);
    }
    void on_step() override { set_rotation(image_angle + 5); }
};
struct clamped : engine::Instance {
    static constexpr int code_of = 907;
    void on_create() override { body = room->physics().create_body(*this, engine::BodySpec::box(-10, -10, 10, 10)); }
    void on_step() override { set_phy_speed(phy_speed_x(), phy_speed_y()); }
};

bool asleep(engine::Instance& i, engine::Room& r) {
    for (b2Body* b = r.physics().world().GetBodyList(); b; b = b->GetNext())
        if (reinterpret_cast<engine::Instance*>(b->GetUserData().pointer) == &i) return !b->IsAwake();
    return false;
}

// Resting bodies sleep, or every one of them costs each frame: turning a disc in place wakes neither
// it nor what lies by it, and setting a body's own speed again does not wake it; moving does.
TEST_F(Runtime, BodiesAtRestSleepThoughTurnedInPlaceOrGivenTheirOwnSpeed) {
    w.game().kinds().add<spinner>("spinner");
    w.game().kinds().add<clamped>("clamped");
    w.game().add_room("suelo", {test_kinds::floor_of_blocks(672)});
    w.game().goto_room("suelo");
    w.step(1);
    auto* disc = w.room().create<spinner>(300, 667);
    auto* by_it = w.room().create<quiet_box>(316, 662);  // a pixel from the disc: within reach of its box, not touching
    auto* held = w.room().create<clamped>(600, 662);
    w.step(90);
    EXPECT_TRUE(asleep(*disc, w.room())) << "a disc turned in place every frame never slept";
    EXPECT_TRUE(asleep(*by_it, w.room())) << "the turning disc keeps waking what lies by it";
    EXPECT_TRUE(asleep(*held, w.room())) << "setting a body's own speed keeps it awake";
    const double angle = disc->image_angle;
    w.step(1);
    EXPECT_NEAR(disc->image_angle, angle + 5, 1e-4) << "a sleeping disc still shows its turn";  // angles come back in floats
    held->set_phy_speed(3, 0);
    disc->move_to(disc->x + 2, disc->y);
    w.step(1);
    EXPECT_FALSE(asleep(*held, w.room())) << "a new speed must wake the body";
    EXPECT_FALSE(asleep(*by_it, w.room())) << "a disc moved onto a sleeping body must wake it";
}

TEST_F(Runtime, ATimerStartedByAnEarlierInstancesTimerRunsInTheSameFrame) {
    probe* a = make("a");
    // Must be created after `a`: the pass goes in creation order, so `b` is still ahead when its
    // timer is started and a count of 1 runs out in the same frame.
    probe* b = make("b");
    a->next = b;
    a->set_timer(0, 1);
    w.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:timer0", "b:timer5", "a:step", "b:step"}))
        << "the timer pass reaches b after a started its one-frame timer";
    log.clear();
    w.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:step", "b:step"})) << "each timer fired once";
}

// An instance whose timer's action starts another of its own timers (an attack's end starting its
// pause): the new timer lasts its full count, whether its number comes after the first one's or before.
struct chain : engine::Instance {
    static constexpr int code_of = 906;
    int first = 3, second = 4, frames = 30;
    // Holds -1 until the second timer fires, so a timer that never ran gives a negative difference
    // in the test instead of 30.
    long fired_at = -1;
    void on_timer(int n) override {
        if (n == first) set_timer(second, frames);
        if (n == second) fired_at = game->frame_count();
    }
};

TEST_F(Runtime, ATimerStartedByAnotherOfTheSameInstanceLastsItsFullCount) {
    w.game().kinds().add<chain>("chain");
    // The second timer's number comes just after the first one's, just before it, and far after
    // it, so a pass in number order meets the new timer both ahead of it and behind.
    for (auto [first, second] : {std::pair{3, 4}, std::pair{4, 3}, std::pair{0, 11}}) {
        chain* c = w.room().create<chain>(0, 0);
        c->first = first;
        c->second = second;
        c->set_timer(first, 1);
        // Read before the step, this is the number of the frame in which the first timer fires. A
        // second timer already counted down in that same pass would end 29 frames later, not 30.
        long start = w.game().frame_count();
        w.step(1);  // the first timer acts and starts the second at 30
        w.step(40);
        EXPECT_EQ(c->fired_at - start, 30) << "timer " << second << " started by timer " << first;
        c->destroy();
    }
}

// A timer that fills the room: the room's per-instance records grow while the timer pass holds one.
struct spawner : engine::Instance {
    // The same code as `sensor_dart`. Each of the two is registered only in its own test, on that
    // test's own world, so they do not meet.
    static constexpr int code_of = 905;
    int fired = 0;
    void on_timer(int) override {
        ++fired;
        // Enough creations inside one handler to make growing storage move, after which a
        // reference the timer pass held into it would dangle.
        for (int i = 0; i < 300; ++i) room->create<probe>(i, 0);
    }
};

TEST_F(Runtime, ATimerMayCreateManyInstancesAndStillFiresOnceEachTimeItIsSet) {
    w.game().kinds().add<spawner>("spawner");
    spawner* s = w.room().create<spawner>(0, 0);
    s->set_timer(0, 1);
    w.step(1);
    EXPECT_EQ(w.room().count<probe>(), 300);
    // Three more frames in which a timer that had not been cleared would fire again and add
    // another 300 probes.
    w.step(3);
    EXPECT_EQ(s->fired, 1);
    s->set_timer(2, 2);
    w.step(3);
    EXPECT_EQ(s->fired, 2) << "the timer pass keeps track of it after the room grew under it";
    EXPECT_EQ(w.room().count<probe>(), 600);
}

TEST_F(Runtime, LayoutsSkipUnknownKindsAndMalformedLines) {
    // 777 is not a registered kind and the second line is cut short. Both are dropped alone: the
    // pieces around 777 and the whole line after the broken one are still created.
    w.game().add_room("rara", {pieces({{910, 0, 672}, {777, 5, 5}, {910, 48, 672}}), "[1,2", pieces({{911, 96, 672}})});
    w.game().goto_room("rara");
    w.step(1);
    EXPECT_EQ(w.room().count<block>(), 2);
    EXPECT_EQ(w.room().count<block2>(), 1);
}

TEST_F(Runtime, LayoutPiecesAtHugeNotFiniteOrFarPositionsAreSkipped) {
    // Pieces are kept from -96 to 1376 across and from -96 to 816 down, both ends included: (-96,
    // -96) and (1376, 816) get in while y -97 does not. The skipped ones do not stop the pieces
    // after them.
    w.game().add_room("lejana", {pieces({{910, 0, 672}, {910, 1e300, 0}, {910, 48, 672}, {910, 2000, 96}}),
                                 "[910,nan,0]", "[910,96,inf]", pieces({{910, -96, -96}, {911, 1376, 816}, {911, 0, -97}})});
    w.game().goto_room("lejana");
    w.step(1);
    EXPECT_EQ(w.room().count<block>(), 3) << "the two pieces of the floor and the one on the margin's corner";
    EXPECT_EQ(w.room().count<block2>(), 1) << "the margin's far corner is in, a pixel above the margin is out";
    w.step(5);  // the physics world steps with what was created
}

TEST_F(Runtime, CreationRefusesPositionsThePhysicsWorldCannotHold) {
    const double inf = std::numeric_limits<double>::infinity();
    // Callers must expect null from `create`. The limit lies somewhere between 1e6, accepted
    // below, and 1e7, refused here.
    for (auto [x, y] : {std::pair{1e300, 0.0}, {0.0, -1e7}, {std::nan(""), 0.0}, {0.0, inf}, {-inf, 0.0}})
        EXPECT_EQ(w.room().create<box>(x, y), nullptr) << x << ", " << y;
    EXPECT_NE(w.room().create<box>(-1e6, 1e6), nullptr) << "far away, but a body can still be there";
    // Looser than layouts, where a piece at x 2000 is skipped.
    EXPECT_NE(w.room().create<box>(2000, 300), nullptr) << "the game itself may create outside the room";
    // Stepping and counting afterwards shows that the refused creations left no instance behind.
    w.step(2);
    EXPECT_EQ(w.room().count<box>(), 2);
}

TEST_F(Runtime, QueriesFindSolidsPointsSegmentsAndNearest) {
    w.room().create<block>(96, 96);  // covers 96..144
    auto* far = w.room().create<block>(480, 96);
    // Covers 120..168 by 60..108 but is not solid, which is why the point (120, 60) inside it
    // still counts as free.
    probe* p = make("p", 120, 60);
    EXPECT_FALSE(w.room().point_free(120, 120));
    EXPECT_TRUE(w.room().point_free(120, 60));
    EXPECT_TRUE(w.room().point_free(144, 120)) << "right edges are exclusive";
    // At y 80 the probe would reach down to 128, past the block's top at 96; at y 40 it ends at
    // 88, clear of it.
    EXPECT_FALSE(w.room().place_free(*p, 120, 80)) << "the probe's block-sized box would overlap";
    EXPECT_TRUE(w.room().place_free(*p, 120, 40));
    // The segment crosses both blocks. From (0, 120) their positions are about 99 and 481 away, so
    // the one at 96 is returned.
    auto* hit = w.room().collision_line(0, 120, 1000, 120, block::code_of);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->x, 96) << "the instance nearest the segment's start";
    EXPECT_EQ(w.room().collision_line(0, 10, 1000, 10, block::code_of), nullptr);
    EXPECT_EQ(w.room().nearest(500, 100, block::code_of), far);
    // The rectangle reaches 10 pixels into the far block's left side and 4 into its top, so a
    // corner is enough to be found.
    EXPECT_NE(w.room().collision_rectangle(470, 90, 490, 100, block::code_of), nullptr);
}

// Timer 1 starts timer 2 and timer 2 starts timer 1, each for 2 frames: a throb.
struct relay : engine::Instance {
    static constexpr int code_of = 903;
    std::vector<int> fired;  ///< the frame of every expiry, timer by timer: 10 * frame + timer
    // Counts finished steps. Timers run before the step of their frame, so the frame being played
    // is `frame + 1` when one expires.
    int frame = 0;
    void on_step() override { ++frame; }
    void on_timer(int n) override {
        fired.push_back(10 * (frame + 1) + n);
        set_timer(n == 1 ? 2 : 1, 2);
    }
};

TEST(Timers, ATimerAHandlerStartsWaitsItsWholeCountWhateverItsNumber) {
    EngineWorld w{WorldOptions{}, test_kinds::prepare};
    w.game().kinds().add<relay>("relay");
    w.start_layout("vacia", {pieces({})});
    relay* r = w.room().create<relay>(0, 0);
    r->set_timer(1, 2);
    // Nine frames stop just short of the next expiry in frame 10. Had timer 2 been counted down in
    // the pass that started it, the second entry would be 32 instead of 42.
    w.step(9);
    // Timer 1 in frame 2 starts timer 2, which waits two frames like any other: frame 4, then 6, 8.
    EXPECT_EQ(r->fired, (std::vector<int>{21, 42, 61, 82}));
}

}  // namespace
