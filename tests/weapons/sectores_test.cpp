// The seven aim sectors at their borders, and nothing against a target straight below.
#include <gtest/gtest.h>

#include <cmath>

#include "support/nombres_casos.h"
#include "weapons/sectores.h"

namespace {

// Checks how a direction in degrees is sorted into one of seven aim sectors, or into none, and
// that the sector table is symmetric. Border cases feed sector_de one angle each, with an empty
// optional where no sector applies, and a separate test compares the table's entries in pairs.
struct BorderCase {
    double d;
    std::optional<Sector> sector;
};

constexpr const char* nombres_sector[sectores_cantidad] = {"abajo_der", "der",       "arriba_der", "arriba",
                                                          "arriba_izq", "izq",       "abajo_izq"};

std::string nombre_caso(const BorderCase& c) {
    return "at_" + korbo_test::como_nombre(c.d) + "_" + (c.sector ? nombres_sector[static_cast<int>(*c.sector)] : "none");
}
void PrintTo(const BorderCase& c, std::ostream* os) { *os << nombre_caso(c); }

class AimSectors : public ::testing::TestWithParam<BorderCase> {};

TEST_P(AimSectors, EachDirectionFallsInItsSector) {
    EXPECT_EQ(sector_de(GetParam().d), GetParam().sector) << "d = " << GetParam().d;
}

INSTANTIATE_TEST_SUITE_P(
    Borders, AimSectors,
    ::testing::Values(BorderCase{245, std::nullopt}, BorderCase{270, std::nullopt}, BorderCase{294.9, std::nullopt},
                      BorderCase{295, Sector::abajo_der}, BorderCase{334.9, Sector::abajo_der},
                      BorderCase{335, Sector::der}, BorderCase{0, Sector::der}, BorderCase{24.9, Sector::der},
                      BorderCase{359.9, Sector::der}, BorderCase{25, Sector::arriba_der},
                      BorderCase{64.9, Sector::arriba_der}, BorderCase{65, Sector::arriba},
                      BorderCase{90, Sector::arriba}, BorderCase{114.9, Sector::arriba},
                      BorderCase{115, Sector::arriba_izq}, BorderCase{154.9, Sector::arriba_izq},
                      BorderCase{155, Sector::izq}, BorderCase{204.9, Sector::izq}, BorderCase{205, Sector::abajo_izq},
                      BorderCase{244.9, Sector::abajo_izq}),
    [](const auto& i) { return nombre_caso(i.param); });

// The sectors mirror each other about the vertical: angles, facings, frames, shapes and pushes.
TEST(AimSectors, LeftAndRightSectorsMirrorEachOther) {
    // Entry i pairs with 6 - i, so the table's order matters; entry 3 has no partner.
    for (int i = 0; i < 3; ++i) {
        const DatosSector& r = datos_sector[static_cast<size_t>(i)];
        const DatosSector& l = datos_sector[static_cast<size_t>(6 - i)];
        // A mirrored angle is 180 - a; the extra 360 keeps it positive before the remainder. For
        // example, 315 gives 225.
        EXPECT_DOUBLE_EQ(std::fmod(540 - r.angulo, 360), l.angulo) << i;
        EXPECT_EQ(r.mirada, -l.mirada);
        EXPECT_EQ(r.frame_suelo, l.frame_suelo);
        EXPECT_EQ(r.frame_aire, l.frame_aire);
        EXPECT_EQ(r.forma, l.forma);
        EXPECT_EQ(r.empuje_x, -l.empuje_x);
        EXPECT_EQ(r.empuje_y, l.empuje_y);
    }
    // Zero is its own opposite, so this sector favours neither side.
    EXPECT_EQ(datos(Sector::arriba).mirada, 0) << "straight up keeps the facing";
}

}  // namespace
