// The browser and the shared level against servers that are not the game's: none at the address, one
// that never answers, garbage, empty bodies, a thousand records, odd names, ten megabytes, and a reply
// after the player has left. Each ends in the error message or an empty page, unlocked, with nothing
// torn.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <thread>

#include "community/contr_comunidad.h"
#include "community/contr_nivel_comunidad.h"
#include "community/listas_niveles.h"
#include "engine/curl_http.h"
#include "fighters/personaje.h"
#include "level/level_string.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

/// What a bad server does with a request.
enum class Trato { bien, callado, basura, vacio, mil, nombres_raros, enorme };

constexpr long espera_ms = 700;  ///< the tests' client gives up after this

std::string nivel_bueno() {
    std::vector<level::Piece> p;
    for (double x = 0; x <= 1248; x += 48) p.push_back({0, x, 624});
    p.push_back({48, 360, 576});
    p.push_back({48, 936, 576});
    return level::write_pieces(p);
}

/// A server on a free loopback port that treats the lists, the downloads and the rest as it is told.
class ServidorMalo {
public:
    std::atomic<Trato> listas{Trato::bien}, datos{Trato::bien}, resto{Trato::bien};
    std::atomic<int> pedidos{0};

    ServidorMalo() {
        svr_.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            ++pedidos;
            const std::string& p = req.path;
            Trato t = p.find("recibir_niveles") != std::string::npos ? listas.load()
                      : p.find("recibir_datos") != std::string::npos ? datos.load()
                                                                     : resto.load();
            res.set_content(cuerpo(t, p), "text/plain");
        });
        port_ = svr_.bind_to_any_port("127.0.0.1");
        runner_ = std::thread([this] { svr_.listen_after_bind(); });
        for (int i = 0; i < 2000 && !svr_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ServidorMalo() {
        soltar();
        svr_.stop();
        runner_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    /// Lets the silent requests answer at last.
    void soltar() {
        std::lock_guard lock(m_);
        suelto_ = true;
        cv_.notify_all();
    }

private:
    std::string cuerpo(Trato t, const std::string& ruta) {
        switch (t) {
            case Trato::bien:
                if (ruta.find("recibir_niveles") != std::string::npos) return "12.3,4.5:7_Castle;40.1,0:1_Bridge;";
                if (ruta.find("recibir_datos") != std::string::npos) return "?" + nivel_bueno() + "?";
                return "OK";
            case Trato::callado: {
                std::unique_lock lock(m_);
                cv_.wait_for(lock, std::chrono::seconds(20), [this] { return suelto_; });
                return ruta.find("recibir_niveles") != std::string::npos ? "99.1,5:5_Late;" : "late";
            }
            case Trato::basura: {
                std::string b;
                uint32_t x = 12345;
                for (int i = 0; i < 5000; ++i) b += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
                return b;
            }
            case Trato::vacio: return "";
            case Trato::mil: {
                std::string b;
                for (int i = 1; i <= 1000; ++i) b += std::to_string(i) + ".2,3:" + std::to_string(i) + "_L" + std::to_string(i) + ";";
                return b;
            }
            case Trato::nombres_raros:
                return std::string("1.1,1:1_\x01\x02\xff\xfe;2.2,2:2_") + std::string(5000, 'x') + ";3.3,3:3_a\tb\nc;" +
                       std::string("4.4,4:4_\0zero;", 14) + "5.5,1:1_;";
            case Trato::enorme: return std::string(10 * 1024 * 1024, 'A');
        }
        return "";
    }

    httplib::Server svr_;
    int port_ = -1;
    std::thread runner_;
    std::mutex m_;
    std::condition_variable cv_;
    bool suelto_ = false;
};

/// A loopback port that nothing listens on (bound once to find it, then closed).
std::string sin_servidor() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(s);
    return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
}

struct Malos : ::testing::Test {
    ServidorMalo servidor;
    TempDir dispositivo;
    std::unique_ptr<World> w;

    void abrir(const std::string& url) {
        const engine::CurlHttp::Limits corta{300, espera_ms, 1 << 20};
        w = std::make_unique<World>(WorldOptions{1, dispositivo.path(), std::make_unique<engine::CurlHttp>(corta), url});
        w->game().platform().set_language("en");
    }
    /// Steps frames as the game runs them until the condition holds or `ms` of wall time pass.
    bool esperar(const std::function<bool()>& hecho, int ms = 5000) {
        auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < fin) {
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
    contr_comunidad* navegador() { return w->room().first<contr_comunidad>(); }
    int filas_llenas() {
        int n = 0;
        if (auto* c = navegador())
            for (const FilaNivel& f : c->filas) n += !f.vacia;
        return n;
    }
    std::vector<std::string> mensajes() {
        std::vector<std::string> m;
        for (const auto& d : w->game().dialogs.open_dialogs()) m.push_back(d.text);
        return m;
    }
    /// The browser with its first page in, the lists served well.
    void navegador_listo() {
        abrir(servidor.url());
        w->start("comunidad");
        ASSERT_TRUE(esperar([&] { return libre() && filas_llenas() == 2; }));
    }
};

const std::string error_en = "An error has occurred, make sure you are connected to the network and try again!";

struct ListaMala {
    const char* name;
    Trato trato;
    bool sin_servidor;
    int filas;
};
void PrintTo(const ListaMala& c, std::ostream* os) { *os << c.name; }

class ListasMalas : public Malos, public ::testing::WithParamInterface<ListaMala> {};

TEST_P(ListasMalas, GiveAnEmptyPageOrWhatReadsAndUnlockWithoutAMessage) {
    const ListaMala& c = GetParam();
    servidor.listas = c.trato;
    abrir(c.sin_servidor ? sin_servidor() : servidor.url());
    auto desde = std::chrono::steady_clock::now();
    w->start("comunidad");
    EXPECT_EQ(w->g().jugabilidad, 0);
    // A notice that the reply is arriving unlocks input before its body is in: wait for the rows too.
    ASSERT_TRUE(esperar([&] { return libre() && filas_llenas() == c.filas; })) << "input locked for good";
    auto tardo = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - desde);
    if (c.trato == Trato::callado) {
        EXPECT_GE(tardo.count(), espera_ms - 50) << "the client waits as long as it was told";
        EXPECT_LT(tardo.count(), espera_ms + 3000);
    }
    EXPECT_EQ(filas_llenas(), c.filas);
    EXPECT_TRUE(mensajes().empty()) << "a list that fails says nothing";
    w->step(30);  // and it still draws and steps
    EXPECT_EQ(w->room().name(), "comunidad");
}

INSTANTIATE_TEST_SUITE_P(
    Servers, ListasMalas,
    ::testing::Values(ListaMala{"no_server", Trato::bien, true, 0}, ListaMala{"never_answers", Trato::callado, false, 0},
                      ListaMala{"garbage", Trato::basura, false, 0}, ListaMala{"empty_body", Trato::vacio, false, 0},
                      ListaMala{"a_thousand_records", Trato::mil, false, 8},
                      ListaMala{"odd_names", Trato::nombres_raros, false, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Malos, OddNamesAreShownAsMarksAndLongOnesCut) {
    servidor.listas = Trato::nombres_raros;
    abrir(servidor.url());
    w->start("comunidad");
    ASSERT_TRUE(esperar([&] { return libre() && filas_llenas() == 5; }));
    const auto& f = navegador()->filas;
    EXPECT_EQ(nombre_mostrado(f[0].nombre), "????");
    EXPECT_EQ(nombre_mostrado(f[1].nombre), std::string(13, 'x') + "...");
    EXPECT_EQ(nombre_mostrado(f[3].nombre), "?zero");
    EXPECT_EQ(f[4].nombre, "");
}

struct DescargaMala {
    const char* name;
    Trato trato;
    const char* sala;  ///< where the game is once the reply came
    bool error;
};
void PrintTo(const DescargaMala& c, std::ostream* os) { *os << c.name; }

class DescargasMalas : public Malos, public ::testing::WithParamInterface<DescargaMala> {};

TEST_P(DescargasMalas, ShowTheErrorAndStayOrOpenWhatCameWithoutCrashing) {
    const DescargaMala& c = GetParam();
    navegador_listo();
    servidor.datos = c.trato;
    tocar(639, 349);
    EXPECT_GE(w->g().enviar_id, 0) << "the row sent its download";  // a quick reply may have unlocked already
    ASSERT_TRUE(esperar([&] { return w->game().dialogs.any_open() || w->room().name() != "comunidad"; }))
        << "no outcome";
    w->step(3);
    EXPECT_TRUE(libre() || w->room().name() == "nivel_comunidad") << "input locked for good";
    EXPECT_EQ(w->room().name(), c.sala);
    EXPECT_EQ(mensajes(), c.error ? std::vector<std::string>{error_en} : std::vector<std::string>{});
    if (std::string(c.sala) == "nivel_comunidad") {
        EXPECT_EQ(w->room().count<personaje>(), 2) << "whatever came, the bout has its two fighters";
        w->step(200);
    } else {
        EXPECT_EQ(filas_llenas(), 2) << "a failed download leaves the page as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Servers, DescargasMalas,
    ::testing::Values(DescargaMala{"never_answers", Trato::callado, "comunidad", true},
                      DescargaMala{"ten_megabytes", Trato::enorme, "comunidad", true},
                      DescargaMala{"garbage", Trato::basura, "nivel_comunidad", false},
                      DescargaMala{"empty_body", Trato::vacio, "nivel_comunidad", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Malos, AReplyAfterThePlayerLeftTheBrowserChangesNothing) {
    servidor.listas = Trato::callado;
    abrir(servidor.url());
    w->start("comunidad");
    w->step(2);
    tocar(1200, 48);  // the back button leaves while the list is pending
    w->step();
    ASSERT_EQ(w->room().name(), "nivel_principio");
    servidor.soltar();
    ASSERT_TRUE(esperar([&] { return servidor.pedidos >= 1 && libre(); }));
    w->step(60);
    EXPECT_EQ(w->room().name(), "nivel_principio");
    EXPECT_TRUE(mensajes().empty());
}

TEST_F(Malos, ARatingNobodyAnswersFailsInTimeAndStaysOnTheDevice) {
    servidor.resto = Trato::callado;
    abrir(servidor.url());
    w->g().level_original = nivel_bueno();
    w->g().id_original = "12";
    w->start("nivel_comunidad");
    auto* c = w->room().first<contr_nivel_comunidad>();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(esperar([&] { return libre(); })) << "the countdown unlocks even with the count pending";
    // The count of the play fails on its own first, silently.
    auto fallo_la_cuenta = std::chrono::steady_clock::now() + std::chrono::milliseconds(espera_ms + 300);
    ASSERT_TRUE(esperar([&] { return std::chrono::steady_clock::now() > fallo_la_cuenta; }, 3000));
    EXPECT_TRUE(mensajes().empty());
    w->g().temp = 1;
    w->step(125);
    ASSERT_EQ(c->puntuar, 3);
    tocar(860, 300);
    EXPECT_EQ(w->g().jugabilidad, 0);
    ASSERT_TRUE(esperar([&] { return libre(); })) << "input locked for good";
    EXPECT_EQ(mensajes(), std::vector<std::string>{error_en});
    EXPECT_EQ(w->room().name(), "nivel_comunidad");
    engine::WorkDir dir(dispositivo.path());
    EXPECT_EQ(leer_puntuados(dir), (std::vector<NivelPuntuado>{{"12", 5}}));
    EXPECT_EQ(leer_jugados(dir), (std::vector<std::string>{"12"}));
    for (const char* f : {"niveles_jugados.txt", "niveles_puntuados.txt"})
        EXPECT_TRUE(level::read(*dir.read_first_line(f))) << f << " is a whole list";
}

}  // namespace
