// One level from end to end on the real korbo-levels: saved in the editor and shared on one device,
// found, played and rated on another, and its rating seen back on the first.
#include <gtest/gtest.h>

#include <functional>

#include "community/contr_comunidad.h"
#include "community/contr_nivel_comunidad.h"
#include "community/servidor_local.h"
#include "editor/archivo_nivel.h"
#include "editor/contr_editor.h"
#include "engine/curl_http.h"
#include "engine/files.h"
#include "level/level_string.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

struct Dispositivo {
    TempDir dir;
    std::unique_ptr<World> w;

    explicit Dispositivo(const LevelServer& s) {
        w = std::make_unique<World>(WorldOptions{1, dir.path(), std::make_unique<engine::CurlHttp>(), s.url()});
        w->game().platform().set_language("en");
    }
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
    bool libre() { return w->g().jugabilidad == 1; }
    /// The message on screen, answered; "" when none.
    std::string mensaje() {
        auto& d = w->game().dialogs;
        if (!d.any_open()) return "";
        std::string t = d.open_dialogs().front().text;
        d.answer(1, "");
        w->step();
        return t;
    }
    const FilaNivel* fila(const std::string& nombre, int* indice = nullptr) {
        auto* c = w->room().first<contr_comunidad>();
        if (!c) return nullptr;
        for (int i = 0; i < filas_por_pagina; ++i)
            if (!c->filas[i].vacia && c->filas[i].nombre == nombre) {
                if (indice) *indice = i;
                return &c->filas[i];
            }
        return nullptr;
    }
};

std::string nivel_duelo() {
    std::vector<level::Piece> p;
    for (double x = 0; x <= 1248; x += 48) p.push_back({0, x, 624});
    p.push_back({48, 360, 576});
    p.push_back({48, 936, 576});
    return level::write_pieces(p);
}

TEST(SharingEndToEnd, FromAnEditorSaveToAnotherDevicesRating) {
    TempDir base;
    LevelServer server{base};
    ASSERT_GT(server.port(), 0) << "korbo-levels did not start (" << KORBO_LEVELS_BIN << ")";

    // Device A: a slot made earlier, opened, saved again under a new name from the editor, shared.
    Dispositivo a(server);
    ASSERT_TRUE(guardar_slot(engine::WorkDir(a.dir.path()), 2, "Draft", 4, nivel_duelo()));
    a.w->start("nivel_editor");
    a.w->step(2);
    a.w->g().tutorial_editor = 0;  // a player who has taken the editor's tour before
    a.tocar(columna_slot_x(2, 432), fila_slot_y(2));
    a.w->step(3);
    ASSERT_EQ(a.w->room().name(), "editor");
    a.tocar(1000, 40);  // save
    ASSERT_TRUE(a.w->game().dialogs.any_open()) << "the save asks for the level's name";
    a.w->game().dialogs.answer(1, "Viaje7");
    a.w->step(2);
    a.mensaje();  // whatever the save says
    ASSERT_TRUE(a.w->g().str.has_value()) << "the save keeps the level text it wrote";
    const std::string guardado = *a.w->g().str;
    a.tocar(1080, 40);  // share
    ASSERT_TRUE(a.esperar([&] { return a.w->game().dialogs.any_open(); })) << "the upload was never answered";
    EXPECT_EQ(a.mensaje(), "You have successfully shared your level!");

    // Device B: the newest list, the level, a bout, five stars.
    Dispositivo b(server);
    b.w->start("comunidad");
    ASSERT_TRUE(b.esperar([&] { return b.libre(); }));
    b.tocar(140, 238);
    int fila = -1;
    ASSERT_TRUE(b.esperar([&] { return b.libre() && b.fila("Viaje7", &fila); }));
    EXPECT_EQ(b.fila("Viaje7")->fondo, 4) << "shared with the editor's background";
    b.tocar(639, 349 + 47 * fila);
    ASSERT_TRUE(b.esperar([&] { return b.w->room().name() == "nivel_comunidad"; }));
    EXPECT_EQ(b.w->g().level_original, guardado) << "the other device plays what the editor saved";
    ASSERT_TRUE(b.esperar([&] { return b.libre(); }));
    b.w->g().temp = 1;
    b.w->step(125);
    b.tocar(860, 300);
    ASSERT_TRUE(b.esperar([&] { return b.w->room().name() == "comunidad"; }));
    EXPECT_EQ(b.mensaje(), "Rating saved!");

    // Device A again: the best list shows the other device's rating and play.
    a.w->game().goto_room("comunidad");
    a.w->step();
    ASSERT_TRUE(a.esperar([&] { return a.w->room().name() == "comunidad" && a.libre(); }));
    const FilaNivel* visto = a.fila("Viaje7");
    ASSERT_NE(visto, nullptr) << "the rated level is on the first page of the best";
    EXPECT_EQ(visto->puntuacion, 5);
    EXPECT_EQ(visto->jugado, 2);
}

}  // namespace
