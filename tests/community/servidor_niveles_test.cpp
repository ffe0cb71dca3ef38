// The requests the game sends to the level server and what it does with each reply status.
#include <gtest/gtest.h>

#include <functional>

#include "community/http_grabada.h"
#include "community/oyente.h"
#include "level/kind_codes.h"

using namespace korbo_test;

namespace {

constexpr const char* base = "http://levels.test:8088";
// Produced by the level writer instead of being spelled out, so the upload body and the download
// text are compared with what the format code really writes.
const std::string texto_nivel = level::write_pieces({{0, 0, 672}, {48, 648, 96}, {48, 300, 96}});

struct Client : ::testing::Test {
    // Borrowed: the World owns the fake. The pointer is replaced by each call of `abrir`, and
    // requests recorded before that call are gone with the old world.
    HttpGrabada* http = nullptr;
    std::unique_ptr<World> w;
    oyente_servidor* oyente = nullptr;

    // Each test starts with both optional rooms present. A test that needs another set-up calls
    // `abrir` again, which replaces the world, the fake and the listener together.
    void SetUp() override { abrir(true); }

    /// A world in a plain room; `con_salas` adds the browser and the shared-level room.
    void abrir(bool con_salas, const std::string& url = base) {
        // The raw pointer must be taken before the unique_ptr is moved into the options, because
        // `h` is empty after that.
        auto h = std::make_unique<HttpGrabada>();
        http = h.get();
        w = std::make_unique<World>(WorldOptions{1, "", std::move(h), url});
        registrar_oyente(*w);
        if (con_salas)
            for (const char* sala : {"comunidad", "nivel_comunidad"}) w->game().add_room(sala, {floor_row(672)});
        // Looked up again for each world, since the listener of the previous one does not outlive
        // it.
        oyente = sala_con_oyente(*w);
        // Input starts unlocked, so the 0 that the tests look for after a request can only come
        // from the request itself.
        g().jugabilidad = 1;
    }
    Globales& g() { return w->g(); }

    /// Hands one reply over between frames, as the network would.
    void responder(int handle, int status, std::string body = "") {
        // The reply is only queued here; the step that follows makes the game poll for it. Several
        // replies meant for the same frame therefore have to be queued directly, without this
        // helper.
        http->por_entregar.push_back({engine::AsyncReply::Source::http, handle, status, std::move(body)});
        w->step();
    }
    // Copies the texts of the dialogs still open, in their order. Nothing is closed, so messages
    // from earlier replies in the same test remain in the result.
    std::vector<std::string> mensajes() {
        std::vector<std::string> m;
        for (const auto& d : w->game().dialogs.open_dialogs()) m.push_back(d.text);
        return m;
    }
};

// --- what is sent ---

struct RequestCase {
    // Becomes the last part of the test's name, so it must be unique in its table and hold only
    // letters, digits and underscores.
    const char* name;
    // A common signature for request functions that take different arguments; each case binds its
    // own in a lambda.
    std::function<int(engine::Game&)> send;
    const char* path;
    std::string body;
    int Globales::*kept_in;  ///< null: nobody but the sender keeps the handle
};

class Requests : public Client, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(Requests, PostTheFormBodyToThePathLockInputAndKeepTheHandle) {
    const RequestCase& c = GetParam();
    // The world is new, so this is the first post and the handle is 1. For the download case
    // `enviar_id` must then be 1 and the other three fields -1.
    int handle = c.send(w->game());
    ASSERT_EQ(http->envios.size(), 1u);
    EXPECT_EQ(http->envios[0].url, std::string(base) + c.path);
    EXPECT_EQ(http->envios[0].cuerpo, c.body);
    EXPECT_EQ(handle, http->envios[0].handle) << "the request must return the handle the Http gave it";
    EXPECT_EQ(g().jugabilidad, 0) << "every request locks input until its reply";
    // All four fields are checked, not just the expected one, so a request that also writes its
    // handle elsewhere fails. A null `kept_in` equals none of them, which makes the upload case
    // demand -1 in all four.
    for (int Globales::*h : {&Globales::recibe_name, &Globales::enviar_id,
                                    &Globales::enviar_jugado, &Globales::enviar_puntuacion})
        EXPECT_EQ(g().*h, h == c.kept_in ? handle : -1) << "the handle belongs in exactly one place";
}

/// A case reads as its name in test listings and failures.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << std::string(c.name); }

// The bodies are compared as whole strings, so field order counts as well as values. Some fields
// do not come from the caller: the page size of 8 in the lists, and the starting
// `puntuacion=0&jugado=1` of an upload, whose caller passes only name, background number and text.
INSTANTIATE_TEST_SUITE_P(
    Eight, Requests,
    ::testing::Values(
        RequestCase{"newest", [](engine::Game& g) { return pedir_niveles(g, ListaNiveles::nuevos, 1); },
                    "/korbo_recibir_niveles_nuevos.php", "cantidad=8&pagina=1", &Globales::recibe_name},
        RequestCase{"best", [](engine::Game& g) { return pedir_niveles(g, ListaNiveles::mejores, 3); },
                    "/korbo_recibir_niveles_mejores.php", "cantidad=8&pagina=3", &Globales::recibe_name},
        RequestCase{"most_played", [](engine::Game& g) { return pedir_niveles(g, ListaNiveles::mas_jugados, 12); },
                    "/korbo_recibir_niveles_masjugados.php", "cantidad=8&pagina=12", &Globales::recibe_name},
        RequestCase{"search",
                    [](engine::Game& g) { return pedir_niveles(g, ListaNiveles::buscados, 2, "Castle9"); },
                    "/korbo_recibir_niveles_buscados.php", "cantidad=8&pagina=2&busqueda=Castle9",
                    &Globales::recibe_name},
        RequestCase{"search_word_only_on_the_search_list",
                    [](engine::Game& g) { return pedir_niveles(g, ListaNiveles::nuevos, 2, "Castle9"); },
                    "/korbo_recibir_niveles_nuevos.php", "cantidad=8&pagina=2", &Globales::recibe_name},
        RequestCase{"download", [](engine::Game& g) { return pedir_datos_nivel(g, "15"); }, "/korbo_recibir_datos.php",
                    "id=15", &Globales::enviar_id},
        RequestCase{"upload", [](engine::Game& g) { return enviar_nivel(g, "Castle", 3, texto_nivel); },
                    "/korbo_enviar_nivel.php",
                    "nombre=Castle&fondo=3&puntuacion=0&jugado=1&datos=" + texto_nivel, nullptr},
        RequestCase{"count_a_play", [](engine::Game& g) { return enviar_jugado_nivel(g, "15"); },
                    "/korbo_enviar_jugado.php", "id=15", &Globales::enviar_jugado},
        RequestCase{"rate", [](engine::Game& g) { return enviar_puntuacion_nivel(g, "15", 4); },
                    "/korbo_enviar_puntuacion.php", "id=15&puntuacion=4", &Globales::enviar_puntuacion}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Client, ABaseAddressWithATrailingSlashGivesTheSameAddress) {
    // The paths begin with a slash themselves, so plain joining would give two in a row; one of
    // them has to be dropped.
    abrir(false, std::string(base) + "/");
    pedir_datos_nivel(w->game(), "3");
    ASSERT_EQ(http->envios.size(), 1u);
    EXPECT_EQ(http->envios[0].url, std::string(base) + "/korbo_recibir_datos.php");
}

TEST_F(Client, TheBaseAddressDefaultsToTheBuildSetting) {
    // An empty address in the options selects the fallback, which the game reports through
    // `server_url()`.
    abrir(false, "");
    pedir_datos_nivel(w->game(), "3");
    ASSERT_EQ(http->envios.size(), 1u);
    EXPECT_EQ(http->envios[0].url, w->game().server_url() + "/korbo_recibir_datos.php");
    // Without this, an empty fallback would satisfy the comparison above with a bare path.
    EXPECT_FALSE(w->game().server_url().empty());
}

// --- what each reply status does ---

enum class Kind { list, download, upload, play, rate };

// Sends one request of the given kind with fixed arguments, leaving the world as the game would
// after sending: input locked and the handle kept where its reply is looked for.
int send(Kind k, engine::Game& g, oyente_servidor& o) {
    switch (k) {
        case Kind::list: return pedir_niveles(g, ListaNiveles::mejores, 1);
        case Kind::download: return pedir_datos_nivel(g, "12");
        // The upload is the one kind whose handle the request function does not keep in the
        // globals. It is stored in the listener here, before any reply can come, or the reply
        // would be ignored.
        case Kind::upload: return o.enviar_datos = enviar_nivel(g, "Castle", 2, texto_nivel);
        case Kind::play: return enviar_jugado_nivel(g, "12");
        // Leaves the switch for the return below it, so that the function has a return value on
        // the path after the switch too.
        case Kind::rate: break;
    }
    return enviar_puntuacion_nivel(g, "12", 5);
}

constexpr const char* error_en = "An error has occurred, make sure you are connected to the network and try again!";
constexpr const char* shared_en = "You have successfully shared your level!";
constexpr const char* rated_en = "Rating saved!";

struct StatusCase {
    const char* name;
    Kind kind;
    int status;
    std::string body;
    std::vector<std::string> messages;
    const char* room;  ///< the room after the reply
};

class ReplyStatus : public Client, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ReplyStatus, UnlocksInputAndDoesWhatTheStatusSays) {
    const StatusCase& c = GetParam();
    // The expected messages in the table are the English ones, so the language is set rather than
    // left to the platform.
    w->game().platform().set_language("en");
    int handle = send(c.kind, w->game(), *oyente);
    // Checked first because an unlocked state after the reply proves nothing unless the request
    // had locked it.
    ASSERT_EQ(g().jugabilidad, 0);
    responder(handle, c.status, c.body);
    EXPECT_EQ(g().jugabilidad, 1) << "every status of the awaited reply unlocks input";
    ASSERT_EQ(oyente->atendidas.size(), 1u) << "the reply to the request just sent must be taken";
    EXPECT_EQ(mensajes(), c.messages);
    // The room is compared one step after the reply, which gives a requested room change time to
    // happen.
    w->step();
    EXPECT_EQ(w->room().name(), c.room);
}

// One list row. It is read as id 12, then 3, then 4.5, then 7, then the name: the dot, comma,
// colon and underscore separate the fields and the semicolon ends the row.
const std::string page_body = "12.3,4.5:7_Name;";

/// A case reads as its name in test listings and failures.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << std::string(c.name); }

// Status -1 is a failure, 1 a notice that data is still arriving, 0 a finished reply. A finished
// upload is judged by the capital Os in its body: one in "OK 31" means stored, four in "OOOO bad
// level" mean refused, while two or none show no message. Even a status 1 unlocks input, although
// it does nothing else.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplyStatus,
    ::testing::Values(
        StatusCase{"list_failed", Kind::list, -1, "", {}, "sala_servidor"},
        StatusCase{"list_arriving", Kind::list, 1, "", {}, "sala_servidor"},
        StatusCase{"list_complete", Kind::list, 0, page_body, {}, "sala_servidor"},
        StatusCase{"download_failed", Kind::download, -1, "", {error_en}, "sala_servidor"},
        StatusCase{"download_arriving", Kind::download, 1, "", {}, "sala_servidor"},
        StatusCase{"download_complete", Kind::download, 0, "?" + texto_nivel + "?", {}, "nivel_comunidad"},
        StatusCase{"upload_failed", Kind::upload, -1, "", {error_en}, "sala_servidor"},
        StatusCase{"upload_arriving", Kind::upload, 1, "", {}, "sala_servidor"},
        StatusCase{"upload_stored", Kind::upload, 0, "OK 31", {shared_en}, "sala_servidor"},
        StatusCase{"upload_refused", Kind::upload, 0, "OOOO bad level", {error_en}, "sala_servidor"},
        StatusCase{"upload_two_Os_says_nothing", Kind::upload, 0, "OOps", {}, "sala_servidor"},
        StatusCase{"upload_no_O_says_nothing", Kind::upload, 0, "", {}, "sala_servidor"},
        StatusCase{"play_failed_is_silent", Kind::play, -1, "", {}, "sala_servidor"},
        StatusCase{"play_arriving", Kind::play, 1, "", {}, "sala_servidor"},
        StatusCase{"play_complete", Kind::play, 0, "whatever", {}, "sala_servidor"},
        StatusCase{"rate_failed", Kind::rate, -1, "", {error_en}, "sala_servidor"},
        StatusCase{"rate_arriving", Kind::rate, 1, "", {}, "sala_servidor"},
        StatusCase{"rate_complete", Kind::rate, 0, "whatever", {rated_en}, "comunidad"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Client, AListReplyFillsTheRowsAndAFailedOneEmptiesThem) {
    // Two rows arrive, so the third slot must stay at its default value.
    responder(pedir_niveles(w->game(), ListaNiveles::nuevos, 1), 0, page_body + "13.1,0:1_Other;");
    EXPECT_EQ(oyente->filas[0], (FilaNivel{"12", 3, 4.5, 7, "Name", false}));
    EXPECT_EQ(oyente->filas[1], (FilaNivel{"13", 1, 0, 1, "Other", false}));
    EXPECT_EQ(oyente->filas[2], FilaNivel{});

    int still = pedir_niveles(w->game(), ListaNiveles::nuevos, 2);
    responder(still, 1);
    EXPECT_EQ(oyente->filas[0].nombre, "Name") << "a still-arriving notice leaves the rows as they were";
    // The same handle is answered a second time. The status 1 notice must therefore leave the
    // request awaited, or this failure would be ignored and the old rows would stay.
    responder(still, -1);
    for (const FilaNivel& f : oyente->filas) EXPECT_EQ(f, FilaNivel{}) << "a failed list shows an empty page";
    EXPECT_TRUE(mensajes().empty()) << "a failed list is silent";
}

TEST_F(Client, ADownloadKeepsTheTextBetweenTheMarks) {
    // The letters outside the question marks must be dropped; only what lies between the two marks
    // is kept.
    responder(pedir_datos_nivel(w->game(), "12"), 0, "x?" + texto_nivel + "?y");
    EXPECT_EQ(g().level_original, texto_nivel);
}

TEST_F(Client, ADownloadFailureKeepsTheEarlierText) {
    // A marker text that no reply contains, so any write on the failure path would show.
    g().level_original = "earlier";
    responder(pedir_datos_nivel(w->game(), "12"), -1);
    EXPECT_EQ(g().level_original, "earlier");
}

TEST_F(Client, ADownloadOpensTheRealSharedLevelRoomWithTheText) {
    abrir(false);
    responder(pedir_datos_nivel(w->game(), "12"), 0, "?" + texto_nivel + "?");
    w->step();
    EXPECT_EQ(w->room().name(), "nivel_comunidad");
    EXPECT_EQ(g().level_original, texto_nivel);
    EXPECT_EQ(w->room().count(level::code(level::Kind::bloque_normal)), 1) << "the room is built from the text";
}

TEST_F(Client, ARatingOpensTheRealBrowserAndConfirms) {
    abrir(false);
    responder(enviar_puntuacion_nivel(w->game(), "12", 3), 0);
    w->step();
    EXPECT_EQ(w->room().name(), "comunidad");
    EXPECT_EQ(mensajes(), std::vector<std::string>{rated_en});
}

// --- replies nobody waits for ---

TEST_F(Client, AReplyToAReplacedListRequestChangesNothing) {
    // Both requests are lists and share one handle field, so the second overwrites the first:
    // handle 1 is forgotten and only handle 2 is awaited.
    int old = pedir_niveles(w->game(), ListaNiveles::nuevos, 1);
    int latest = pedir_niveles(w->game(), ListaNiveles::mejores, 1);
    responder(old, 0, page_body);
    EXPECT_EQ(g().jugabilidad, 0) << "the reply to a replaced request must not unlock input";
    EXPECT_EQ(oyente->filas[0], FilaNivel{}) << "nor fill the rows";
    EXPECT_TRUE(oyente->atendidas.empty());
    responder(latest, 0, page_body);
    EXPECT_EQ(oyente->filas[0].id, "12");
    EXPECT_EQ(g().jugabilidad, 1);
}

TEST_F(Client, AReplyWhoseHandleMatchesNothingChangesNothing) {
    // One request of every kind is left pending, with handles 1 to 5, so each handler has
    // something to wait for when the stranger's replies arrive.
    int list = pedir_niveles(w->game(), ListaNiveles::nuevos, 1);
    pedir_datos_nivel(w->game(), "12");
    oyente->enviar_datos = enviar_nivel(w->game(), "Castle", 2, texto_nivel);
    enviar_jugado_nivel(w->game(), "12");
    enviar_puntuacion_nivel(w->game(), "12", 4);
    Globales before = g();
    int stranger = 999;
    // The body holds something for every kind that reads one: an "OK" for the upload, a marked
    // text for the download and a row for the list. A handler that skipped the handle check would
    // leave a trace.
    for (int status : {-1, 0, 1}) responder(stranger, status, "OK 1 ?" + texto_nivel + "? 12.3,4.5:7_Name;");
    // a dialog answer numbered like a pending request is not that request's reply
    http->por_entregar.push_back({engine::AsyncReply::Source::dialog, list, 0, page_body});
    w->step();
    EXPECT_TRUE(oyente->atendidas.empty());
    EXPECT_EQ(g().jugabilidad, 0);
    EXPECT_EQ(g().level_original, before.level_original);
    EXPECT_EQ(oyente->filas[0], FilaNivel{});
    EXPECT_TRUE(mensajes().empty());
    EXPECT_EQ(w->room().name(), "sala_servidor");
}

TEST_F(Client, AnUploadReplyIsTheButtonsOnlyWhenItKeptThatHandle) {
    // The handle is deliberately not put in `enviar_datos`, unlike in `send`. The reply then
    // belongs to nobody here, and input stays locked.
    int upload = enviar_nivel(w->game(), "Castle", 2, texto_nivel);
    responder(upload, 0, "OK 7");
    EXPECT_TRUE(oyente->atendidas.empty()) << "this listener kept no upload handle";
    EXPECT_EQ(g().jugabilidad, 0);
}

TEST_F(Client, RepliesToSeveralOutstandingRequestsAreEachMatchedByHandle) {
    int play = enviar_jugado_nivel(w->game(), "12");
    int rate = enviar_puntuacion_nivel(w->game(), "12", 2);
    // Queued directly so that both replies arrive in one step, and in the reverse of the order
    // they were sent. Matching by arrival order would show no error, because a failed play count
    // is silent.
    http->por_entregar.push_back({engine::AsyncReply::Source::http, rate, -1, ""});
    http->por_entregar.push_back({engine::AsyncReply::Source::http, play, 0, ""});
    w->step();
    ASSERT_EQ(oyente->atendidas.size(), 2u);
    EXPECT_EQ(mensajes(), std::vector<std::string>{error_en}) << "only the failed rating speaks";
}

// --- the messages in every language ---

enum class Message { error, shared, rated };

struct LanguageCase {
    const char* name;
    const char* language;
    Message message;
    const char* text;
};

class Messages : public Client, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(Messages, AreShownInTheDevicesLanguageWhenTheReplyComes) {
    const LanguageCase& c = GetParam();
    w->game().platform().set_language("es");  // the language at sending time does not count
    int handle = c.message == Message::rated ? send(Kind::rate, w->game(), *oyente) : send(Kind::upload, w->game(), *oyente);
    w->game().platform().set_language(c.language);
    // An error is a failed upload, with status -1 and an empty body; a shared level is a finished
    // upload with one capital O; a saved rating needs only status 0.
    responder(handle, c.message == Message::error ? -1 : 0, c.message == Message::shared ? "OK 1" : "");
    EXPECT_EQ(mensajes(), std::vector<std::string>{c.text});
}

/// A case reads as its name in test listings and failures.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << std::string(c.name); }

// Codes without a translation, here "ru", "de" and the empty one, must fall back to English
// instead of showing nothing.
INSTANTIATE_TEST_SUITE_P(
    Languages, Messages,
    ::testing::Values(
        LanguageCase{"error_es", "es", Message::error,
                     "Ha ocurrido un error, asegurese de estar conectado a internet y vuelva a intentarlo !"},
        LanguageCase{"error_pt", "pt", Message::error,
                     "Ocorreu um erro, certifique-se de estar conectado à Internet e tente novamente!"},
        LanguageCase{"error_it", "it", Message::error,
                     "Si è verificato un errore, assicurarsi di essere connessi a Internet e provare di nuovo!"},
        LanguageCase{"error_fr", "fr", Message::error,
                     "Une erreur est survenue, assurez-vous d'être connecté à Internet et essayez à nouveau!"},
        LanguageCase{"error_en", "en", Message::error, error_en},
        LanguageCase{"error_ru_is_english", "ru", Message::error, error_en},
        LanguageCase{"shared_es", "es", Message::shared, "Se ha compartido correctamente tu nivel!"},
        LanguageCase{"shared_pt", "pt", Message::shared, "Você compartilhou com êxito o seu nível!"},
        LanguageCase{"shared_it", "it", Message::shared, "Hai condiviso con successo il tuo livello!"},
        LanguageCase{"shared_fr", "fr", Message::shared, "Vous avez partagé avec succès votre niveau!"},
        LanguageCase{"shared_en", "en", Message::shared, shared_en},
        LanguageCase{"shared_de_is_english", "de", Message::shared, shared_en},
        LanguageCase{"rated_es", "es", Message::rated, "Puntuación concretada!"},
        LanguageCase{"rated_pt", "pt", Message::rated, "Avaliação registrada!"},
        LanguageCase{"rated_it", "it", Message::rated, "Valutazione registrata!"},
        LanguageCase{"rated_fr", "fr", Message::rated, "Note enregistrée!"},
        LanguageCase{"rated_en", "en", Message::rated, rated_en},
        LanguageCase{"rated_empty_code_is_english", "", Message::rated, rated_en}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
