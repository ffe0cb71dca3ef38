// The computer's control: distances drawn per frame, the target order, the growing sight, pickups
// near and far, the jump at walls, the chase speed and the attacks in bursts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fighters/ia_enemigo.h"
#include "fighters/personaje.h"
#include "level/kind_codes.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

constexpr double suelo = 630;  // a fighter's y standing on the floor row at 672

struct Ai : ::testing::Test {
    World w{7};
    void SetUp() override { w.start_layout("ia", {floor_row(672)}); }

    personaje* fighter(double x, int num, int jugador = 0, double y = suelo) {
        personaje* p = w.room().create<personaje>(x, y);
        p->num = num;
        p->jugador = jugador;
        w.g().jugador[num] = engine::Room::ref(p);
        return p;
    }
    /// Puts a fighter back where it was and stills it, so that a test keeps a distance fixed.
    static void hold(personaje& p, double x, double y = suelo) {
        p.move_to(x, y);
        p.set_phy_speed(0, 0);
    }
    engine::Instance* item(level::Kind k, double x, double y = 650) { return w.room().create(level::code(k), x, y); }
};

// The fists draw their attack distance from 50..100 every frame: with the target 80 away, a frame
// whose distance came out above 80 starts an attack, one whose distance came out below chases.
TEST_F(Ai, AtEightyPixelsTheFistsAttackOrChaseByTheDistanceDrawnThatFrame) {
    personaje* a = fighter(400, 1);
    personaje* b = fighter(480, 0, 1);
    w.step(3);
    int ataques = 0, persecuciones = 0;
    for (int f = 0; f < 200; ++f) {
        hold(*a, 400);
        hold(*b, 480);
        a->pegar = 0;
        a->contr_alarm_pegar = 0;
        a->vel_mov = 0;
        w.step(1);
        ASSERT_GE(a->dist_atacar_min, 50);
        ASSERT_LE(a->dist_atacar_min, 100);
        if (a->dist_atacar_min > 80) {
            EXPECT_EQ(a->pegar, 1) << "frame " << f << ": drawn " << a->dist_atacar_min << " should attack";
            EXPECT_EQ(a->vel_mov, 0) << "an attacking fighter does not chase";
            ++ataques;
        } else if (a->dist_atacar_min < 80) {
            EXPECT_EQ(a->pegar, 0) << "frame " << f << ": drawn " << a->dist_atacar_min << " should chase";
            EXPECT_NEAR(a->vel_mov, 5, 1e-9) << "the chase: 5 times the cosine of 0 degrees";
            ++persecuciones;
        }
    }
    EXPECT_GT(ataques, 40);
    EXPECT_GT(persecuciones, 40);
}

struct TargetCase {
    const char* name;
    double x2, x3;    // where slots 2 and 3 stand; slot 0 (the player) at 300, slot 1 at 500
    int expected;     // the slot slot 1 targets
};

class TargetOrder : public Ai, public ::testing::WithParamInterface<TargetCase> {};

// The search runs from the last created fighter to the first and takes the first one in sight:
// not the nearest, but the highest slot in sight, the player last.
TEST_P(TargetOrder, SlotOnePicksTheLastCreatedInSight) {
    const TargetCase& c = GetParam();
    personaje* s[4] = {fighter(300, 0, 1), fighter(500, 1), fighter(c.x2, 2), fighter(c.x3, 3)};
    w.step(1);
    ASSERT_TRUE(w.room().exists(s[1]->buscar_jugador));
    EXPECT_EQ(w.room().get(s[1]->buscar_jugador), s[c.expected]) << c.name;
}

/// A case reads as its name in test listings and failures.
void PrintTo(const TargetCase& c, std::ostream* os) { *os << std::string(c.name); }

INSTANTIATE_TEST_SUITE_P(Cases, TargetOrder,
                         ::testing::Values(TargetCase{"all_in_sight", 560, 700, 3},
                                           TargetCase{"slot3_out_of_sight", 560, 1200, 2},
                                           TargetCase{"only_the_player_in_sight", 1150, 1200, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Ai, ALoneComputerSeesFurtherBy5EveryFrameUntilSomeoneIsInSight) {
    personaje* a = fighter(100, 1);
    personaje* b = fighter(1200, 0, 1);
    double d = 1100;
    // 300 + q must pass the distance: q grows until floor(d) < 300 + q
    int frames_until = static_cast<int>(std::floor((d - 300) / 5)) + 2;
    for (int f = 1; f < frames_until; ++f) {
        hold(*a, 100);
        hold(*b, 1200);
        w.step(1);
        ASSERT_EQ(a->q, 5.0 * f) << "frame " << f;
        ASSERT_FALSE(w.room().exists(a->buscar_jugador));
    }
    hold(*a, 100);
    hold(*b, 1200);
    w.step(1);
    EXPECT_EQ(a->q, 5.0 * (frames_until - 1)) << "the sight found someone, and stops growing";
    EXPECT_EQ(w.room().get(a->buscar_jugador), b);
    w.step(20);
    EXPECT_EQ(a->q, 5.0 * (frames_until - 1)) << "q never shrinks, and no longer grows with a target in sight";
}

struct PickupCase {
    const char* name;
    double pickup_dx;   // where the pistol lies, from the fighter
    bool target_chosen;
    int facing;         // at the end of the frame: an aimed attack turns the fighter to its target
};

class PistolPickup : public Ai, public ::testing::WithParamInterface<PickupCase> {};

// Nearer than 200 the pickup makes the fighter ignore targets; from 200 to 400 it still walks to it
// but chooses its target on the way and may attack it.
TEST_P(PistolPickup, IsWalkedToAndHidesTheTargetOnlyWhenNear) {
    const PickupCase& c = GetParam();
    personaje* a = fighter(600, 1);
    personaje* b = fighter(560, 0, 1);  // within the fists' reach, to the left
    engine::Instance* pistola = item(level::Kind::arma, 600 + c.pickup_dx);
    w.step(1);
    EXPECT_EQ(w.room().get(a->buscar_arma), pistola);
    EXPECT_GT(a->vel_mov, 4.9) << "walks right, to the pistol: 5 times the cosine of its direction";
    EXPECT_EQ(a->facing(), c.facing) << "faces the pistol, unless it attacks the target on its left";
    EXPECT_EQ(w.room().exists(a->buscar_jugador), c.target_chosen);
    EXPECT_EQ(a->pegar, c.target_chosen ? 1 : 0) << "the target 40 away is attacked only when chosen";
    (void)b;
}

/// A case reads as its name in test listings and failures.
void PrintTo(const PickupCase& c, std::ostream* os) { *os << std::string(c.name); }

INSTANTIATE_TEST_SUITE_P(Cases, PistolPickup,
                         ::testing::Values(PickupCase{"at_150", 150, false, 1}, PickupCase{"at_300", 300, true, -1}),
                         [](const auto& i) { return std::string(i.param.name); });

// Priority before nearness: the knife far off beats the sword at hand, and being 400 or more away
// it is not walked to, so the fighter chases its target.
TEST_F(Ai, AKnifeFarOffBeatsASwordAtHandAndTheFighterChasesItsTargetMeanwhile) {
    personaje* a = fighter(600, 1);
    fighter(350, 0, 1);
    engine::Instance* cuchillo = item(level::Kind::cuchillo, 1200);
    item(level::Kind::espada, 650);
    w.step(1);
    EXPECT_EQ(w.room().get(a->buscar_arma), cuchillo);
    EXPECT_NEAR(a->vel_mov, -5, 1e-9) << "chases the target on its left, away from both pickups";
    EXPECT_EQ(a->facing(), -1);
}

TEST_F(Ai, TheLifeBallTheSpeedBallAndTheCoinAreNeverSought) {
    personaje* a = fighter(600, 1);
    fighter(350, 0, 1);
    item(level::Kind::bola_vida, 700);
    item(level::Kind::bola_velocidad, 500);
    item(level::Kind::moneda, 680);
    w.step(1);
    EXPECT_FALSE(w.room().exists(a->buscar_arma));
}

// Pressed against a wall between it and its target, the fighter jumps each time the jump lock
// ends, every 20 frames, whether or not it stands on anything.
TEST_F(Ai, AFighterPressedToAWallJumpsEvery20FramesEvenInTheAir) {
    std::vector<level::Piece> wall;
    for (double y = 0; y < 672; y += 48) wall.push_back({0, 528, y});
    w.start_layout("pared", {floor_row(672), level::write_pieces(wall)});
    personaje* a = fighter(500, 1);
    fighter(700, 0, 1);
    std::vector<int> saltos;
    int en_el_aire = 0;
    for (int f = 0; f < 125; ++f) {
        int antes = w.audio().plays("saltar");
        bool aire = w.room().place_free(*a, a->x, a->y + 1);
        w.step(1);
        if (w.audio().plays("saltar") > antes) {
            EXPECT_EQ(a->timer[0], 20) << "the jump lock starts at 20";
            saltos.push_back(f);
            en_el_aire += aire;
        }
    }
    ASSERT_GE(saltos.size(), 5u);
    for (size_t i = 1; i < saltos.size(); ++i) EXPECT_EQ(saltos[i] - saltos[i - 1], 20) << "jump " << i;
    EXPECT_GT(en_el_aire, 0) << "some of the jumps start in mid-air";
}

// On flat ground nothing stands beside a chasing fighter, so it runs without a hop; and pressed to a
// wall it jumps, but falls back between jumps instead of climbing it.
TEST_F(Ai, AChaseOverFlatGroundNeverJumpsAndAWallIsNotClimbed) {
    personaje* a = fighter(200, 1);
    fighter(480, 0, 1);
    for (int f = 0; f < 60; ++f) {
        w.step(1);
        ASSERT_EQ(w.audio().plays("saltar"), 0) << "frame " << f << ": a hop on flat ground";
    }
    EXPECT_GT(a->x, 350) << "it ran on, up to its target";
    std::vector<level::Piece> wall;
    for (double y = 0; y < 672; y += 48) wall.push_back({0, 528, y});
    w.start_layout("pared", {floor_row(672), level::write_pieces(wall)});
    personaje* b = fighter(500, 1);
    fighter(700, 0, 1);
    double alto = suelo;
    for (int f = 0; f < 200; ++f) {
        w.step(1);
        alto = std::min(alto, b->y);
    }
    EXPECT_GT(alto, suelo - 200) << "a jump rises about 130 pixels; it must not climb higher by the wall";
}

struct SpeedCase {
    const char* name;
    double velocidad;
    bool pickup;      // a pistol 150 away to walk to, else a target 260 away to chase
    double expected;  // horizontal speed, pixels per frame, less the floor's grip
};

class SpeedBall : public Ai, public ::testing::WithParamInterface<SpeedCase> {};

// The speed ball hurries the chase but not the walk to a pickup.
TEST_P(SpeedBall, QuickensTheChaseButNotTheWalkToAPickup) {
    const SpeedCase& c = GetParam();
    personaje* a = fighter(300, 1);
    a->velocidad = c.velocidad;
    if (c.pickup) {
        fighter(1200, 0, 1);
        item(level::Kind::arma, 450);
    } else {
        fighter(560, 0, 1);
    }
    w.step(4);
    EXPECT_NEAR(a->phy_speed_x(), c.expected, 0.5) << c.name;
}

/// A case reads as its name in test listings and failures.
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << std::string(c.name); }

INSTANTIATE_TEST_SUITE_P(Cases, SpeedBall,
                         ::testing::Values(SpeedCase{"chase", 1, false, 5}, SpeedCase{"chase_speed_ball", 2, false, 10},
                                           SpeedCase{"chase_two_balls", 3, false, 15},
                                           SpeedCase{"pickup", 1, true, 5}, SpeedCase{"pickup_speed_ball", 2, true, 5}),
                         [](const auto& i) { return std::string(i.param.name); });

struct BurstCase {
    const char* name;
    int style;
    int min_len, max_len;  // the attack's length in frames (timer 3)
    bool pause_bounded;    // the next attack follows the pause at once: the target is always within reach
};

class Bursts : public Ai, public ::testing::WithParamInterface<BurstCase> {};

// Within reach the computer attacks for the style's length (timer 3), then pauses 30..50 frames
// (timer 4) before the next attack.
TEST_P(Bursts, AttacksLastTheStylesLengthWithPausesOf30To50Between) {
    const BurstCase& c = GetParam();
    personaje* a = fighter(400, 1);
    personaje* b = fighter(420, 0, 1);
    a->tipo_lucha = c.style;
    std::vector<int> runs[2];  // lengths of the runs of pegar 0 and 1
    int last = -1, run = 0;
    for (int f = 0; f < 900; ++f) {
        hold(*a, 400);
        hold(*b, 420);
        b->vida = 10;
        a->set_timer(2, 0);  // the style stays
        w.step(1);
        if (a->pegar == last) {
            ++run;
        } else {
            if (last >= 0) runs[last].push_back(run);
            last = a->pegar;
            run = 1;
        }
    }
    ASSERT_GE(runs[1].size(), 4u);
    for (size_t i = 1; i < runs[1].size(); ++i) {  // the first run may have begun before the count
        EXPECT_GE(runs[1][i], c.min_len) << c.name << " attack " << i;
        EXPECT_LE(runs[1][i], c.max_len) << c.name << " attack " << i;
    }
    for (size_t i = 1; i < runs[0].size(); ++i) {
        EXPECT_GE(runs[0][i], 30) << c.name << " pause " << i;
        if (c.pause_bounded) {
            EXPECT_LE(runs[0][i], 50) << c.name << " pause " << i;
        }
    }
}

/// A case reads as its name in test listings and failures.
void PrintTo(const BurstCase& c, std::ostream* os) { *os << std::string(c.name); }

INSTANTIATE_TEST_SUITE_P(Styles, Bursts,
                         ::testing::Values(BurstCase{"fists", 0, 10, 20, true},
                                           BurstCase{"flamethrower", 4, 10, 50, true},
                                           BurstCase{"pistol", 2, 50, 100, true},
                                           BurstCase{"machine_gun", 3, 50, 150, true},
                                           // the dagger's reach is drawn from 0, so it sometimes waits longer
                                           BurstCase{"dagger", 12, 3, 3, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// Without anyone in sight the computer stops attacking at once.
TEST_F(Ai, LosingSightOfEveryoneCutsAnAttackShort) {
    personaje* a = fighter(400, 1);
    personaje* b = fighter(430, 0, 1);
    w.step(2);
    ASSERT_EQ(a->pegar, 1);
    hold(*b, 1200);
    w.step(1);
    EXPECT_EQ(a->pegar, 0);
    EXPECT_EQ(a->q, 5);
}

// While input is locked the AI only sets its distances: no target, no move, no attack.
TEST_F(Ai, DuringTheCountdownOnlyTheDistancesAreSet) {
    w.g().jugabilidad = 0;
    personaje* a = fighter(400, 1);
    fighter(430, 0, 1);
    w.step(3);
    EXPECT_GT(a->dist_atacar_min, 0);
    EXPECT_EQ(a->dist_buscar_jug, 300);
    EXPECT_FALSE(w.room().exists(a->buscar_jugador));
    EXPECT_EQ(a->pegar, 0);
    EXPECT_EQ(a->vel_mov, 20000) << "the computer's vel_mov keeps its start until the AI steers";
}

struct TableCase {
    int style;
    int atacar_min, atacar_max, vista;
};
std::string nombre_caso(const TableCase& c) { return "style" + std::to_string(c.style); }
void PrintTo(const TableCase& c, std::ostream* os) { *os << nombre_caso(c); }

// The table's distances as the fighter sets them, drawn over many frames.
class StyleDistances : public Ai, public ::testing::WithParamInterface<TableCase> {};

TEST_P(StyleDistances, AreDrawnWithinTheStylesRange) {
    const TableCase& c = GetParam();
    w.g().jugabilidad = 0;
    personaje* a = fighter(400, 1);
    a->tipo_lucha = c.style;
    a->q = 35;
    double lo = 1e9, hi = -1e9;
    for (int f = 0; f < 3000; ++f) {
        w.step(1);
        lo = std::min(lo, a->dist_atacar_min);
        hi = std::max(hi, a->dist_atacar_min);
        ASSERT_EQ(a->dist_buscar_jug, c.vista + 35);
        ASSERT_EQ(a->dist_atacar_min, std::floor(a->dist_atacar_min)) << "a whole number";
    }
    EXPECT_EQ(lo, c.atacar_min);
    EXPECT_EQ(hi, c.atacar_max);
}

INSTANTIATE_TEST_SUITE_P(Styles, StyleDistances,
                         ::testing::Values(TableCase{0, 50, 100, 300}, TableCase{2, 400, 400, 400},
                                           TableCase{3, 500, 500, 500}, TableCase{4, 100, 150, 300},
                                           TableCase{12, 0, 250, 300}, TableCase{14, 125, 175, 300},
                                           TableCase{15, 400, 400, 400}, TableCase{20, 125, 175, 300},
                                           TableCase{21, 400, 400, 400}),
                         [](const auto& i) { return nombre_caso(i.param); });

}  // namespace
