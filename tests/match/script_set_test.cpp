// `set` on the game's own counters: values at the integer limits are refused where the bout counts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/dump.h"
#include "engine/script.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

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
