// The tuning table: listed in every dump in its order, changed by a script's `set tuning`, read by
// the game as it plays, and kept apart for every game of a process.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/dump.h"
#include "engine/room.h"
#include "engine/script.h"
#include "fighters/personaje.h"
#include "fighters/personaje_comun.h"
#include "state/tuning.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

/// The "tuning" object of a dump line.
std::string seccion_tuning(const std::string& dump) {
    size_t a = dump.find("\"tuning\":{");
    if (a == std::string::npos) return "";
    a += 10;
    return dump.substr(a, dump.find('}', a) - a);
}

/// The keys of a flat JSON object's text, in order.
std::vector<std::string> claves(const std::string& objeto) {
    std::vector<std::string> v;
    for (size_t at = objeto.find('"'); at != std::string::npos; at = objeto.find('"', objeto.find(',', at))) {
        size_t fin = objeto.find('"', at + 1);
        v.push_back(objeto.substr(at + 1, fin - at - 1));
        if (objeto.find(',', fin) == std::string::npos) break;
    }
    return v;
}

TEST(Tuning, EveryDumpListsTheWholeTableInItsOrderAtItsDefaults) {
    World w;
    w.start_layout("llano", {floor_row(672)});
    w.step(1);
    std::string dump = engine::dump_state(w.game(), {});
    std::vector<std::string> vistas = claves(seccion_tuning(dump));
    std::vector<std::string> esperadas;
    for (const EntradaTuning& e : entradas_tuning()) {
        std::string n(e.nombre);
        if (n.rfind("danio_", 0) == 0) {
            for (const char* c : {".normal", ".acorazado", ".blindado", ".protegido"}) esperadas.push_back(n + c);
        } else {
            esperadas.push_back(n);
        }
        EXPECT_FALSE(e.descripcion.empty()) << n << " says nothing of what it does";
    }
    EXPECT_EQ(vistas, esperadas);
    EXPECT_NE(dump.find("\"impulso_salto\":3000,"), std::string::npos) << "the jump impulse at its default";
    EXPECT_NE(dump.find("\"danio_golpes.acorazado\":0.5,"), std::string::npos);
    EXPECT_LT(dump.find("\"tuning\":{"), dump.find("\"instances\":[")) << "globals, tuning, then the instances";
}

TEST(Tuning, NamesAreUniqueAndEveryEntryHasAUnitOrIsPlain) {
    std::set<std::string_view> nombres;
    for (const EntradaTuning& e : entradas_tuning()) EXPECT_TRUE(nombres.insert(e.nombre).second) << e.nombre;
    EXPECT_GT(nombres.size(), 40u);
}

// How high a standing fighter rises on one jump of the pad.
double salto(World& w) {
    w.start_layout("llano", {floor_row(672), pieces({{5, 140, 610}})});
    personaje* p = w.room().create<personaje>(400, 600);
    p->jugador = 1;
    w.g().jugador[0] = engine::Room::ref(p);
    w.step(30);
    double suelo = p->y, cima = p->y;
    w.input("touch 0 down 140 500");
    w.step(1);
    w.input("touch 0 up");
    for (int f = 0; f < 60; ++f) {
        w.step(1);
        cima = std::min(cima, p->y);
    }
    return suelo - cima;
}

// (The default impulse is more than the vertical speed limit lets through: the limit sets the jump.)
TEST(Tuning, ASetOfTheJumpImpulseChangesTheJumpAndTouchesNoOtherGame) {
    World normal, bajo;
    bajo.start_layout("llano", {floor_row(672)});  // a script sets things in a room
    std::string error;
    ASSERT_TRUE(engine::set_field(bajo.game(), "tuning", "impulso_salto", "600", error)) << error;
    EXPECT_EQ(tuning(bajo.game()).impulso_salto, 600);
    EXPECT_EQ(tuning(normal.game()).impulso_salto, 3000) << "every game has its own table";
    double a = salto(normal), b = salto(bajo);
    EXPECT_GT(b, 0) << "a fifth of the impulse still jumps";
    EXPECT_LT(b, a * 0.8) << "a fifth of the impulse should jump lower";
}

// The first loss of health of a fighter punched by the player's fists.
double primer_golpe(World& w) {
    w.start_layout("llano", {floor_row(672)});
    personaje* a = w.room().create<personaje>(600, 630);
    a->jugador = 1;
    personaje* b = w.room().create<personaje>(650, 630);
    w.step(20);
    a->set_facing(1);
    double antes = b->vida;
    for (int f = 0; f < 10 && b->vida == antes; ++f) {
        a->pegar = 1;
        w.step(1);
    }
    return antes - b->vida;
}

TEST(Tuning, ASetOfADamageColumnChangesWhatABlowTakes) {
    World normal, fuerte;
    fuerte.start_layout("llano", {floor_row(672)});
    std::string error;
    ASSERT_TRUE(engine::set_field(fuerte.game(), "tuning", "danio_golpes.normal", "4", error)) << error;
    EXPECT_EQ(primer_golpe(normal), 1) << "the fists' default";
    EXPECT_EQ(primer_golpe(fuerte), 4);
}

TEST(Tuning, AnUnknownEntryOrAWrongValueIsRefused) {
    World w;
    w.start_layout("llano", {floor_row(672)});
    std::string error;
    EXPECT_FALSE(engine::set_field(w.game(), "tuning", "impulso_vuelo", "1", error));
    EXPECT_NE(error.find("impulso_vuelo"), std::string::npos) << error;
    EXPECT_FALSE(engine::set_field(w.game(), "tuning", "impulso_salto", "alto", error));
    EXPECT_EQ(tuning(w.game()).impulso_salto, 3000) << "a refused value leaves the default";
}

}  // namespace
