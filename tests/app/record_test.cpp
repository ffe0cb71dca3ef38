// Recorded input: what a source gives the game, written as a script, replays to the same input state.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/record.h"
#include "engine/script.h"
#include "support/world.h"

namespace {

using engine::InputState;
using Frame = std::function<void(InputState&)>;

// An input source that does to the state what a case tells it, one step per frame.
class Acted final : public engine::Input {
public:
    // The index in `frames` is the frame number, and an empty entry stands for a frame without
    // input.
    explicit Acted(std::vector<Frame> frames) : frames_(std::move(frames)) {}
    void poll(long frame, InputState& s) override {
        // Past the last entry nothing happens. The empty entries must be skipped, since calling an
        // empty std::function throws.
        if (frame < static_cast<long>(frames_.size()) && frames_[static_cast<size_t>(frame)])
            frames_[static_cast<size_t>(frame)](s);
    }

private:
    std::vector<Frame> frames_;
};

// Everything of a state the game can read, as one comparable text.
std::string show(const InputState& s) {
    // The three flags are printed as digits side by side: a touch that is down and newly pressed
    // at 300, 610 reads `touch0:110@300,610`. Coordinates appear with six significant digits, so a
    // smaller difference would not show in the comparison.
    std::ostringstream o;
    for (int i = 0; i < engine::touch_count; ++i) {
        const engine::Touch& t = s.touch[static_cast<size_t>(i)];
        o << "touch" << i << ":" << t.down << t.pressed << t.released << "@" << t.x << "," << t.y << " ";
    }
    for (const auto* set : {&s.held, &s.pressed, &s.released}) {
        o << "[";
        for (int k : *set) o << k << " ";
        o << "]";
    }
    o << " text'" << s.text << "' quit" << s.quit;
    return o.str();
}

// Plays frames through a recorder, then the recording through a script; the states after every
// poll must be the same. Returns the recording.
std::string round_trip(const std::vector<Frame>& frames) {
    // Two passes are compared as text: `lived` keeps the state after each poll of the recorder,
    // and the replay must give the same line for the same frame.
    korbo_test::TempDir dir;
    std::vector<std::string> lived;
    {
        // The block ends the recorder's life before the file is read back. The test itself neither
        // closes nor flushes `out`, which it hands to the recorder.
        std::FILE* out = std::fopen(dir.file("rec.txt").c_str(), "w");
        EXPECT_NE(out, nullptr);
        engine::RecordingInput rec(std::make_unique<Acted>(frames), out, "replay seed=3 room=nivel1");
        // One state lives through the whole pass, so held keys and touches carry over between
        // frames. Both passes call `begin_frame` before each poll and so start every frame alike.
        InputState s;
        for (long f = 0; f < static_cast<long>(frames.size()); ++f) {
            s.begin_frame();
            rec.poll(f, s);
            lived.push_back(show(s));
        }
    }
    std::string text = dir.read("rec.txt");
    std::string error;
    auto script = engine::Script::parse(text, error);
    EXPECT_TRUE(script) << error << "\n" << text;
    // The checks above do not stop the function, and an ASSERT cannot be used in one that returns
    // a value. Without this return the empty script would be dereferenced below.
    if (!script) return text;
    EXPECT_TRUE(script->header && script->header->seed == 3u && script->header->room == "nivel1") << text;
    engine::ScriptInput replay(std::move(*script));
    // A fresh state, so that whatever the replay shows came from the recording and not from the
    // first pass.
    InputState s;
    for (long f = 0; f < static_cast<long>(frames.size()); ++f) {
        s.begin_frame();
        replay.poll(f, s);
        EXPECT_EQ(show(s), lived[static_cast<size_t>(f)]) << "frame " << f << " of\n" << text;
    }
    return text;
}

struct Case {
    const char* name;
    std::vector<Frame> frames;
};

TEST(RecordedInput, ReplaysToTheSameInputStateEveryFrame) {
    using engine::key::back;
    using engine::key::escape;
    // Several cases do more than one thing within a frame, where comparing only its start and end
    // would lose steps. In `lift_and_touch_again_in_one_frame`, touch 1 is down at 6, 6, lifted
    // and put down at 50, 60: it is down before and after, yet was released and pressed between.
    const Case cases[] = {
        {"hold_move_lift",
         {[](InputState& s) { s.touch_down(0, 300, 610); }, [](InputState& s) { s.touch_move(0, 20.25, 611); },
          nullptr, [](InputState& s) { s.touch_up(0); }}},
        {"tap_within_one_frame", {[](InputState& s) { s.touch_down(2, 1100, 650); s.touch_up(2); }, nullptr}},
        {"lift_and_touch_again_in_one_frame",
         {[](InputState& s) { s.touch_down(1, 5, 5); },
          [](InputState& s) { s.touch_move(1, 6, 6); s.touch_up(1); s.touch_down(1, 50, 60); }}},
        {"lifted_where_it_moved_last",
         {[](InputState& s) { s.touch_down(4, 1, 2); }, [](InputState& s) { s.touch_move(4, 9, 8); s.touch_up(4); }}},
        {"key_pressed_and_released_in_one_frame", {[](InputState& s) { s.key_down('A'); s.key_up('A'); }, nullptr}},
        {"escape_while_backspace_is_held",
         {[](InputState& s) { s.key_down(back); }, [](InputState& s) { s.key_down(escape); },
          [](InputState& s) { s.key_up(escape); }, [](InputState& s) { s.key_up(back); }}},
        {"typed_text_with_quotes_and_accents",
         {[](InputState& s) { s.text += "h\xc3\xa9llo \"q\" \\ \t\n"; }, [](InputState& s) { s.text += " "; }}},
        {"window_closed", {nullptr, [](InputState& s) { s.quit = true; }, nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The returned recording is not needed here, as the comparison is made inside
        // `round_trip`.
        round_trip(c.frames);
    }
}

TEST(RecordedInput, EscapeIsWrittenOnceThoughItMovesTheBackKeyToo) {
    // `round_trip` has already checked that the replay gives the same states, back key included.
    // What is left to check is the wording: a line for the back key would mean that its change was
    // recorded a second time.
    std::string text = round_trip({[](InputState& s) { s.key_down(engine::key::escape); },
                                   [](InputState& s) { s.key_up(engine::key::escape); }});
    EXPECT_NE(text.find("0 key escape press"), std::string::npos) << text;
    EXPECT_EQ(text.find("key back"), std::string::npos) << text;
}

TEST(RecordedInput, StartsWithItsHeaderAndEndsWhereTheSessionStopped) {
    std::string text = round_trip({[](InputState& s) { s.touch_down(0, 1, 2); }, nullptr, nullptr});
    // Frames without input write nothing. Three frames, 0 to 2, were polled, so the end line
    // carries 3, the count and not the last frame's number.
    EXPECT_EQ(text, "replay seed=3 room=nivel1\n0 touch 0 down 1 2\n3 end\n");
    std::string error;
    auto script = engine::Script::parse(text, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->end, 3);
}

TEST(ScriptHeader, ReadsWhatARecordingWrites) {
    engine::Script::Header h;
    // The largest 64-bit unsigned value, which a signed or floating-point reading would not bring
    // back exactly.
    h.seed = 18446744073709551615u;
    h.lang = "es";
    h.level = "[0,48,672,48,360,576]";
    std::string error;
    // The header is written without a newline, so one is added before the first event.
    auto s = engine::Script::parse(engine::write_header(h) + "\n5 touch 0 down 1 2\n", error);
    ASSERT_TRUE(s) << error;
    ASSERT_TRUE(s->header);
    EXPECT_EQ(s->header->seed, h.seed);
    EXPECT_EQ(s->header->lang, "es");
    EXPECT_EQ(s->header->level, h.level);
    EXPECT_EQ(s->header->room, "");
    EXPECT_FALSE(s->header->dev);
    // The header is kept apart and does not count as an event.
    EXPECT_EQ(s->events.size(), 1u);
    h.dev = true;
    auto d = engine::Script::parse(engine::write_header(h) + "\n", error);
    ASSERT_TRUE(d && d->header) << error;
    EXPECT_TRUE(d->header->dev) << "a session with the developer's keys replays with them";
}

TEST(ScriptHeader, RefusesMisplacedOrMalformedHeaders) {
    // Each text is paired with a fragment of the message it must give. In the second `quoted` case
    // the last quote is escaped, so the text is never closed.
    const std::pair<const char*, const char*> cases[] = {
        {"5 touch 0 up\nreplay seed=1\n", "first line"},
        {"replay seed=x\n", "seed"},
        {"replay seed=1 speed=2\n", "no key 'speed'"},
        {"replay seed=1 seed=2\n", "twice"},
        {"replay room=nivel1 level=[]\n", "both a room and a level"},
        {"replay room\n", "KEY=VALUE"},
        {"replay seed=1 dev=yes\n", "0 or 1"},
        {"3 text hello\n", "quoted"},
        {"3 text \"cut\\\"\n", "quoted"},
        {"3 quit now\n", "too many"},
        {"3 end\n4 end\n", "ends once"},
    };
    for (auto [text, why] : cases) {
        std::string error;
        EXPECT_FALSE(engine::Script::parse(text, error)) << text;
        EXPECT_NE(error.find(why), std::string::npos) << text << " gave: " << error;
    }
    std::string error;
    // Comments may stand before the header, so the first-line rule does not count them.
    EXPECT_TRUE(engine::Script::parse("# a comment first\nreplay seed=1\n", error)) << error;
}

}  // namespace
