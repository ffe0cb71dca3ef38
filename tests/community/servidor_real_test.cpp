// The browser and the shared level against the real korbo-levels: levels another device shared are
// browsed, downloaded, played and rated by taps, and the server keeps the play and the rating.
#include <gtest/gtest.h>

#include <functional>

#include "community/contr_comunidad.h"
#include "community/contr_nivel_comunidad.h"
#include "community/servidor_local.h"
#include "engine/curl_http.h"
#include "level/level_string.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

std::string nivel_duelo() {
    std::vector<level::Piece> p;
    for (double x = 0; x <= 1248; x += 48) p.push_back({0, x, 624});
    p.push_back({48, 360, 576});
    p.push_back({48, 936, 576});
    return level::write_pieces(p);
}

struct ServidorReal : ::testing::Test {
    TempDir dir;
    LevelServer server{dir};
    TempDir dispositivo;
    std::unique_ptr<World> w;

    void SetUp() override {
        ASSERT_GT(server.port(), 0) << "korbo-levels did not start (" << KORBO_LEVELS_BIN << ")";
    }
    void abrir() {
        w = std::make_unique<World>(
            WorldOptions{1, dispositivo.path(), std::make_unique<engine::CurlHttp>(), server.url()});
        w->game().platform().set_language("en");
    }
    /// Steps frames as the game runs them until the condition holds.
    bool esperar(const std::function<bool()>& hecho) {
        for (int f = 0; f < 3000; ++f) {
            if (hecho()) return true;
            w->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return hecho();
    }
    void tocar(double x, double y) {
        w->input("touch 0 down " + std::to_string(x) + " " + std::to_string(y));
        w->step();
        w->input("touch 0 up");
        w->step();
    }
    bool desbloqueado() { return w->g().jugabilidad == 1; }
    /// The row of the page that shows a level of this name, or -1.
    int fila(const std::string& nombre) {
        auto* c = w->room().first<contr_comunidad>();
        if (!c) return -1;
        for (int i = 0; i < filas_por_pagina; ++i)
            if (!c->filas[i].vacia && c->filas[i].nombre == nombre) return i;
        return -1;
    }
    std::string compartir(const std::string& nombre, int fondo) {
        return pedir_al_servidor(server, "/korbo_enviar_nivel.php",
                                 "nombre=" + nombre + "&fondo=" + std::to_string(fondo) +
                                     "&puntuacion=0&jugado=1&datos=" + nivel_duelo());
    }
};

TEST_F(ServidorReal, ALevelIsBrowsedDownloadedPlayedAndRatedByTaps) {
    for (int i = 0; i < 10; ++i) ASSERT_NE(compartir("Otro" + std::to_string(i), 1 + i % 5), "");
    ASSERT_NE(compartir("Viaje7", 3), "");
    abrir();
    w->start("comunidad");
    ASSERT_TRUE(esperar([&] { return desbloqueado(); })) << "the first page never came";
    EXPECT_EQ(w->g().niv_mejores, 1);

    tocar(140, 238);  // newest
    // A notice that the reply is arriving unlocks input before the rows are in: wait for both.
    ASSERT_TRUE(esperar([&] { return desbloqueado() && fila("Viaje7") >= 0; }));
    const int f = fila("Viaje7");
    ASSERT_GE(f, 0) << "the newest level is not on the first page of the newest";
    tocar(1130, 154);
    ASSERT_TRUE(esperar([&] { return desbloqueado() && fila("Otro0") >= 0; }));
    EXPECT_EQ(fila("Otro0"), 2) << "page 2 of eleven levels holds the three oldest";
    tocar(870, 154);
    ASSERT_TRUE(esperar([&] { return desbloqueado() && fila("Viaje7") == f; }));

    tocar(639, 349 + 47 * f);
    ASSERT_TRUE(esperar([&] { return w->room().name() == "nivel_comunidad"; })) << "the download never opened";
    EXPECT_EQ(w->g().level_original, nivel_duelo());
    EXPECT_EQ(w->g().fondo, 3);
    ASSERT_TRUE(esperar([&] { return w->g().enviar_jugado >= 0 && desbloqueado(); }));
    w->step(3);
    EXPECT_EQ(w->room().count(level::code(level::Kind::personaje)), 2);

    w->g().temp = 1;
    w->step(125);
    ASSERT_EQ(w->room().first<contr_nivel_comunidad>()->puntuar, 3);
    tocar(860, 300);  // five stars
    ASSERT_TRUE(esperar([&] { return w->room().name() == "comunidad"; })) << "the rating was never confirmed";
    ASSERT_TRUE(w->game().dialogs.any_open());
    EXPECT_EQ(w->game().dialogs.open_dialogs().front().text, "Rating saved!");

    // What the server kept, as any other device asks for it.
    PaginaNiveles mejores = leer_lista_niveles(pedir_al_servidor(server, "/korbo_recibir_niveles_mejores.php",
                                                                 "cantidad=8&pagina=1"));
    ASSERT_FALSE(mejores[0].vacia);
    EXPECT_EQ(mejores[0].nombre, "Viaje7") << "the only rated level leads the best list";
    EXPECT_EQ(mejores[0].puntuacion, 5);
    EXPECT_EQ(mejores[0].jugado, 2) << "the upload's one play and this device's";
}

TEST_F(ServidorReal, ASearchFromTheFieldFindsALevelByPartOfItsName) {
    ASSERT_NE(compartir("CastleNine", 2), "");
    ASSERT_NE(compartir("Bridge", 2), "");
    abrir();
    w->start("comunidad");
    ASSERT_TRUE(esperar([&] { return desbloqueado(); }));
    tocar(955, 238);
    ASSERT_TRUE(w->game().dialogs.any_open());
    w->game().dialogs.answer(1, "castle!");
    w->step();
    tocar(1190, 238);
    ASSERT_TRUE(esperar([&] { return desbloqueado() && fila("CastleNine") >= 0; }));
    EXPECT_EQ(fila("Bridge"), -1);
}

}  // namespace
