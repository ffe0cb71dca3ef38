// The headless runner as a program: repeatable dumps, screenshots and its refusals.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/run_binary.h"
#include "support/world.h"

using korbo_test::TempDir;

namespace {

using korbo_test::Outcome;

Outcome run(const std::string& args) { return korbo_test::run_korbo(args); }

TEST(Runner, TheSameSeedAndScriptGiveTheSameDumpsByteForByte) {
    TempDir dir;
    dir.write("play.txt",
              "# walk right, jump, punch\n61 touch 0 down 300 610\n90 touch 1 down 140 500\n95 touch 1 up\n"
              "100 touch 2 down 1100 650\n130 touch 2 up\n140 touch 0 up\n150 set personaje#1 vida 0\n");
    std::string args = "--headless --room nivel1 --seed 7 --frames 200 --dump-every 10 --script " + dir.file("play.txt");
    // Two working folders, so that the second run starts from the same empty one and not from what
    // the first left behind.
    TempDir w1, w2;
    Outcome a = run(args + " --workdir " + w1.path());
    Outcome b = run(args + " --workdir " + w2.path());
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
    // 200 frames with a dump every 10 give 20 lines, the last for frame 190. The count also keeps
    // two empty outputs from passing as equal.
    EXPECT_EQ(std::count(a.out.begin(), a.out.end(), '\n'), 20);
    EXPECT_NE(a.out.find("\"frame\":190,\"room\":\"nivel1\""), std::string::npos);
    EXPECT_NE(a.out.find("\"kind\":\"personaje\""), std::string::npos);
    EXPECT_NE(a.out.find("\"puntos_jugador[0]\""), std::string::npos);
}

// A run that dumps nothing still says what it played, on stderr, in one line; --quiet says nothing.
TEST(Runner, AHeadlessRunEndsWithOneLineOfWhatItPlayedUnlessQuiet) {
    TempDir w, dir;
    dir.write("go.txt", "3 goto nivel1\n");
    Outcome r = run("--headless --frames 12 --seed 42 --script " + dir.file("go.txt") + " --workdir " + w.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(r.err, "korbo: played 12 frames, ended in nivel1, seed 42\n");
    Outcome quiet = run("--headless --quiet --frames 12 --workdir " + w.path());
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
}

// Whether some process holds the working directory's lock (a probe that lets it go at once).
bool locked(const TempDir& w) {
    int fd = ::open(w.file("korbo.lock").c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// A game holds its working directory for as long as it runs: a second game there, headless or in a
// window, is refused at once; a game killed outright lets it go.
TEST(Runner, TwoGamesNeverShareAWorkingDirectory) {
    TempDir w, other;
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        execl(KORBO_BINARY, KORBO_BINARY, "--headless", "--quiet", "--workdir", w.path().c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    for (int i = 0; i < 500 && !locked(w); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(locked(w)) << "the first game took the lock";
    for (const char* mode : {"--headless --frames 1", "--frames 1"}) {
        Outcome second = run(std::string(mode) + " --workdir " + w.path());
        EXPECT_EQ(second.status, 1) << mode;
        EXPECT_EQ(second.err, "korbo: Korbo is already running on " + w.path() +
                                  "; close it first, or give this one another --workdir\n") << mode;
        EXPECT_TRUE(second.out.empty()) << mode;
    }
    Outcome elsewhere = run("--headless --quiet --frames 1 --workdir " + other.path());
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    EXPECT_FALSE(locked(w)) << "the kernel let the lock go with the killed game";
    Outcome after = run("--headless --quiet --frames 1 --workdir " + w.path());
    EXPECT_EQ(after.status, 0) << after.err;
}

TEST(Runner, EveryAddressTheGameOpensIsADumpLineOfItsOwn) {
    TempDir w, dir;
    // Three presses are already on record. The one in the script makes four, and the last check
    // finds that 4 saved in the file.
    w.write("comandos.ini", "[puntuar]\nvar_puntuar=3\n");
    // The fourth back-key press on the title asks for a rating; yes opens the store page.
    dir.write("rate.txt", "20 key back press\n21 key back release\n25 reply 1\n");
    setenv("KORBO_STORE_URL", "https://example.org/korbo?rate=1", 1);  // the build setting, overridden
    // Only frame 39 is asked for, yet the address must appear under frame 25, where the script
    // replies: its line does not depend on the dump options.
    Outcome r = run("--headless --lang es --frames 40 --dump-at 39 --dump-kinds contr_comienzo --script " +
                    dir.file("rate.txt") + " --workdir " + w.path());
    // The variable is set in the test's own process so that the game inherits it. It is removed
    // again so that later tests in this process run without it.
    unsetenv("KORBO_STORE_URL");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("{\"frame\":25,\"open_url\":\"https://example.org/korbo?rate=1\"}\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("{\"frame\":39,\"room\":\"menu\""), std::string::npos) << "the game goes on";
    EXPECT_NE(w.read("comandos.ini").find("var_puntuar=4"), std::string::npos);
}

TEST(Runner, DumpKindsAndDumpAtChooseWhatIsPrinted) {
    TempDir w;
    // Two frames are chosen out of five, so exactly two lines are expected below.
    Outcome r = run("--headless --frames 5 --dump-at 1,3 --dump-kinds personaje --workdir " + w.path());
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2);
    EXPECT_EQ(r.out.find("bloque_normal"), std::string::npos);
    EXPECT_NE(r.out.find("{\"frame\":1,"), std::string::npos);
}

TEST(Runner, RefusesUnknownOptionsRoomsKindsAndBadScriptsWithExitTwo) {
    TempDir dir;
    dir.write("bad.txt", "3 fly away\n");
    // This and the next script are well formed and only name a kind or a room that does not exist.
    // The header's room is tried in the same way in header.txt.
    dir.write("kind.txt", "3 create dragon 1 2\n");
    dir.write("room.txt", "3 goto nowhere\n");
    dir.write("header.txt", "replay seed=1 room=nowhere\n3 touch 0 up\n");
    // The cases cover the options, the script's content, a script that is not there and a
    // recording that cannot be created because its folder is missing.
    for (const std::string& args :
         {std::string("--headless --bogus"), std::string("--headless --room nowhere --frames 1"),
          std::string("--headless --frames 1 --dump-kinds dragon"), std::string("--headless --frames x"),
          "--headless --frames 5 --script " + dir.file("bad.txt"),
          "--headless --frames 5 --script " + dir.file("kind.txt"),
          "--headless --frames 5 --script " + dir.file("room.txt"),
          "--headless --frames 5 --script " + dir.file("missing.txt"),
          "--headless --frames 5 --script " + dir.file("header.txt"),
          "--headless --frames 5 --record " + dir.file("no/such/folder/rec.txt")}) {
        TempDir w;
        EXPECT_EQ(run(args + " --workdir " + w.path()).status, 2) << args;
    }
}

TEST(Runner, WithDevTheDigitKeysStepThePlayersStyleAndARecordingKeepsThem) {
    TempDir dir;
    dir.write("keys.txt", "70 key 3 press\n71 key 3 release\n80 key 3 press\n81 key 3 release\n");
    auto style_at = [](const std::string& out, long frame) {
        // Finds the dump of the frame, then its first fighter, then that fighter's style. A step
        // that finds nothing gives npos, and a search from npos finds nothing either, so any
        // missing part ends in -1.
        size_t at = out.find("{\"frame\":" + std::to_string(frame) + ",");
        size_t p = out.find("\"tipo_lucha\":", out.find("\"kind\":\"personaje\"", at));
        // The 13 is the length of `"tipo_lucha":`, so the number is read from just behind the
        // colon.
        return p == std::string::npos ? -1 : std::atoi(out.c_str() + p + 13);
    };
    std::string args =
        "--headless --room nivel1 --frames 90 --dump-at 75,85 --dump-kinds personaje --script " + dir.file("keys.txt");
    TempDir w1, w2, w3;
    Outcome plain = run(args + " --workdir " + w1.path());
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(style_at(plain.out, 75), 0) << "without --dev the digits do nothing";
    // Apart from the recording, --dev is all that differs from the plain run, so a change of style
    // can only come from it.
    Outcome dev = run(args + " --dev --record " + dir.file("rec.txt") + " --workdir " + w2.path());
    ASSERT_EQ(dev.status, 0) << dev.err;
    EXPECT_EQ(style_at(dev.out, 75), 3);
    // The second press of the same digit adds ten: style 3 after frame 70, 13 after frame 80.
    EXPECT_EQ(style_at(dev.out, 85), 13);
    // Neither --dev nor the room nor the frame count is given again. The recording has to supply
    // them.
    Outcome again = run("--headless --dump-at 75,85 --dump-kinds personaje --script " + dir.file("rec.txt") +
                        " --workdir " + w3.path());
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, dev.out) << "the recording replays with the developer's keys";
}

TEST(Runner, AScreenshotIsAPngOfTheRenderedFrame) {
    TempDir w;
    // The number before the colon is the frame to save, 2, which is the last of the three.
    Outcome r = run("--headless --frames 3 --screenshot 2:" + w.file("shot.png") + " --workdir " + w.path());
    ASSERT_EQ(r.status, 0);
    FILE* f = std::fopen(w.file("shot.png").c_str(), "rb");
    ASSERT_NE(f, nullptr) << "no screenshot written";
    // Zeroed first, so that after a short read the letters below cannot match by chance.
    unsigned char head[8] = {};
    EXPECT_EQ(std::fread(head, 1, 8, f), 8u);
    std::fclose(f);
    // A PNG file opens with a byte outside ASCII, and its name follows in bytes 1 to 3.
    EXPECT_EQ(head[1], 'P');
    EXPECT_EQ(head[2], 'N');
    EXPECT_EQ(head[3], 'G');
}

}  // namespace
