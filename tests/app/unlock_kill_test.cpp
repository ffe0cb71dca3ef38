// An unlock as a kill -9 finds it: the coins paid and the skin's flag reach the settings file together.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "engine/files.h"
#include "engine/ini.h"
#include "support/world.h"

using korbo_test::TempDir;

namespace {

constexpr int monedas_al_empezar = 1000;
// Skins 3 to 12 in order, as the script buys them.
constexpr int precios[10] = {10, 10, 10, 20, 20, 20, 30, 30, 30, 40};

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whether a state of the file is one the game could have stood in: every coin missing paid for a
// skin owned, skins bought in the script's order.
::testing::AssertionResult entero(const std::string& dir) {
    engine::WorkDir wd(dir);
    engine::IniFile ini(wd, "comandos.ini");
    const double monedas = ini.read_real("extra", "monedas", -1);
    double pagado = 0;
    int dueno = 0;
    for (int k = 0; k < 10; ++k) {
        const bool tiene = ini.read_real("skin", "skin" + std::to_string(k + 3), 0) == 1;
        if (tiene && dueno != k) return ::testing::AssertionFailure() << "skin " << k + 3 << " owned out of order";
        if (tiene) pagado += precios[k], ++dueno;
    }
    if (ini.read_string("nombre", "var_nombre", "") != "Ana")
        return ::testing::AssertionFailure() << "the rest of the file is lost";
    if (monedas + pagado != monedas_al_empezar)
        return ::testing::AssertionFailure() << monedas << " coins with " << dueno << " skins bought";
    return ::testing::AssertionSuccess();
}

// The game buys the ten skins for sale one after another and runs on; it is killed without warning
// a little later each time, and every state of the file seen meanwhile, and the one it is left in,
// holds coins and flags that agree.
TEST(UnlockOnDisk, AKillAtAnyMomentLeavesTheCoinsAndTheFlagsTogether) {
    TempDir dir;
    std::string script = "2 key right press\n3 key right release\n";
    for (int k = 0; k < 10; ++k) {
        const int f = 10 + 8 * k;
        if (k > 0) script += std::to_string(f) + " key right press\n" + std::to_string(f + 1) + " key right release\n";
        script += std::to_string(f + 2) + " key enter press\n" + std::to_string(f + 3) + " key enter release\n";
        script += std::to_string(f + 5) + " reply 1\n";
    }
    dir.write("compras.txt", script);
    std::set<std::string> vistos;
    for (int espera_us : {0, 200, 500, 1000, 2000, 4000, 8000, 20000}) {
        TempDir work;
        work.write("comandos.ini", "[extra]\nmonedas=1000\n[nombre]\nvar_nombre=\"Ana\"\n");
        const std::string primero = work.read("comandos.ini");
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::string s = dir.file("compras.txt");
            execl(KORBO_BINARY, KORBO_BINARY, "--headless", "--room", "sel_color", "--frames", "100000000",
                  "--workdir", work.path().c_str(), "--script", s.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // wait for the first purchase on disk, then let it run on for a while before the kill
        bool empezo = false;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!empezo && std::chrono::steady_clock::now() < until) {
            std::string ahora = read_file(work.file("comandos.ini"));
            empezo = ahora != primero;
            if (!empezo) std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        auto matar = std::chrono::steady_clock::now() + std::chrono::microseconds(espera_us);
        while (std::chrono::steady_clock::now() < matar) {
            std::string ahora = read_file(work.file("comandos.ini"));
            if (vistos.insert(ahora).second) {
                EXPECT_TRUE(entero(work.path())) << ahora;
            }
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(empezo) << "no purchase reached the file while the game ran";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game was no longer running when it was killed";
        EXPECT_TRUE(entero(work.path())) << "killed " << espera_us << " us after the first purchase:\n"
                                         << read_file(work.file("comandos.ini"));
    }
}

}  // namespace
