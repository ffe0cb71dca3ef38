// The movement pad and the attack button, driven by scripted touches.
#include <gtest/gtest.h>

#include <cmath>

#include "fighters/controles.h"
#include "game/korbo.h"
#include "fighters/personaje.h"
#include "level/kind_codes.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

// Checks how scripted touches, keys, a gamepad stick and its buttons become the player's
// direction, jump and attack. A test queues input lines with w.input, runs frames with w.step,
// then reads direccion from the game state or pegar, salto and tipo_lucha from the fighter p.
// Lines queued before the same step land in one frame, so the order of input and step decides
// which frame sees a press or a lift. Later tests use the same room for the fading of the
// on-screen controls, muting, and the digit keys of dev mode.
struct Controls : ::testing::Test {
    World w;
    personaje* p = nullptr;
    void SetUp() override {
        // These two positions are what the tests aim at: pad offsets are measured from (140, 610),
        // and touches on the attack button land near (1140, 610).
        w.start_layout("controles", {floor_row(672), pieces({{5, 140, 610}, {6, 1140, 610}})});
        p = w.room().create<personaje>(400, 600);
        p->jugador = 1;
        p->num = 0;
        w.g().jugador[0] = engine::Room::ref(p);
        // An opponent behind the player, so nobody stands alone and no attack reaches it.
        w.room().create<personaje>(100, 600)->num = 1;
        w.step(30);
    }
};

struct PadCase {
    double dx, dy;            // touch offset from the pad's centre, screen pixels
    // Optional because 0 is a real direction, to the right; an empty value means that nothing is
    // steering.
    std::optional<int> dir;   // expected direccion
    // The sign doubles as a multiplier in the distance check, so it must stay 1 for right and -1
    // for left.
    int push;                 // expected facing after walking, 0 = no walk
    bool jumps;
};

class PadDirections : public Controls, public ::testing::WithParamInterface<PadCase> {};

TEST_P(PadDirections, TouchSetsDirectionWalkAndJump) {
    const PadCase& c = GetParam();
    double x0 = p->x;
    // Starts the fighter facing away from the expected side, so the later facing check passes only
    // if walking turned it. A push of 1 starts it at -1, a push of -1 at 1, and a push of 0 falls
    // back to 1.
    p->set_facing(-c.push == 0 ? 1 : -c.push);
    // For the offset (100, -100) this touches (240, 510): up on the screen is a smaller y, while
    // direccion counts anticlockwise, hence 45.
    w.input("touch 0 down " + std::to_string(140 + c.dx) + " " + std::to_string(610 + c.dy));
    w.step(1);
    EXPECT_EQ(w.g().direccion, c.dir);
    // Read after the first frame, before the five walking frames, because the jump must begin in
    // the frame of the touch.
    EXPECT_EQ(p->salto, c.jumps ? 1 : 0);
    w.step(5);
    if (c.push != 0) {
        EXPECT_EQ(p->facing(), c.push);
        // Multiplying by push makes one check serve both ways: a walk from 400 to 390 gives -10 *
        // -1 = 10, which passes, while the same move with push 1 gives -10 and fails.
        EXPECT_GT((p->x - x0) * c.push, 5) << "should walk that way";
    } else {
        EXPECT_LT(std::fabs(p->x - x0), 3) << "should not walk";
    }
}

/// A case reads as its name in test listings and failures.
void PrintTo(const PadCase& c, std::ostream* os) { *os << "to_" + (c.dir ? std::to_string(*c.dir) : std::string("none")); }

INSTANTIATE_TEST_SUITE_P(Directions, PadDirections,
                         ::testing::Values(PadCase{100, 0, 0, 1, false},        // right
                                           PadCase{100, -100, 45, 1, true},     // up-right walks and jumps
                                           PadCase{0, -100, 90, 0, true},       // straight up only jumps
                                           PadCase{-100, 0, 180, -1, false},    // left
                                           PadCase{0, 100, 270, 0, false},      // down does nothing
                                           PadCase{100, 100, 315, 1, false}),  // down-right walks
                         [](const auto& info) {
                             // The suffix comes from the direction alone, so two cases with the
                             // same direction would clash, as gtest needs unique names within a
                             // suite.
                             return "to_" + (info.param.dir ? std::to_string(*info.param.dir) : std::string("none"));
                         });

TEST_F(Controls, ATouchWithinFivePixelsOfTheCentreKeepsTheLastDirection) {
    w.input("touch 0 down 240 610");
    w.step(1);
    ASSERT_EQ(w.g().direccion, 0);
    // This is 3 pixels from the centre at x = 140, inside the radius of five; direccion must hold
    // its 0 and not become empty.
    w.input("touch 0 move 143 610");
    w.step(1);
    EXPECT_EQ(w.g().direccion, 0);
}

TEST_F(Controls, SlidingIntoTheRightHalfKeepsTheLastDirectionUntilLifted) {
    w.input("touch 0 down 140 510");
    w.step(1);
    ASSERT_EQ(w.g().direccion, 90);
    // Seen from the pad's centre this point lies 760 to the right and 310 up, about 22 degrees, so
    // a direction worked out afresh could not be mistaken for the kept 90.
    w.input("touch 0 move 900 300");
    w.step(1);
    EXPECT_EQ(w.g().direccion, 90);
    w.input("touch 0 up");
    w.step(1);
    EXPECT_FALSE(w.g().direccion);
}

TEST_F(Controls, LiftingAnyFingerClearsTheDirectionForThatFrame) {
    // Which finger gets which number matters: with the pad on finger 1, lifting finger 0 leaves a
    // later finger to set the direction again within the frame.
    w.input("touch 0 down 1100 650");  // on the attack button
    w.input("touch 1 down 240 610");   // on the pad
    w.step(1);
    ASSERT_EQ(w.g().direccion, 0);
    w.input("touch 0 up");
    w.step(1);
    EXPECT_EQ(w.g().direccion, 0) << "the pad finger has a higher number and sets it again at once";
}

// How long one press keeps `pegar` at 1, holding the finger down, by style.
struct PressCase {
    int style;
    // The lift is queued just before frame number hold, counted from 0. A hold of 2 covers frames
    // 0 and 1, 0 puts down and up into one frame, and 24 is past the last frame, so the finger
    // stays down throughout.
    int hold;        // frames the finger stays down
    int attack_len;  // frames with pegar = 1 counted over the first 24 frames
};

class AttackLengths : public Controls, public ::testing::WithParamInterface<PressCase> {};

TEST_P(AttackLengths, OnePressLastsAsLongAsTheStyleSays) {
    const PressCase& c = GetParam();
    p->tipo_lucha = c.style;
    w.input("touch 2 down 1100 650");
    int attacking = 0;
    // Stops at 24 because held fists strike again at frame 25; a longer loop would add part of a
    // second attack to the count.
    for (int f = 0; f < 24; ++f) {
        if (f == c.hold) w.input("touch 2 up");
        w.step(1);
        // pegar is 0 or 1 in these cases, so the sum is the number of attacking frames.
        attacking += p->pegar;
    }
    EXPECT_EQ(attacking, c.attack_len) << "style " << c.style;
}

/// A case reads as its name in test listings and failures.
void PrintTo(const PressCase& c, std::ostream* os) { *os << "style" + std::to_string(c.style) + "_held" + std::to_string(c.hold); }

// The pairs separate styles that run their full length from those cut short by lifting. Style 2
// gives 10 for holds of 0, 2 and 24, while style 10 gives 20 when held but 4 when lifted after 4
// frames.
INSTANTIATE_TEST_SUITE_P(
    ByStyle, AttackLengths,
    ::testing::Values(PressCase{0, 24, 5}, PressCase{0, 2, 2},     // fists: 5 frames, or until lifted
                      PressCase{0, 0, 1},                          // a tap within one frame still punches
                      PressCase{12, 24, 3},                        // dagger: 3
                      PressCase{2, 2, 10}, PressCase{2, 24, 10},   // pistol: 10 whether tapped or held
                      PressCase{2, 0, 10},                         // even tapped within one frame
                      PressCase{3, 24, 20},                        // machine gun: 20
                      PressCase{4, 24, 24}, PressCase{4, 7, 7},    // flamethrower: while held
                      PressCase{4, 0, 1},
                      PressCase{10, 24, 20}, PressCase{10, 4, 4},  // laser gun: 20 or until lifted
                      PressCase{19, 24, 24}, PressCase{15, 24, 20}),
    [](const auto& info) {
        // Style and hold together form the name, so a new case needs a pair not yet in the list.
        return "style" + std::to_string(info.param.style) + "_held" + std::to_string(info.param.hold);
    });

TEST_F(Controls, HoldingTheButtonWithFistsPunchesFiveFramesEveryTwentyFive) {
    w.input("touch 2 down 1100 650");
    std::string pattern;
    // 55 frames are 5 + 20 + 5 + 20 + 5, enough to show attacks starting at frames 0, 25 and 50
    // and so to prove that the period repeats.
    for (int f = 0; f < 55; ++f) {
        w.step(1);
        pattern += p->pegar ? '1' : '0';
    }
    EXPECT_EQ(pattern, std::string(5, '1') + std::string(20, '0') + std::string(5, '1') + std::string(20, '0') +
                           std::string(5, '1'));
}

TEST_F(Controls, ATouchInTheUpperRightQuarterDoesNothing) {
    w.input("touch 2 down 1100 200");
    w.step(3);
    EXPECT_EQ(p->pegar, 0);
}

TEST_F(Controls, APistolTapWhoseStyleWearsOffGoesOnAsFistsUntilTheNextPress) {
    p->tipo_lucha = 2;
    // Seven falls between the two timers: when the 5-frame one runs out the style is still 2, and
    // when the 10-frame one does it is already 0, so neither ends the attack.
    p->set_timer(2, 7);  // the pistol wears off after the button's 5-frame timer, within its 10
    w.input("touch 2 down 1100 650");
    w.step(1);
    w.input("touch 2 up");
    // With the first step this makes 16 frames, past both of the button's timers.
    w.step(15);
    EXPECT_EQ(p->tipo_lucha, 0);
    EXPECT_EQ(p->pegar, 1) << "timer 2 found style 0 and did not end the attack";
    w.input("touch 2 down 1100 650");
    w.step(5);
    EXPECT_EQ(p->pegar, 1);
    w.step(1);
    EXPECT_EQ(p->pegar, 0) << "the next press ends it after 5 frames";
}

TEST_F(Controls, ArrowKeysAndSpaceStandInForFingers) {
    w.input("key right press");
    w.step(1);
    EXPECT_EQ(w.g().direccion, 0);
    // The right key was not released, so both are down in the next frame and 0 becomes 45.
    w.input("key up press");
    w.step(1);
    EXPECT_EQ(w.g().direccion, 45);
    w.input("key right release");
    w.input("key up release");
    w.step(1);
    EXPECT_FALSE(w.g().direccion);
    w.input("key space press");
    w.step(1);
    EXPECT_EQ(p->pegar, 1);
}

TEST_F(Controls, QuickTapsAttackAsFastAsThePlayerTaps) {
    // Every tap goes down and up within one frame, one frame apart.
    int starts = 0, was = 0;
    // Ten taps fall on the even frames. The odd frames carry no input, which lets pegar drop to 0
    // in between.
    for (int f = 0; f < 20; ++f) {
        if (f % 2 == 0) {
            w.input("touch 2 down 1100 650");
            w.input("touch 2 up");
        }
        w.step(1);
        // Counts changes from 0 to 1 rather than attacking frames, so an attack that ran on
        // through the next tap would lower the total.
        starts += p->pegar == 1 && was == 0;
        was = p->pegar;
    }
    EXPECT_EQ(starts, 10) << "a tap shorter than a frame was lost";
}

struct StickCase {
    // Also used as the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    double x, y;  // the stick, y down
    std::optional<int> dir;
};
// gtest finds this by argument-dependent lookup, so it must stay in the same namespace as
// StickCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const StickCase& c, std::ostream* os) { *os << c.name; }

class StickDirections : public Controls, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickDirections, SteerThePadAsAFingerInTheirDirectionWould) {
    const StickCase& c = GetParam();
    w.input("stick " + std::to_string(c.x) + " " + std::to_string(c.y));
    w.step(1);
    EXPECT_EQ(w.g().direccion, c.dir);
    // A reference into the live input, not a copy. Its x and y are read again after the stick is
    // centred, so the test relies on the slot keeping its last position once the finger is lifted.
    const engine::Touch& finger = w.game().input.touch[4];
    ASSERT_TRUE(finger.down);
    // The same point touched by a real finger gives the same direction.
    w.input("stick 0 0");
    w.step(1);
    EXPECT_FALSE(w.g().direccion) << "the centred stick lifts the pad's stand-in finger";
    w.input("touch 0 down " + std::to_string(finger.x) + " " + std::to_string(finger.y));
    w.step(1);
    EXPECT_EQ(w.g().direccion, c.dir) << "a finger at " << finger.x << "," << finger.y;
}

// Only the angle counts, not how far the stick is pushed: (0.6, -0.8) and (0.3, -0.4) both give
// atan(0.8 / 0.6), about 53 degrees, and a push of 0.001 still steers.
INSTANTIATE_TEST_SUITE_P(Sticks, StickDirections,
                         ::testing::Values(StickCase{"right", 1, 0, 0}, StickCase{"up_right", 0.6, -0.8, 53},
                                           StickCase{"half_way_up_right", 0.3, -0.4, 53},
                                           StickCase{"left", -1, 0, 180}, StickCase{"down", 0, 1, 270},
                                           StickCase{"barely_down_left", -0.001, 0.001, 225}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Controls, ArrowKeysWinOverTheStick) {
    w.input("stick -1 0");
    w.input("key up press");
    w.step(1);
    // Up and left together would be 135; 90 shows that the keys replace the stick instead of
    // adding to it.
    EXPECT_EQ(w.g().direccion, 90);
    w.input("key up release");
    w.step(1);
    EXPECT_EQ(w.g().direccion, 180) << "the stick steers again once the keys let go";
}

class GamepadAttack : public Controls, public ::testing::WithParamInterface<const char*> {};

TEST_P(GamepadAttack, ButtonsHoldTheAttackButton) {
    w.input(std::string("key ") + GetParam() + " press");
    w.step(1);
    EXPECT_EQ(p->pegar, 1);
    // Frame 26 of the hold is the first of the second punch, since fists strike in frames 1 to 5
    // and again from 26. A frame fewer would land in the pause.
    w.step(25);
    EXPECT_EQ(p->pegar, 1) << "held, it attacks again every 25 frames like a held finger";
    w.input(std::string("key ") + GetParam() + " release");
    w.step(1);
    EXPECT_EQ(p->pegar, 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, GamepadAttack, ::testing::Values("gamepad_south", "gamepad_west", "space", "x"),
                         [](const auto& i) { return std::string(i.param); });

// The pad and the button as the screen shows them.
struct Looks {
    double pad_alpha, button_alpha;
    bool lit;
};

struct ControlLooks : Controls {
    // Returns a snapshot, so it must be called again after each step. The room must hold one pad
    // and one button, because the results of nth are used without a check.
    Looks looks() {
        auto* pad = static_cast<palanca_mov*>(w.room().nth(level::code(level::Kind::palanca_mov), 0));
        auto* boton = static_cast<palanca_golpes*>(w.room().nth(level::code(level::Kind::palanca_golpes), 0));
        return {pad->image_alpha, boton->image_alpha, boton->pulsado};
    }
};

TEST_F(ControlLooks, KeysFadeTheControlsOutOfTheWayAndATouchBringsThemBack) {
    EXPECT_DOUBLE_EQ(looks().pad_alpha, 0.5);
    w.input("key right press");
    w.step(1);
    EXPECT_GT(looks().pad_alpha, 0) << "fades, does not vanish at once";
    EXPECT_LT(looks().pad_alpha, 0.5);
    // Thirteen frames after the key press the fade must have ended at exactly 0, as the comparison
    // has no tolerance.
    w.step(12);
    EXPECT_EQ(looks().pad_alpha, 0);
    EXPECT_EQ(looks().button_alpha, 0);
    w.input("key right release");
    w.step(5);
    EXPECT_EQ(looks().pad_alpha, 0) << "letting go of a key is still playing with the keys";
    // A point away from both pad and button: touching anywhere is enough to bring the controls
    // back.
    w.input("touch 0 down 600 300");
    w.step(1);
    EXPECT_DOUBLE_EQ(looks().pad_alpha, 0.5) << "the first touch brings them back at once";
    EXPECT_DOUBLE_EQ(looks().button_alpha, 0.5);
}

TEST_F(ControlLooks, ADialogOverTheFightLeavesThemFaded) {
    // Press and release share a frame, which still makes the keyboard the last device used.
    w.input("key left press");
    w.input("key left release");
    w.step(15);
    ASSERT_EQ(looks().pad_alpha, 0);
    w.game().dialogs.show_message("Paused");
    w.step(2);
    EXPECT_EQ(looks().pad_alpha, 0) << "the game's input behind a dialog forgot the last device";
}

TEST_F(ControlLooks, TheGamepadFadesThemToo) {
    w.input("stick 0 -1");
    w.step(15);
    EXPECT_EQ(looks().pad_alpha, 0);
    w.input("stick 0 0");
    w.step(1);
    // Changes the last device without putting a finger down, so the return to 0.5 cannot come from
    // a touch.
    w.input("device touch");  // a recorded script says who played last
    w.step(1);
    EXPECT_DOUBLE_EQ(looks().pad_alpha, 0.5);
}

TEST_F(ControlLooks, TheButtonLightsUpWhileHeldByAFingerOrItsStandIns) {
    EXPECT_FALSE(looks().lit);
    w.input("touch 1 down 1100 650");
    w.step(1);
    EXPECT_TRUE(looks().lit);
    w.input("touch 1 up");
    w.step(1);
    EXPECT_FALSE(looks().lit);
    w.input("key space press");
    // By frame 15 the first punch is over and the pause before the next is running, so a lit
    // button here follows the hold, not pegar.
    w.step(15);
    EXPECT_EQ(looks().button_alpha, 0);
    EXPECT_TRUE(looks().lit) << "faded out, it still lights up for Space";
    w.input("key space release");
    w.step(1);
    EXPECT_FALSE(looks().lit);
}

TEST_F(Controls, MMutesAndUnmutesTheSpeakersAndLeavesTheGamesSoundSwitch) {
    w.input("key m press");
    w.step(1);
    EXPECT_TRUE(w.audio().muted());
    // Muting is kept apart from the game's own musica setting, which must stay 1 while the
    // speakers are silent.
    EXPECT_EQ(w.g().musica, 1);
    w.input("key m release");
    w.step(1);
    EXPECT_TRUE(w.audio().muted()) << "only a press toggles";
    w.input("key m press");
    w.step(1);
    EXPECT_FALSE(w.audio().muted());
    int mutes = 0, unmutes = 0;
    // Counting the logged events catches extra pairs of toggles, which would leave muted() with
    // the right value.
    for (const auto& e : w.audio().events()) {
        mutes += e.what == "mute";
        unmutes += e.what == "unmute";
    }
    EXPECT_EQ(mutes, 1);
    EXPECT_EQ(unmutes, 1);
}

TEST_F(Controls, MTypedIntoADialogIsALetter) {
    // The open text prompt must take the key before the mute shortcut sees it.
    w.game().dialogs.get_string("Name", "");
    w.input("key m press");
    w.step(1);
    EXPECT_FALSE(w.audio().muted());
}

TEST(DevKeys, EachDigitStepsThroughTheStylesEndingInIt) {
    struct Caso {
        int digito, actual, siguiente;
    };
    // When the current style ends in the digit, ten is added; otherwise the digit itself is
    // chosen, so 2 on style 7 gives 2. Past the last style it wraps: 11 goes on to 21, but 13 goes
    // back to 3.
    for (Caso c : {Caso{3, 0, 3}, {3, 3, 13}, {3, 13, 3}, {0, 0, 10}, {0, 10, 20}, {0, 20, 0}, {1, 1, 11},
                   {1, 11, 21}, {1, 21, 1}, {9, 19, 9}, {2, 7, 2}, {5, 99, 5}})
        EXPECT_EQ(estilo_por_digito(c.digito, c.actual), c.siguiente) << c.digito << " on " << c.actual;
}

TEST_F(Controls, TheDigitKeysSetThePlayersStyleOnlyInDevMode) {
    w.input("key 4 press");
    w.step(1);
    EXPECT_EQ(p->tipo_lucha, 0) << "off by default";
    w.input("key 4 release");
    activar_modo_dev(w.game());
    // Lets a frame see the release, so that the following press counts as a new one.
    w.step(1);
    w.input("key 4 press");
    w.step(1);
    EXPECT_EQ(p->tipo_lucha, 4);
    w.input("key 4 release");
    w.step(1);
    w.input("key 4 press");
    w.step(1);
    EXPECT_EQ(p->tipo_lucha, 14);
    // Index 1 is the opponent, the second fighter created in SetUp.
    auto* otro = static_cast<personaje*>(w.room().nth(personaje::code_of, 1));
    ASSERT_NE(otro, nullptr);
    EXPECT_EQ(otro->tipo_lucha, 0) << "only the player's fighter";
}

}  // namespace
