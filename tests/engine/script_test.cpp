// Scripts: what they accept, what they refuse, and what `set` does.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/record.h"
#include "engine/script.h"
#include "engine/test_kinds.h"
#include "support/engine_world.h"

using namespace korbo_test;

namespace {

// Run-long state and a kind with fields of every sort `set` handles.
struct TestState : engine::GameState {
    // The starting values differ from the ones the test sets, so a `set` that did nothing could
    // not pass.
    int count = 4;
    std::optional<int> winner = 2;
    void fields(engine::FieldVisitor& v) override {
        // The name given here is the one `set_field` is asked for; a field not visited cannot be
        // reached by a script.
        v.field("count", count);
        v.field("winner", winner);
    }
};

struct walker : engine::Instance {
    static constexpr int code_of = 920;
    double health = 10;
    // Starts empty, so setting it has to create the colour as well as fill it in.
    std::optional<engine::Color> tint;
    void fields(engine::FieldVisitor& v) override {
        v.field("health", health);
        v.field("tint", tint);
    }
};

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
        "5 create walker 1",       // missing y
        "5 set global",            // missing field and value
        "5 goto",                  // missing room
        "5 dance",                 // unknown verb
        "5 touch 0 up now",        // extra words
        "5 stick 1",               // missing y
        "5 stick 1.5 0",           // beyond full travel
        "5 stick left up",         // not numbers
        "5 device mouse",          // unknown device
        "5 device",                // missing device
        "5 wheel",                 // missing notches
        "5 wheel 0",               // no turn at all
        "5 wheel up",              // not a number
        "5 wheel 1.5",             // not whole notches
        "5 wheel 101",             // beyond what one frame holds
        "5 wheel 1 2",             // extra words
    };
    for (const char* line : bad) {
        std::string error;
        auto s = engine::Script::parse(std::string("# comment\n\n") + line + "\n", error);
        EXPECT_FALSE(s.has_value()) << "accepted: " << line;
        EXPECT_NE(error.find("script line 3"), std::string::npos) << error;
    }
}

// A touch whose X or Y is missing or not a number: the message names the touch's verb, which the
// parser must still hold after it has read on past it (the sanitizer build catches a dangling one).
TEST(Script, ATouchWithoutItsPositionNamesItsVerb) {
    const std::pair<const char*, const char*> cases[] = {
        {"1 touch 0 down 5", "touch down needs X and Y"},
        {"1 touch 0 down nan inf", "touch down needs X and Y"},
        {"1 touch 0 move x 5", "touch move needs X and Y"},
        {"1 touch 3 move 5", "touch move needs X and Y"},
    };
    for (auto [line, want] : cases) {
        std::string error;
        EXPECT_FALSE(engine::Script::parse(line, error)) << "accepted: " << line;
        EXPECT_EQ(error, std::string("script line 1: ") + want + ": " + line);
    }
}

// Saved by an editor that starts the file with a byte-order mark and ends its lines with CRLF.
TEST(Script, AByteOrderMarkAndCrlfAreReadPast) {
    const std::string mark = "\xEF\xBB\xBF";
    std::string error;
    auto s = engine::Script::parse(mark + "5 key space press\r\n6 set global nombre Ana\r\n", error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->events.size(), 2u);
    EXPECT_EQ(s->events[0].frame, 5);
    EXPECT_EQ(s->events[1].rest, "Ana");
    auto recorded = engine::Script::parse(mark + "replay seed=9 room=menu\r\n3 touch 0 up\r\n", error);
    ASSERT_TRUE(recorded) << error;
    ASSERT_TRUE(recorded->header && recorded->header->seed);
    EXPECT_EQ(*recorded->header->seed, 9u);
    EXPECT_EQ(recorded->header->room, "menu");
}

TEST(Script, EventsAreOrderedByFrameAndKeepTheirText) {
    std::string error;
    // Both events of frame 2 come after the one of frame 10 and must keep their written order
    // between themselves. The trailing text is kept whole, spaces included, and not split into
    // words.
    auto s = engine::Script::parse("10 reply 1 My level 1\n2 key space press\n2 set global nombre Ana Mar\n", error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->events.size(), 3u);
    EXPECT_EQ(s->events[0].verb, "key");
    EXPECT_EQ(s->events[1].rest, "Ana Mar");
    EXPECT_EQ(s->events[2].rest, "My level 1");
}

TEST(Script, SetReachesGlobalsInstancesByKindAndByIdAndRefusesUnknownFields) {
    EngineWorld w{WorldOptions{}};
    auto state = std::make_unique<TestState>();
    // Taken before the pointer is moved away. The move hands over ownership but leaves the object
    // where it is, so the reference can still read what `set` changed.
    TestState& g = *state;
    w.game().set_state(std::move(state));
    w.game().kinds().add<walker>("walker");
    w.start_layout("vacia", {pieces({{920, 10, 10}, {920, 20, 20}})});
    w.step(2);
    std::string error;
    EXPECT_TRUE(engine::set_field(w.game(), "global", "count", "3", error)) << error;
    EXPECT_EQ(g.count, 3);
    // The word null empties an optional field instead of being read as a number.
    EXPECT_TRUE(engine::set_field(w.game(), "global", "winner", "null", error)) << error;
    EXPECT_FALSE(g.winner.has_value());
    // The number after # counts from 0 in creation order, so `walker#1` is the second walker, the
    // same one `nth` gives for index 1.
    EXPECT_TRUE(engine::set_field(w.game(), "walker#1", "health", "2.5", error)) << error;
    walker* second = static_cast<walker*>(w.room().nth(walker::code_of, 1));
    EXPECT_EQ(second->health, 2.5);
    EXPECT_TRUE(engine::set_field(w.game(), std::to_string(second->id), "tint", "1,2,3", error)) << error;
    EXPECT_EQ(second->tint, (engine::Color{1, 2, 3}));
    // There are only two walkers, so index 9 names none. This and the next two lines cover a
    // missing instance, a missing field and a value of the wrong type.
    EXPECT_FALSE(engine::set_field(w.game(), "walker#9", "health", "1", error));
    EXPECT_FALSE(engine::set_field(w.game(), "global", "no_such_thing", "1", error));
    EXPECT_FALSE(engine::set_field(w.game(), "global", "count", "three", error));
}

TEST(Script, CreateSkipsPiecesOutsideTheRoomAndRefusesNumbersThatAreNotFinite) {
    // 1e400 is written as an ordinary number but is too large for a double, so it must be refused
    // along with nan and inf.
    for (const char* line : {"5 create block nan 0", "5 create block 0 inf", "5 create block 1e400 0"}) {
        std::string error;
        EXPECT_FALSE(engine::Script::parse(line, error)) << "accepted: " << line;
    }
    EngineWorld w{WorldOptions{}, test_kinds::prepare};
    w.start_layout("vacia", {pieces({})});
    // 1e300 is finite and passes as a number, so it is the position check at creation that must
    // skip it, as it does x 2000 and y -200. These lines carry no frame number, unlike those of a
    // script.
    w.input("create block 1e300 0");
    w.input("create block 2000 96");
    w.input("create block 96 -200");
    w.input("create block 96 96");
    w.step(2);
    EXPECT_EQ(w.room().count<test_kinds::block>(), 1) << "only the piece inside the room is created";
}

// The editor's desktop habits as a test gives them: a key with Ctrl (and Shift), and the wheel, which
// lasts the frame it turns in; a recording writes them back the same way.
TEST(Script, CtrlShiftAndTheWheelReachTheInputAndARecording) {
    std::string error;
    auto s = engine::Script::parse("0 key ctrl press\n0 key shift press\n0 key Z press\n1 wheel -2\n1 wheel 5\n"
                                   "2 key plus press\n2 key minus press\n3 key ctrl release\n", error);
    ASSERT_TRUE(s) << error;
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    std::string written;
    {
        engine::RecordingInput rec(std::make_unique<engine::ScriptInput>(*s), out, "replay seed=1");
        engine::InputState in;
        for (long f = 0; f < 4; ++f) {
            in.begin_frame();
            rec.poll(f, in);
            if (f == 0) {
                EXPECT_TRUE(in.key_held(engine::key::ctrl) && in.key_held(engine::key::shift) && in.key_pressed('Z'));
                EXPECT_EQ(in.wheel, 0);
            }
            if (f == 1) {
                EXPECT_EQ(in.wheel, 3) << "the frame's notches add up";
            }
            if (f == 2) {
                EXPECT_EQ(in.wheel, 0) << "a turn lasts its frame";
                EXPECT_TRUE(in.key_pressed(engine::key::plus) && in.key_pressed(engine::key::minus));
            }
            if (f == 3) {
                EXPECT_FALSE(in.key_held(engine::key::ctrl));
            }
        }
        std::fflush(out);
        std::rewind(out);
        char buf[512];
        while (std::fgets(buf, sizeof buf, out)) written += buf;
    }
    for (const char* line : {"0 key ctrl press", "0 key shift press", "1 wheel 3", "2 key plus press", "2 key minus press",
                             "3 key ctrl release"})
        EXPECT_NE(written.find(line), std::string::npos) << line << " in\n" << written;
}

}  // namespace
