// The editor's check control: the level being edited checked on a worker thread, the panel, and leaving mid-check.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "editor/comprobar_nivel.h"
#include "match/level_check.h"
#include "mundo_editor.h"

namespace {

using korbo_test::MundoEditor;
using korbo_test::TempDir;
using K = level::Kind;

constexpr int codigo(K k) { return level::code(k); }

std::string nivel(std::initializer_list<double> marcadores) {
    std::vector<level::Piece> p;
    for (int x = 0; x <= 1248; x += 48) p.push_back({codigo(K::bloque_normal), static_cast<double>(x), 672});
    for (double x : marcadores) p.push_back({codigo(K::contr_pos_jugadores), x, 624});
    return level::write_pieces(p);
}

// Frames go on while the bouts are played elsewhere; this waits for them, a frame at a time.
bool esperar(MundoEditor& m, comprobar_nivel& c) {
    const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (c.comprobando == 1 && std::chrono::steady_clock::now() < hasta) {
        m.w.step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return c.comprobando == 0;
}

TEST(EditorCheck, ChecksTheLevelAsItStandsAndATapClosesThePanelPlacingNothing) {
    TempDir dir;
    const std::string texto = nivel({216, 648, 1032});
    dir.write("nivel1_editor.txt", texto + "\n");
    MundoEditor m(dir.path());
    m.abrir(1);
    comprobar_nivel* c = m.w.room().first<comprobar_nivel>();
    ASSERT_NE(c, nullptr);
    m.tocar(760, 40);
    ASSERT_EQ(c->comprobando, 1);
    m.tocar(760, 40);  // started twice: the second tap does nothing
    ASSERT_TRUE(esperar(m, *c)) << "the check never ended";
    EXPECT_EQ(c->panel, 1);
    const LevelCheck* r = c->resultado();
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->outcome, CheckOutcome::played);
    CheckOptions o;
    o.threads = 1;
    const LevelCheck solo = check_level(texto, o);
    EXPECT_EQ(check_json(*r), check_json(solo)) << "the same figures as the check itself, whatever the threads";
    EXPECT_EQ(r->wins_by_spawn.size(), 3u);
    const size_t piezas = m.piezas().size();
    m.tocar(640, 300);
    EXPECT_EQ(c->panel, 0);
    EXPECT_EQ(m.piezas().size(), piezas) << "the tap that closes the panel places nothing";
    m.tocar(640, 300);
    EXPECT_EQ(m.piezas().size(), piezas + 1);
}

TEST(EditorCheck, OneMarkerIsReportedNotPlayedAndLeavingMidCheckWaitsForNothing) {
    {
        MundoEditor m;
        m.abrir(1);
        m.elegir(27);
        m.tocar(100, 300);
        comprobar_nivel* c = m.w.room().first<comprobar_nivel>();
        m.tocar(760, 40);
        ASSERT_TRUE(esperar(m, *c));
        ASSERT_NE(c->resultado(), nullptr);
        EXPECT_EQ(c->resultado()->outcome, CheckOutcome::too_few_markers);
        EXPECT_EQ(c->resultado()->bouts, 0);
    }
    TempDir dir;
    dir.write("nivel1_editor.txt", nivel({216, 648, 1032}) + "\n");
    MundoEditor m(dir.path());
    m.abrir(1);
    m.tocar(760, 40);
    ASSERT_EQ(m.w.room().first<comprobar_nivel>()->comprobando, 1);
    const auto antes = std::chrono::steady_clock::now();
    m.tocar(40, 40);  // back to the slot list while the bouts run
    m.w.step(1);
    EXPECT_EQ(m.w.room().name(), "nivel_editor");
    EXPECT_LT(std::chrono::steady_clock::now() - antes, std::chrono::seconds(20)) << "leaving stops the check";
}

}  // namespace
