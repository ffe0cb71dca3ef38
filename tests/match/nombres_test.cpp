// The nickname pool and its assignment: 601 distinct tags of the pool's form, handed to the
// computer fighters one frame after the spawn, afresh in every bout.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "fighters/personaje.h"
#include "match/nombres.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

/// The code points of a UTF-8 text.
std::u32string puntos(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += static_cast<size_t>(n);
    }
    return out;
}

// Tells whether at least one code point satisfies pred. The callers add the bool to a counter, so
// they count names and not occurrences.
bool con(const std::u32string& s, auto pred) { return std::any_of(s.begin(), s.end(), pred); }
bool cirilico(char32_t c) { return c >= 0x400 && c <= 0x4FF; }
bool acentuada(char32_t c) { return std::u32string_view(U"áéíãúñÑ").find(c) != std::u32string_view::npos; }

TEST(NamePool, Holds601DistinctTagsOfTheFormOfOnlineNicknames) {
    std::set<std::string_view> distintos(nombres_lista.begin(), nombres_lista.end());
    EXPECT_EQ(nombres_lista.size(), 601u);
    EXPECT_EQ(distintos.size(), 601u) << "every nickname differs from every other";
    int de_7_a_10 = 0, largos = 0, digitos = 0, blancos = 0, cir = 0, acento = 0, euro = 0, punto_medio = 0, bom = 0;
    std::map<char32_t, int> puntuacion;
    for (std::string_view n : nombres_lista) {
        // Lengths are measured in code points. In bytes a Cyrillic name would count about double,
        // as each of those letters takes two.
        std::u32string s = puntos(n);
        ASSERT_GE(s.size(), 3u) << n;
        ASSERT_LE(s.size(), 15u) << n;
        de_7_a_10 += s.size() >= 7 && s.size() <= 10;
        largos += s.size() > 13;
        digitos += con(s, [](char32_t c) { return c >= '0' && c <= '9'; });
        blancos += con(s, [](char32_t c) { return c == ' '; });
        cir += con(s, cirilico);
        acento += con(s, acentuada);
        euro += con(s, [](char32_t c) { return c == U'€'; });
        punto_medio += con(s, [](char32_t c) { return c == U'·'; });
        bool tiene_bom = con(s, [](char32_t c) { return c == 0xFEFF; });
        bom += tiene_bom;
        if (tiene_bom) {
            EXPECT_NE(s.front(), char32_t{0xFEFF}) << "U+FEFF sits inside or after a word: " << n;
        }
        // Going through a set counts a mark once per name however often it is repeated. The test
        // for c < 0x80 comes first because std::ispunct is defined only for unsigned char values
        // and EOF.
        for (char32_t c : std::set<char32_t>(s.begin(), s.end()))
            if (c < 0x80 && std::ispunct(static_cast<int>(c))) ++puntuacion[c];
    }
    EXPECT_NEAR(de_7_a_10, 440, 10) << "most are 7 to 10 characters long";
    EXPECT_EQ(largos, 4) << "longer than 13 characters";
    EXPECT_EQ(digitos, 315);
    EXPECT_EQ(blancos, 234);
    EXPECT_EQ(cir, 80) << "wholly or partly Cyrillic";
    EXPECT_EQ(acento, 19) << "with accented Latin letters";
    EXPECT_EQ(euro, 1);
    EXPECT_EQ(punto_medio, 4);
    EXPECT_EQ(bom, 8) << "with the invisible U+FEFF";
    int mas = 0;
    for (auto [c, v] : puntuacion) mas = std::max(mas, v);
    // Equality with the maximum also lets another mark tie with the dot.
    EXPECT_EQ(puntuacion['.'], mas) << "the dot is the commonest punctuation";
    // operator[] creates a zero for a mark that was never counted, so a missing one fails the
    // comparison instead of throwing.
    for (char c : std::string(".:@$[]_-!~&;")) EXPECT_GT(puntuacion[static_cast<char32_t>(c)], 0) << c;
}

// Starts from an empty vector and compares place by place, since the order counts as well as the
// contents. The size is asserted first to keep the index within range.
TEST(NamePool, NombresFillsTheControllersArrayInTheFixedOrder) {
    std::vector<std::string> name;
    nombres(name);
    ASSERT_EQ(name.size(), 601u);
    for (size_t i = 0; i < name.size(); ++i) ASSERT_EQ(name[i], nombres_lista[i]) << i;
}

// The player's name is written to the settings before the room starts, because start-up reads it
// from there. Each test then begins at the entry of nivel1, before any fighter has spawned.
struct NamedBout : ::testing::Test {
    World w{21};
    void SetUp() override {
        w.settings("[nombre]\nvar_nombre=\"Lucía\"\n");
        w.start("nivel1");
    }
    std::vector<personaje*> fighters() {
        std::vector<personaje*> v;
        w.room().each<personaje>([&](personaje& p) { v.push_back(&p); });
        return v;
    }
};

// Spawned in the first frame, named in the second; until then everyone is "Korbo".
TEST_F(NamedBout, ThreeComputerFightersGetThreePoolNamesOneFrameAfterTheSpawnAndThePlayerHisOwn) {
    w.step(1);
    // The pointers are kept over the next frame on purpose: the same fighters must go from "Korbo"
    // to their names.
    std::vector<personaje*> f = fighters();
    ASSERT_EQ(f.size(), 4u);
    for (personaje* p : f) {
        if (p->jugador == 0) {
            EXPECT_EQ(p->nombre, "Korbo") << "the spawn frame: no name yet";
        }
    }
    w.step(1);
    std::set<std::string> vistos;
    for (personaje* p : f) {
        if (p->jugador == 1) {
            EXPECT_EQ(p->nombre, "Lucía") << "the player's fighter shows the player's name";
            continue;
        }
        EXPECT_NE(std::find(nombres_lista.begin(), nombres_lista.end(), p->nombre), nombres_lista.end()) << p->nombre;
        vistos.insert(p->nombre);
    }
    // The set drops repeats and the player was skipped above, so a size of three means that no two
    // computer fighters share a name.
    EXPECT_EQ(vistos.size(), 3u) << "three different names";
    EXPECT_GE(w.g().mezcla, 2);
    EXPECT_LE(w.g().mezcla, 10);
    EXPECT_TRUE(w.g().lista_nombre.empty()) << "the shuffled list is freed";
    w.step(200);
    // The fighters are collected again, because some may have died in these 200 frames and the old
    // pointers would no longer be valid.
    for (personaje* p : fighters()) {
        if (p->jugador == 0) {
            EXPECT_TRUE(vistos.count(p->nombre)) << "a name never changes during its bout";
        }
    }
}

// Collects the names of each bout as a set and puts the four sets into another one. Sets ignore
// which fighter got which name, so only a different choice of names counts as new.
TEST_F(NamedBout, RestartingTheRoomDrawsNewNames) {
    std::set<std::set<std::string>> tandas;
    for (int vez = 0; vez < 4; ++vez) {
        w.step(2);
        std::set<std::string> tanda;
        for (personaje* p : fighters())
            if (p->jugador == 0) tanda.insert(p->nombre);
        ASSERT_EQ(tanda.size(), 3u);
        tandas.insert(tanda);
        w.game().restart_room();
        // This frame carries out the restart, so the two frames at the top of the next pass are
        // again the spawn and the naming.
        w.step(1);
    }
    EXPECT_EQ(tandas.size(), 4u) << "each bout draws its names afresh";
}

}  // namespace
