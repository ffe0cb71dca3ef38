// The played and rated lists: read back as written, grown atomically, and read leniently.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>

#include "community/listas_niveles.h"
#include "engine/files.h"
#include "level/level_string.h"
#include "support/engine_world.h"

using namespace korbo_test;

namespace {

TEST(PlayedAndRated, GrowInOrderAndReadBack) {
    TempDir d;
    engine::WorkDir dir(d.path());
    EXPECT_TRUE(leer_jugados(dir).empty()) << "a missing file is an empty list";
    EXPECT_TRUE(leer_puntuados(dir).empty());
    ASSERT_TRUE(anotar_jugado(dir, "12"));
    ASSERT_TRUE(anotar_jugado(dir, "abc9"));
    ASSERT_TRUE(anotar_puntuacion(dir, "12", 5));
    ASSERT_TRUE(anotar_puntuacion(dir, "7", 1));
    ASSERT_TRUE(anotar_puntuacion(dir, "12", 2));
    EXPECT_EQ(leer_jugados(dir), (std::vector<std::string>{"12", "abc9"}));
    EXPECT_EQ(d.read("niveles_jugados.txt"), level::write({std::string("12"), std::string("abc9")}));
    auto p = leer_puntuados(dir);
    EXPECT_EQ(p.size(), 3u);
    EXPECT_EQ(estrellas_de(p, "12"), 2) << "the last pair of an id counts";
    EXPECT_EQ(estrellas_de(p, "7"), 1);
    EXPECT_EQ(estrellas_de(p, "8"), std::nullopt);
    // Nothing but the two lists is left behind: no temporary file of the atomic writes.
    int archivos = 0;
    for (auto& e : std::filesystem::directory_iterator(d.path())) archivos += e.is_regular_file();
    EXPECT_EQ(archivos, 2);
}

struct DamagedCase {
    const char* name;
    std::string jugados, puntuados;
    std::vector<std::string> ids;
    std::vector<NivelPuntuado> pares;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class Damaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(Damaged, ReadWhatReadsAndSkipTheRest) {
    const DamagedCase& c = GetParam();
    TempDir d;
    d.write("niveles_jugados.txt", c.jugados);
    d.write("niveles_puntuados.txt", c.puntuados);
    engine::WorkDir dir(d.path());
    EXPECT_EQ(leer_jugados(dir), c.ids);
    EXPECT_EQ(leer_puntuados(dir), c.pares);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Damaged,
    ::testing::Values(DamagedCase{"empty", "", "", {}, {}},
                      DamagedCase{"not_a_list", "hello", "[\"1\",", {}, {}},
                      DamagedCase{"numbers_by_hand", "[12,\"x\",1.5]", "[12,3,\"9\",4]", {"12", "x"},
                                  {{"12", 3}, {"9", 4}}},
                      DamagedCase{"stars_out_of_range", "[]", "[\"a\",0,\"b\",6,\"c\",2.5,\"d\",5,\"e\"]", {},
                                  {{"d", 5}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
