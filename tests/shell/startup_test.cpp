// Start-up: the settings file's defaults, stored values, bad files, file names and the test level.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/ini.h"
#include "shell/arranque.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

// The tests start a world in a working directory and compare the globals it ends up with, so
// settings are checked through a real start. A TempDir has to be filled before start, because the
// values come from the files found there at that moment. Where a test writes settings itself,
// leaving a scope ends one access before the next one opens the file. The last test uses the
// settings file alone, without a game.
TEST(Startup, AFirstRunWithoutSettingsTakesEveryDefault) {
    TempDir dir;
    World w(1, dir.path());
    w.start("nivel1");
    const Globales& g = w.g();
    EXPECT_EQ(g.cant_enemigos, 4);
    EXPECT_EQ(g.nombre, "Korbo");
    EXPECT_EQ(g.monedas, 0);
    EXPECT_EQ(g.puntuar, 0);
    EXPECT_EQ(g.color_personaje, 1);
    EXPECT_EQ(g.skin_personaje, 0);
    EXPECT_EQ(g.contr_skin, 1);
    EXPECT_EQ(g.tutorial_editor, 1);
    EXPECT_EQ(g.skin[0], 1);
    EXPECT_EQ(g.skin[1], 1);
    for (int k = 2; k < 12; ++k) EXPECT_EQ(g.skin[k], 0) << "skin " << k + 1;
    for (int n = 0; n < 10; ++n) EXPECT_EQ(g.nombre_nivel[n], "0");
    EXPECT_EQ(g.musica, 1);
    EXPECT_EQ(g.promocion, 0);
    EXPECT_EQ(g.editor, 0);
}

// Numbered keys count from 1 and the arrays from 0: skin6 lands in skin[5] and nivel4 in
// nombre_nivel[3]. skin1=0 also has to beat the default of 1, while the fifth slot, absent from
// the file, keeps "0".
TEST(Startup, StoredValuesAreReadBack) {
    TempDir dir;
    dir.write("comandos.ini",
              "[jugadores]\ncant_jugadores=2\n[nombre]\nvar_nombre=\"Pepa\"\n[puntuar]\nvar_puntuar=3\n"
              "[extra]\nmonedas=41\n[skin]\ncolor_personaje=3\nskin_personaje=14\nskin_controlador=6\n"
              "skin6=1\nskin1=0\n[tutorial]\ntutorial_editor=0\n[editor]\nnivel4=\"Castle\"\n");
    World w(1, dir.path());
    w.start("nivel1");
    const Globales& g = w.g();
    EXPECT_EQ(g.cant_enemigos, 2);
    EXPECT_EQ(g.nombre, "Pepa");
    EXPECT_EQ(g.puntuar, 3);
    EXPECT_EQ(g.monedas, 41);
    EXPECT_EQ(g.color_personaje, 3);
    EXPECT_EQ(g.skin_personaje, 14);
    EXPECT_EQ(g.contr_skin, 6);
    EXPECT_EQ(g.skin[5], 1);
    EXPECT_EQ(g.skin[0], 0);
    EXPECT_EQ(g.tutorial_editor, 0);
    EXPECT_EQ(g.nombre_nivel[3], "Castle");
    EXPECT_EQ(g.nombre_nivel[4], "0");
}

TEST(Startup, SlotAndTestLevelFileNamesStartWithABackslashAndABlank) {
    World w;
    w.start("nivel1");
    EXPECT_EQ(w.g().nivel[0], "\\ nivel1_editor.txt");
    EXPECT_EQ(w.g().nivel[9], "\\ nivel10_editor.txt");
    EXPECT_EQ(w.g().nivel_prueba, "\\ nivel_prueba.txt");
}

TEST(Startup, ATestLevelLeftByAnEarlierRunIsDeleted) {
    TempDir dir;
    dir.write("\\ nivel_prueba.txt", "[0,0,0]");
    dir.write("\\ nivel1_editor.txt", "[0,0,0]");
    World w(1, dir.path());
    w.start("nivel1");
    // stat returns 0 for a path that exists, so a non-zero result means the file is gone. The slot
    // file beside it shows that the deletion is limited to the test level.
    struct stat st {};
    EXPECT_NE(stat(dir.file("\\ nivel_prueba.txt").c_str(), &st), 0) << "the test level must not survive a restart";
    EXPECT_EQ(stat(dir.file("\\ nivel1_editor.txt").c_str(), &st), 0) << "slot files stay";
}

struct BadFile {
    const char* name;
    std::string content;
};

class BadSettings : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadSettings, GiveTheDefaultsAndTheNextWriteLeavesAValidFile) {
    TempDir dir;
    dir.write("comandos.ini", GetParam().content);
    World w(1, dir.path());
    w.start("nivel1");
    EXPECT_EQ(w.g().cant_enemigos, 4);
    EXPECT_EQ(w.g().monedas, 0);
    EXPECT_EQ(w.g().color_personaje, 1);
    {
        // This scope ends the first access before the second opens the file, so the 7 has to come
        // back from disk. The default of -1 below would reveal a lost write.
        engine::WorkDir wd(dir.path());
        engine::IniFile ini(wd, "comandos.ini");
        ini.write_real("extra", "monedas", 7);
    }
    engine::WorkDir wd(dir.path());
    engine::IniFile ini(wd, "comandos.ini");
    EXPECT_EQ(ini.read_real("extra", "monedas", -1), 7);
}

// The garbage row states its length because it begins with a zero byte, where a plain C string
// would end and merely repeat the empty case. In wrong_types the colour 9 is a proper number, yet
// 1 is expected: an out-of-range value falls back too.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSettings,
    ::testing::Values(BadFile{"empty", ""}, BadFile{"garbage", std::string("\x00\xff\x13[[[=\n=\n\xfe", 12)},
                      BadFile{"wrong_types",
                              "[jugadores]\ncant_jugadores=\"many\"\n[extra]\nmonedas=lots\n[skin]\ncolor_personaje=9\n"},
                      BadFile{"torn", "[jugadores]\ncant_jug"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Startup, AnUnwritableWorkingDirectoryStillPlaysAndSavesNothing) {
    TempDir dir;
    dir.write("a_file", "x");  // a directory below a plain file can never be made, not even by root
    World w(1, dir.file("a_file") + "/korbo");
    w.start("nivel1");
    w.step(70);
    EXPECT_FALSE(w.game().workdir().writable());
    engine::IniFile ini(w.game().workdir(), "comandos.ini");
    // The write itself reports nothing; the failure shows in what close returns.
    ini.write_real("extra", "monedas", 3);
    EXPECT_FALSE(ini.close());
}

TEST(Settings, NumbersReadBackAsTheSameNumbersAndTextsKeepTheirQuotesOff) {
    TempDir dir;
    engine::WorkDir wd(dir.path());
    {
        engine::IniFile ini(wd, "comandos.ini");
        EXPECT_FALSE(ini.existed());
        ini.write_real("a", "whole", 42);
        // 0.1 has no exact binary form, so the exact comparison below holds only if enough digits
        // are written to restore the same double.
        ini.write_real("a", "frac", 0.1);
        ini.write_real("a", "neg", -3.5);
        ini.write_string("b", "name", "Ana \"la\" Rápida");
        EXPECT_EQ(ini.read_string("b", "name", ""), "Ana \"la\" Rápida") << "within the same access";
    }
    engine::IniFile ini(wd, "comandos.ini");
    EXPECT_TRUE(ini.existed());
    EXPECT_EQ(ini.read_real("a", "whole", 0), 42);
    EXPECT_EQ(ini.read_real("a", "frac", 0), 0.1);
    EXPECT_EQ(ini.read_real("a", "neg", 0), -3.5);
    EXPECT_EQ(ini.read_string("a", "whole", ""), "42");
    EXPECT_EQ(ini.read_string("b", "name", ""), "Ana \"la\" Rápida");
    EXPECT_EQ(ini.read_real("b", "name", 5), 5) << "a text read as a number takes the default";
    EXPECT_EQ(ini.read_real("c", "missing", 9), 9);
}

}  // namespace
