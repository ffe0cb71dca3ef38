// Scripts: what they accept, what they refuse, and what `set` does.
#include <gtest/gtest.h>

#include "engine/script.h"
#include "fighters/personaje.h"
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
    personaje* second = static_cast<personaje*>(w.room().nth(codigo::personaje, 1));
    EXPECT_EQ(second->vida, 2.5);
    EXPECT_TRUE(engine::set_field(w.game(), std::to_string(second->id), "color", "1,2,3", error)) << error;
    EXPECT_EQ(second->color, (engine::Color{1, 2, 3}));
    EXPECT_FALSE(engine::set_field(w.game(), "personaje#9", "vida", "1", error));
    EXPECT_FALSE(engine::set_field(w.game(), "global", "no_such_thing", "1", error));
    EXPECT_FALSE(engine::set_field(w.game(), "global", "cant_enemigos", "three", error));
}

}  // namespace
