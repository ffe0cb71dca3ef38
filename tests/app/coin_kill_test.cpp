// The player's coin as a kill -9 finds it: written to the settings file in the frame it is taken.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/files.h"
#include "engine/ini.h"
#include "support/world.h"

using korbo_test::TempDir;

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game runs on and on after the coin; it is killed without warning as soon as the coin shows
// in the file, and the file then holds the coin and everything it held before, whole.
TEST(CoinOnDisk, APlayersCoinIsInTheSettingsFileWhenTheGameIsKilledRightAfter) {
    TempDir dir, work;
    work.write("comandos.ini", "[extra]\nmonedas=6\n[nombre]\nvar_nombre=\"Ana\"\n");
    // A floor and two markers far apart: the player's fighter stands at (216, 630) from frame 2, and
    // the coin is made over its head after the countdown.
    std::string level = "[";
    for (int x = 0; x <= 1248; x += 48) level += "0," + std::to_string(x) + ",672,";
    level += "48,216,624,48,1032,624]";
    dir.write("level.txt", level);
    dir.write("coin.txt", "61 create moneda 216 560\n");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::string script = dir.file("coin.txt"), nivel = dir.file("level.txt");
        execl(KORBO_BINARY, KORBO_BINARY, "--headless", "--level", nivel.c_str(), "--seed", "2", "--frames", "100000000",
              "--workdir", work.path().c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    bool seen = false;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!seen && std::chrono::steady_clock::now() < until) {
        engine::WorkDir wd(work.path());
        engine::IniFile ini(wd, "comandos.ini");
        seen = ini.read_real("extra", "monedas", 0) == 7;
        if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(seen) << "the coin never reached the file while the game ran";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game was still running when it was killed";
    engine::WorkDir wd(work.path());
    engine::IniFile ini(wd, "comandos.ini");
    EXPECT_EQ(ini.read_real("extra", "monedas", 0), 7) << read_file(work.file("comandos.ini"));
    EXPECT_EQ(ini.read_string("nombre", "var_nombre", ""), "Ana") << "the rest of the file is whole";
}

}  // namespace
