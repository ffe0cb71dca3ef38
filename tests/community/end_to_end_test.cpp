// The game's client against a real korbo-levels: share, list, download, count a play, rate, list again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "community/oyente.h"
#include "community/servidor_local.h"
#include "engine/curl_http.h"

using namespace korbo_test;

namespace {

struct EndToEnd : ::testing::Test {
    // The order of these members matters: the server keeps its database in dir and the world talks
    // to the server. Destruction runs upwards, so the world goes first, then the server, then the
    // directory.
    TempDir dir;
    LevelServer server{dir};
    std::unique_ptr<World> w;
    oyente_servidor* oyente = nullptr;

    void SetUp() override {
        ASSERT_GT(server.port(), 0) << "korbo-levels did not start (" << KORBO_LEVELS_BIN << ")";
        w = std::make_unique<World>(WorldOptions{1, "", std::make_unique<engine::CurlHttp>(), server.url()});
        w->game().platform().set_language("en");
        registrar_oyente(*w);
        // The download and the rating lead to the browser and the shared level: here plain rooms
        // with a listener of their own, so that only the client is under test.
        for (const char* sala : {"comunidad", "nivel_comunidad"})
            w->game().add_room(sala, {floor_row(672), pieces({{oyente_servidor::code_of, 0, 0}})});
        oyente = sala_con_oyente(*w);
    }
    /// The listener of the room the game is in.
    oyente_servidor* o() { return w->room().first<oyente_servidor>(); }

    /// Steps frames as the game runs them until the listener has taken the final reply to `handle`.
    engine::AsyncReply esperar(int handle) {
        for (int frame = 0; frame < 3000; ++frame) {
            w->step();
            for (const engine::AsyncReply& r : o()->atendidas)
                if (r.handle == handle && r.status != 1) return r;
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        ADD_FAILURE() << "no reply to request " << handle << " within 3000 frames";
        return {engine::AsyncReply::Source::http, handle, 99, ""};
    }
    /// The message shown, answered so the next one stands alone.
    std::string mensaje() {
        auto& d = w->game().dialogs;
        if (!d.any_open()) return "(none)";
        std::string text = d.open_dialogs().front().text;
        EXPECT_EQ(d.open_dialogs().size(), 1u);
        while (d.any_open()) d.answer(1, "");
        return text;
    }
    const FilaNivel* fila(const std::string& nombre) {
        for (const FilaNivel& f : o()->filas)
            if (!f.vacia && f.nombre == nombre) return &f;
        return nullptr;
    }
};

TEST_F(EndToEnd, ALevelTravelsFromSharingToRating) {
    engine::Game& game = w->game();
    const std::string texto = level::write_pieces({{0, 0, 672}, {0, 48, 672}, {7, 96, 624}, {48, 648, 96}, {48, 312, 96}});

    // The handle must be stored before the first frame runs: on_async passes it to
    // recibir_nivel_enviado, which needs it to know the reply to this upload.
    oyente->enviar_datos = enviar_nivel(game, "Viaje7", 4, texto);
    // It is 0 from the upload request until its reply has been handled, and then 1 again.
    EXPECT_EQ(w->g().jugabilidad, 0);
    EXPECT_EQ(esperar(oyente->enviar_datos).status, 0);
    EXPECT_EQ(mensaje(), "You have successfully shared your level!");
    EXPECT_EQ(w->g().jugabilidad, 1);

    EXPECT_EQ(esperar(pedir_niveles(game, ListaNiveles::nuevos, 1)).status, 0);
    const FilaNivel* nuevo = fila("Viaje7");
    ASSERT_NE(nuevo, nullptr) << "the shared level is not on the first page of the newest";
    EXPECT_EQ(nuevo->fondo, 4);
    EXPECT_EQ(nuevo->puntuacion, 0);
    // A newly shared level is listed with one play, so the one counted below makes it 2.
    EXPECT_EQ(nuevo->jugado, 1);
    // Copied because the best list asked for later rewrites the rows that nuevo points into.
    const std::string id = nuevo->id;

    EXPECT_EQ(esperar(pedir_datos_nivel(game, id)).status, 0);
    EXPECT_EQ(w->g().level_original, texto) << "the downloaded text must be the shared one, exactly";

    EXPECT_EQ(esperar(enviar_jugado_nivel(game, id)).status, 0);
    EXPECT_EQ(mensaje(), "(none)") << "a counted play says nothing";

    EXPECT_EQ(esperar(enviar_puntuacion_nivel(game, id, 4)).status, 0);
    EXPECT_EQ(mensaje(), "Rating saved!");

    EXPECT_EQ(esperar(pedir_niveles(game, ListaNiveles::mejores, 1)).status, 0);
    const FilaNivel* mejor = fila("Viaje7");
    ASSERT_NE(mejor, nullptr);
    EXPECT_EQ(mejor->id, id);
    EXPECT_EQ(mejor->puntuacion, 4) << "the rating must show in the best list";
    EXPECT_EQ(mejor->jugado, 2) << "the counted play must show in the best list";

    // The search text is in lower case while the name has a capital V, so the match must ignore
    // case as well.
    EXPECT_EQ(esperar(pedir_niveles(game, ListaNiveles::buscados, 1, "viaje")).status, 0);
    ASSERT_NE(fila("Viaje7"), nullptr) << "a search for part of the name finds it";
    EXPECT_EQ(esperar(pedir_niveles(game, ListaNiveles::mas_jugados, 2)).status, 0);
    EXPECT_EQ(fila("Viaje7"), nullptr) << "page 2 of a one-level list is empty";
    EXPECT_EQ(w->g().jugabilidad, 1);
}

TEST_F(EndToEnd, ALevelTheServerRefusesShowsTheErrorMessage) {
    oyente->enviar_datos = enviar_nivel(w->game(), "Roto", 9, level::write_pieces({{0, 0, 672}}));
    // Status 0 only says that the reply came whole. The refusal is in its body, and the handler
    // turns that into the error message; jugabilidad must return to 1 here too.
    EXPECT_EQ(esperar(oyente->enviar_datos).status, 0);
    EXPECT_EQ(mensaje(), "An error has occurred, make sure you are connected to the network and try again!");
    EXPECT_EQ(w->g().jugabilidad, 1);
}

TEST_F(EndToEnd, ARefusalOfTheServerIsStillACompleteReply) {
    EXPECT_EQ(esperar(enviar_puntuacion_nivel(w->game(), "424242", 5)).status, 0)
        << "the server's refusal is still a complete reply";
    EXPECT_EQ(esperar(pedir_niveles(w->game(), ListaNiveles::mejores, 1)).status, 0);
    for (const FilaNivel& f : o()->filas) EXPECT_TRUE(f.vacia) << "the list of an empty server has no rows";
}

}  // namespace
