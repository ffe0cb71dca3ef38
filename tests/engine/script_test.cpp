// Scripts: what they accept, what they refuse, and what `set` does.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/dump.h"
#include "engine/script.h"
#include "fighters/personaje.h"
#include "level/kind_codes.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

TEST(Script, MalformedLinesAreRefusedWithTheirLineNumber) {
    const char* bad[] = {
        "x touch 0 down 1 2",      // frame not a number
        "-1 touch 0 up",           // negative frame
        "5 touch 7 down 1 2",      // touch index out of range
        "5 touch 0 down 1",        // missing y
        "5 touch 0 sideways",      // unknown touch verb
        "5 key Q hold",            // key takes press or release
        "5 key nokey press",       // unknown key name
        "5 reply yes hello",       // status not a number
        "5 create personaje 1",    // missing y
        "5 set global",            // missing field and value
        "5 goto",                  // missing room
        "5 dance",                 // unknown verb
        "5 touch 0 up now",        // extra words
        "5 stick 1",               // missing y
        "5 stick 1.5 0",           // beyond full travel
        "5 stick left up",         // not numbers
        "5 device mouse",          // unknown device
        "5 device",                // missing device
    };
    for (const char* line : bad) {
        std::string error;
        auto s = engine::Script::parse(std::string("# comment\n\n") + line + "\n", error);
        EXPECT_FALSE(s.has_value()) << "accepted: " << line;
        EXPECT_NE(error.find("script line 3"), std::string::npos) << error;
    }
}

TEST(Script, EventsAreOrderedByFrameAndKeepTheirText) {
    std::string error;
    auto s = engine::Script::parse("10 reply 1 My level 1\n2 key space press\n2 set global nombre Ana Mar\n", error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->events.size(), 3u);
    EXPECT_EQ(s->events[0].verb, "key");
    EXPECT_EQ(s->events[1].rest, "Ana Mar");
    EXPECT_EQ(s->events[2].rest, "My level 1");
}

TEST(Script, SetReachesGlobalsInstancesByKindAndByIdAndRefusesUnknownFields) {
    World w;
    w.start("nivel1");
    w.step(2);
    std::string error;
    EXPECT_TRUE(engine::set_field(w.game(), "global", "cant_enemigos", "3", error)) << error;
    EXPECT_EQ(w.g().cant_enemigos, 3);
    EXPECT_TRUE(engine::set_field(w.game(), "global", "ganador", "null", error)) << error;
    EXPECT_TRUE(engine::set_field(w.game(), "personaje#1", "vida", "2.5", error)) << error;
    personaje* second = static_cast<personaje*>(w.room().nth(personaje::code_of, 1));
    EXPECT_EQ(second->vida, 2.5);
    EXPECT_TRUE(engine::set_field(w.game(), std::to_string(second->id), "color", "1,2,3", error)) << error;
    EXPECT_EQ(second->color, (engine::Color{1, 2, 3}));
    EXPECT_FALSE(engine::set_field(w.game(), "personaje#9", "vida", "1", error));
    EXPECT_FALSE(engine::set_field(w.game(), "global", "no_such_thing", "1", error));
    EXPECT_FALSE(engine::set_field(w.game(), "global", "cant_enemigos", "three", error));
}

TEST(Script, CreateSkipsPiecesOutsideTheRoomAndRefusesNumbersThatAreNotFinite) {
    for (const char* line : {"5 create bloque_normal nan 0", "5 create bloque_normal 0 inf", "5 create bloque_normal 1e400 0"}) {
        std::string error;
        EXPECT_FALSE(engine::Script::parse(line, error)) << "accepted: " << line;
    }
    World w;
    w.start("nivel1");
    const int before = w.room().count(level::code(level::Kind::bloque_normal));
    w.input("create bloque_normal 1e300 0");
    w.input("create bloque_normal 2000 96");
    w.input("create bloque_normal 96 -200");
    w.input("create bloque_normal 96 96");
    w.step(2);
    EXPECT_EQ(w.room().count(level::code(level::Kind::bloque_normal)), before + 1) << "only the piece inside the room is created";
}

struct SetCase {
    const char* name;
    const char* target;
    const char* field;
    const char* value;
    bool accepted;
};
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class SetRange : public ::testing::TestWithParam<SetCase> {};

// Values at the integer limits would overflow where the game counts (the bout timer and the
// countdown down, bout wins up): `set` refuses them and says why, and leaves the field alone.
TEST_P(SetRange, ExtremeValuesAreRefusedWithTheReason) {
    const SetCase& c = GetParam();
    World w;
    w.start("nivel1");
    w.step(2);
    std::string before = engine::dump_state(w.game(), {});
    std::string error;
    EXPECT_EQ(engine::set_field(w.game(), c.target, c.field, c.value, error), c.accepted) << error;
    if (c.accepted) {
        EXPECT_EQ(error, "");
        w.step(70);  // past the countdown: every counter moves at least once
        return;
    }
    EXPECT_NE(error.find("out of range"), std::string::npos) << error;
    EXPECT_EQ(engine::dump_state(w.game(), {}), before) << "a refused value changed the game";
}

INSTANTIATE_TEST_SUITE_P(
    Values, SetRange,
    ::testing::Values(SetCase{"temp_at_int_min", "global", "temp", "-2147483648", false},
                      SetCase{"temp_at_int_max", "global", "temp", "2147483647", false},
                      SetCase{"temp_past_long", "global", "temp", "-99999999999", false},
                      SetCase{"temp_at_the_bound", "global", "temp", "-1000000000", true},
                      SetCase{"countdown_at_int_min", "contr_juego#0", "temp_jugabilidad", "-2147483648", false},
                      SetCase{"countdown_at_the_bound", "contr_juego#0", "temp_jugabilidad", "-1000000000", true},
                      SetCase{"wins_at_int_max", "global", "puntos_jugador[0]", "2147483647", false},
                      SetCase{"wins_at_the_bound", "global", "puntos_jugador[0]", "1000000000", true},
                      SetCase{"slot_at_int_max", "global", "ganador", "2147483647", false},
                      SetCase{"health_huge", "personaje#1", "vida", "1e300", false},
                      SetCase{"position_huge", "personaje#1", "x", "1e300", false},
                      SetCase{"position_off_the_physics_world", "personaje#1", "y", "-2000000", false},
                      SetCase{"position_outside_the_room", "personaje#1", "x", "1400", true},
                      SetCase{"speed_huge", "personaje#1", "hspeed", "1e300", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
