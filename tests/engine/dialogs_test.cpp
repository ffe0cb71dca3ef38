// Dialogs: answered by taps, keys or a script; modal while open; replies matched by handle.
#include <gtest/gtest.h>

#include "engine/dialog_overlay.h"
#include "support/engine_world.h"

using namespace korbo_test;

namespace {

// Keeps every reply it is handed.
struct listener : engine::Instance {
    static constexpr int code_of = 903;
    // In order of arrival, which the tests use to tell which of two dialogs was answered first.
    std::vector<engine::AsyncReply> got;
    void on_async(const engine::AsyncReply& r) override { got.push_back(r); }
};

struct DialogsTest : ::testing::Test {
    EngineWorld w{WorldOptions{}};
    // Borrowed from the room, which owns the instance; valid while that room lives.
    listener* l = nullptr;
    void SetUp() override {
        // The kind is registered before the room creates an instance of it. The room itself is
        // empty, so nothing but the dialogs reacts to the input.
        w.game().kinds().add<listener>("listener");
        w.start_layout("vacia", {pieces({})});
        l = w.room().create<listener>(0, 0);
    }
    // The middle of the button, written as the two coordinates a scripted touch line expects.
    std::string tap(const engine::DialogOverlay::Button& b) {
        return std::to_string((b.x1 + b.x2) / 2) + " " + std::to_string((b.y1 + b.y2) / 2);
    }
};

TEST_F(DialogsTest, ATapOnYesAnswersTheQuestionAndTheGameSeesNoneOfIt) {
    int h = w.game().dialogs.show_question("Again?");
    // A reference to the open dialog. It is used only before the steps, since the answer removes
    // the dialog.
    const auto& open = w.game().dialogs.open_dialogs().front();
    w.input("touch 0 down " + tap(engine::DialogOverlay::first_button(open)));
    w.step(1);
    EXPECT_FALSE(w.game().input.touch[0].down) << "the game must not see taps on a dialog";
    // The answer comes with the whole tap. The lift must be hidden from the game just as the press
    // is, or something under the dialog could react to it.
    w.input("touch 0 up");
    w.step(1);
    EXPECT_FALSE(w.game().input.touch[0].released);
    ASSERT_EQ(l->got.size(), 1u);
    EXPECT_EQ(l->got[0].handle, h);
    EXPECT_EQ(l->got[0].status, 1);
    EXPECT_FALSE(w.game().dialogs.any_open());
}

TEST_F(DialogsTest, TypedTextBackspaceAndEnterConfirmTheTextInput) {
    int h = w.game().dialogs.get_string("Name:", "Level 3");
    w.step(1);
    w.game().dialogs.open_dialogs();
    for (int i = 0; i < 2; ++i) {
        // Each press is released in a frame of its own so that the next one counts as a new press.
        // Two of them take "3" and then the blank off "Level 3", leaving "Level".
        w.input("key back press");
        w.step(1);
        w.input("key back release");
        w.step(1);
    }
    w.input("key enter press");
    w.step(1);
    ASSERT_EQ(l->got.size(), 1u);
    EXPECT_EQ(l->got[0].handle, h);
    EXPECT_EQ(l->got[0].status, 1);
    EXPECT_EQ(l->got[0].text, "Level");
}

TEST_F(DialogsTest, TheGamepadsEastButtonIsTheBackKeyAndStartConfirms) {
    int h = w.game().dialogs.get_string("Name:", "Level 3");
    w.input("key gamepad_east press");
    // Both events fall before the first step, yet one character must go: "Level 3" becomes "Level
    // " with its trailing blank kept.
    w.input("key gamepad_east release");  // a press shorter than a frame counts too
    w.step(2);
    w.input("key gamepad_start press");
    w.step(1);
    ASSERT_EQ(l->got.size(), 1u);
    EXPECT_EQ(l->got[0].handle, h);
    EXPECT_EQ(l->got[0].status, 1);
    EXPECT_EQ(l->got[0].text, "Level ");
}

TEST_F(DialogsTest, EscapeCancelsAndAScriptReplyAnswersTheOldestFirst) {
    int first = w.game().dialogs.get_string("Name:", "x");
    int second = w.game().dialogs.show_message("Saved!");
    // Escape reaches only the older dialog and gives status 0. That leaves the message as the
    // oldest, so the scripted reply answers it next.
    w.input("key escape press");
    w.step(1);
    w.input("reply 1 ignored");
    w.step(1);
    ASSERT_EQ(l->got.size(), 2u);
    EXPECT_EQ(l->got[0].handle, first);
    EXPECT_EQ(l->got[0].status, 0);
    EXPECT_EQ(l->got[1].handle, second);
}

struct GamepadAnswer {
    const char* name;
    std::vector<std::string> events;  ///< one frame each
    int status;
};

class DialogsByGamepad : public DialogsTest, public ::testing::WithParamInterface<GamepadAnswer> {};

// The stick or the d-pad moves the highlight, the south button presses it, the east button says no.
TEST_P(DialogsByGamepad, AnswerTheQuestion) {
    int h = w.game().dialogs.show_question("Rate it?");
    // One event in each frame, so a move of the highlight has taken effect before the press that
    // follows it.
    for (const std::string& e : GetParam().events) {
        w.input(e);
        w.step(1);
    }
    ASSERT_EQ(l->got.size(), 1u) << GetParam().name;
    EXPECT_EQ(l->got[0].handle, h);
    EXPECT_EQ(l->got[0].status, GetParam().status);
}

/// A case reads as its name in test listings and failures.
void PrintTo(const GamepadAnswer& c, std::ostream* os) { *os << std::string(c.name); }

// The highlight starts on yes, so south alone gives 1. A move right puts it on no, and a move left
// brings it back; the stick returns to the centre in between so that the second push is a new
// move. East and start answer without regard to a move.
INSTANTIATE_TEST_SUITE_P(
    Presses, DialogsByGamepad,
    ::testing::Values(GamepadAnswer{"south_is_yes", {"key gamepad_south press"}, 1},
                      GamepadAnswer{"right_then_south_is_no", {"stick 1 0", "stick 0 0", "key gamepad_south press"}, 0},
                      GamepadAnswer{"right_left_south_is_yes",
                                    {"stick 1 0", "stick 0 0", "stick -1 0", "key gamepad_south press"}, 1},
                      GamepadAnswer{"east_is_no", {"key gamepad_east press"}, 0},
                      GamepadAnswer{"arrow_right_enter_is_no", {"key right press", "key enter press"}, 0},
                      GamepadAnswer{"start_is_yes", {"key gamepad_start press"}, 1},
                      GamepadAnswer{"arrow_right_south_is_no", {"key right press", "key gamepad_south press"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogsTest, TheTextInputTakesAnyUtf8TextCyrillicIncluded) {
    int h = w.game().dialogs.get_string("Name:", "");
    w.input("text \"Дмитрий ☆ ñ\"");
    w.step(1);
    // The multi-byte text typed before it must stay whole, so the é typed next lands directly
    // after the blank that follows the star.
    w.input("key back press");  // the last character, the two-byte ñ
    w.step(1);
    w.input("text \"é\"");
    w.step(1);
    w.input("key enter press");
    w.step(1);
    ASSERT_EQ(l->got.size(), 1u);
    EXPECT_EQ(l->got[0].handle, h);
    EXPECT_EQ(l->got[0].text, "Дмитрий ☆ é") << "Backspace takes one whole character, of however many bytes";
}

TEST(WrapText, BreaksAtBlanksAndKeepsLineBreaks) {
    // "one two" has 7 characters, and adding " three" would make 13, over the limit of 9. "three
    // four" has 10, so it breaks as well.
    EXPECT_EQ(engine::wrap_text("one two three four", 9), "one two\nthree\nfour");
    // The carriage return and the blanks that open the next line are dropped; the line break
    // itself stays although the text is shorter than 40.
    EXPECT_EQ(engine::wrap_text("Saved!\r\n    Play it", 40), "Saved!\nPlay it");
    // A word of 21 characters is longer than the limit of 5 and has no blank to break at, so it
    // stays whole on its own line.
    EXPECT_EQ(engine::wrap_text("averyveryverylongword x", 5), "averyveryverylongword\nx");
}

}  // namespace
