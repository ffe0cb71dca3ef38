// Every fight arena: its room layout made from its grid, the rules its grid keeps, and its first
// seconds of play with four fighters who do not move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "art/art.h"
#include "fighters/personaje.h"
#include "level/arena_grid.h"
#include "level/kind_codes.h"
#include "match/contr_pos_jugadores.h"
#include "support/world.h"
#include "ui/salas.h"

using namespace korbo_test;
namespace fs = std::filesystem;

namespace {

fs::path data_dir() {
    const char* d = std::getenv("KORBO_DATA");
    return d ? fs::path(d) : fs::path("data");
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> read_lines(const fs::path& p) {
    std::vector<std::string> out;
    std::ifstream in(p);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}


std::optional<level::ArenaGrid> grid_of(const std::string& name, std::string& error) {
    fs::path p = data_dir() / "arenas" / (name + ".txt");
    if (!fs::exists(p)) {
        error = p.string() + " is missing";
        return std::nullopt;
    }
    return level::parse_arena(read_file(p), error);
}

TEST(Arenas, EveryFightRoomHasAGridAListedRoomAndTheLayoutMadeFromTheGrid) {
    World w;
    const std::vector<std::string>& order = w.game().room_order();
    for (const std::string& name : salas_de_lucha()) {
        std::string error;
        auto grid = grid_of(name, error);
        ASSERT_TRUE(grid) << name << ": " << error;
        EXPECT_EQ(read_lines(data_dir() / "rooms" / (name + ".txt")), level::arena_layout(name, *grid))
            << name << ": the room layout is not the one made from its grid; run tools/arenas write";
        EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name << " is not in rooms.txt";
    }
    std::vector<std::string> rooms = salas_de_lucha();
    for (const auto& e : fs::directory_iterator(data_dir() / "arenas"))
        EXPECT_NE(std::find(rooms.begin(), rooms.end(), e.path().stem().string()), rooms.end())
            << e.path() << " is the grid of no fight room";
}

TEST(Arenas, EveryGridKeepsTheRules) {
    for (const std::string& name : salas_de_lucha()) {
        std::string error;
        auto grid = grid_of(name, error);
        ASSERT_TRUE(grid) << name << ": " << error;
        for (const std::string& p : level::check_arena(*grid)) ADD_FAILURE() << name << ": " << p;
    }
}

// The sequence eases the player in: blocks and spikes first, then every other kind of piece alone in the
// first arena that holds it, and only later together with others; by the last arena each has come.
TEST(Arenas, TheSequenceIntroducesEveryKindAloneBeforeCombiningIt) {
    auto basic = [](int code) {
        return code == level::code(level::Kind::bloque_normal) || code == level::code(level::Kind::bloque_normal2) ||
               code == level::code(level::Kind::bloque_pinche) || code == level::code(level::Kind::pinche2) ||
               code == level::code(level::Kind::contr_pos_jugadores);
    };
    std::set<int> met;
    for (int i = 1; i <= 40; ++i) {
        std::string name = "nivel" + std::to_string(i), error;
        auto grid = grid_of(name, error);
        ASSERT_TRUE(grid) << name << ": " << error;
        std::set<int> kinds;
        for (const level::Piece& p : level::arena_pieces(*grid))
            if (!basic(p.code)) kinds.insert(p.code);
        std::set<int> fresh;
        for (int k : kinds)
            if (!met.count(k)) fresh.insert(k);
        if (i <= 8) {
            EXPECT_TRUE(kinds.empty()) << name << ": the first arenas hold blocks and spikes only";
        }
        if (!fresh.empty()) {
            EXPECT_EQ(kinds.size(), 1u) << name << " brings " << level::find_code(*fresh.begin())->name
                                        << " in with other kinds: a kind comes alone first";
        }
        met.insert(kinds.begin(), kinds.end());
    }
    for (const level::KindCode& k : level::kind_codes)
        if (k.stored && !basic(level::code(k.kind)) && k.kind != level::Kind::bloque_laser) {
            EXPECT_TRUE(met.count(level::code(k.kind))) << k.name << " never comes in nivel1 .. nivel40";
        }
}

TEST(Arenas, ThePadAndTheButtonAreWhereTheGridsKeepThemClear) {
    World w;
    w.start("nivel1");
    w.step(1);
    const engine::Instance* pad = w.room().nth(level::code(level::Kind::palanca_mov), 0);
    const engine::Instance* button = w.room().nth(level::code(level::Kind::palanca_golpes), 0);
    ASSERT_TRUE(pad && button);
    auto half_width = [](const engine::Instance* i) { return art::sprites()[static_cast<size_t>(i->sprite_index)].width / 2.0; };
    EXPECT_EQ(pad->x, level::pad_circle.x);
    EXPECT_EQ(pad->y, level::pad_circle.y);
    EXPECT_EQ(half_width(pad), level::pad_circle.r);
    EXPECT_EQ(button->x, level::button_circle.x);
    EXPECT_EQ(button->y, level::button_circle.y);
    EXPECT_EQ(half_width(button), level::button_circle.r);
}

class ArenaStart : public ::testing::TestWithParam<std::string> {
protected:
    void start_one(const std::string& name, uint64_t seed);
};

// Four fighters on the markers, nobody touching the pad: each lands on the ground under its marker,
// clear of every piece, and all four are alive a second after the countdown.
TEST_P(ArenaStart, FourFightersLandOnFreeGroundAndLiveThroughTheFirstSecond) {
    // The background, the fire traps' spells and the turrets' delays are drawn at random: three seeds.
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        start_one(GetParam(), seed);
        if (HasFatalFailure()) return;
    }
}

void ArenaStart::start_one(const std::string& name, uint64_t seed) {
    World w(seed);
    w.g().cant_enemigos = 4;
    ASSERT_TRUE(w.game().room_exists(name)) << name << " is not in rooms.txt";
    w.start(name);
    std::vector<const engine::Instance*> markers;
    for (int i = 0; i < w.room().count<contr_pos_jugadores>(); ++i)
        markers.push_back(w.room().nth(contr_pos_jugadores::code_of, i));
    ASSERT_GE(markers.size(), 4u);
    for (const engine::Instance* m : markers) {
        engine::Shape body = engine::Shape::rectangle(m->x - level::fighter_half_width, m->y - level::fighter_height / 2,
                                                      m->x + level::fighter_half_width, m->y + level::fighter_height / 2);
        for (const engine::Instance* i : w.room().instances()) {
            // Trees are scenery that fighters pass through; everything else with a shape is in the way or deadly.
            if (i->code == contr_pos_jugadores::code_of || i->code == level::code(level::Kind::arbol_chico) ||
                i->code == level::code(level::Kind::arbol_grande))
                continue;
            auto s = i->shape();
            EXPECT_FALSE(s && engine::overlaps(*s, body))
                << name << ": the marker at (" << m->x << ", " << m->y << ") is inside a " << w.game().kinds().name_of(i->code)
                << " at (" << i->x << ", " << i->y << ")";
        }
    }
    w.step(2);
    // Nobody moves, as the player's fighter does not without input: the computer's would fight.
    w.room().each<personaje>([](personaje& p) { p.jugador = 1; });
    w.step(28);
    for (int slot = 0; slot < 4; ++slot) {
        personaje* p = w.room().get(w.g().jugador[slot]);
        ASSERT_NE(p, nullptr) << name << ": the fighter of slot " << slot << " died before the countdown ended";
        const engine::Instance* m = markers[static_cast<size_t>(slot)];
        double ground = m->y + level::grid_cell;
        EXPECT_NEAR(p->y + level::fighter_height / 2, ground, 3) << name << ": slot " << slot << " did not land on the ground under its marker";
        EXPECT_NEAR(p->x, m->x, 3) << name << ": slot " << slot << " slid off its marker";
    }
    w.step(90);  // to a second after the countdown
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_TRUE(w.room().exists(w.g().jugador[slot])) << name << ": slot " << slot << " died standing still";
}

INSTANTIATE_TEST_SUITE_P(Arenas, ArenaStart, ::testing::ValuesIn(salas_de_lucha()),
                         [](const auto& i) { return i.param; });

}  // namespace
