// Start-up: the settings file's defaults, stored values, bad files, file names and the test level.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/ini.h"
#include "game/arranque.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

// Starts the game on temporary folders prepared with different settings files and compares the
// resulting globals and files with what is expected. The tests write any files before building the
// world, because the settings and leftover levels are dealt with at start-up. The later tests use
// the settings file's reader and writer directly. There an access lasts as long as its object, so
// inner blocks end one access before the file is read again.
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
    // An unnamed slot holds the text "0", not an empty string.
    for (int n = 0; n < 10; ++n) EXPECT_EQ(g.nombre_nivel[n], "0");
    EXPECT_EQ(g.musica, 1);
    EXPECT_EQ(g.promocion, 0);
    EXPECT_EQ(g.editor, 0);
}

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
    EXPECT_EQ(g.skin[0], 1) << "the free skins stay owned whatever the file says";
    EXPECT_EQ(g.tutorial_editor, 0);
    EXPECT_EQ(g.nombre_nivel[3], "Castle");
    EXPECT_EQ(g.nombre_nivel[4], "0");
}

TEST(Startup, SlotAndTestLevelFilesArePlainNamesInTheWorkingDirectory) {
    World w;
    w.start("nivel1");
    EXPECT_EQ(w.g().nivel[0], "nivel1_editor.txt");
    EXPECT_EQ(w.g().nivel[9], "nivel10_editor.txt");
    EXPECT_EQ(w.g().nivel_prueba, "nivel_prueba.txt");
}

TEST(Startup, ATestLevelLeftByAnEarlierRunIsDeleted) {
    TempDir dir;
    dir.write("nivel_prueba.txt", "[0,0,0]");
    dir.write("nivel1_editor.txt", "[0,0,0]");
    World w(1, dir.path());
    w.start("nivel1");
    struct stat st {};
    EXPECT_NE(stat(dir.file("nivel_prueba.txt").c_str(), &st), 0) << "the test level must not survive a restart";
    EXPECT_EQ(stat(dir.file("nivel1_editor.txt").c_str(), &st), 0) << "slot files stay";
}

// One damaged settings file. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores. The content is a std::string so that it can carry
// zero bytes.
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
        // The block ends this access, which puts the change on disk before the file is opened
        // again below.
        engine::WorkDir wd(dir.path());
        engine::IniFile ini(wd, "comandos.ini");
        ini.write_real("extra", "monedas", 7);
    }
    engine::WorkDir wd(dir.path());
    engine::IniFile ini(wd, "comandos.ini");
    // The default of -1 tells a lost key apart from the stored 7.
    EXPECT_EQ(ini.read_real("extra", "monedas", -1), 7);
}

/// A case reads as its name in test listings and failures.
void PrintTo(const BadFile& c, std::ostream* os) { *os << std::string(c.name); }

// The garbage is given an explicit length because its first byte is zero, which would otherwise
// end the text at once. The wrong_types case also holds a colour of 9, a proper number that must
// still fall back to 1.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSettings,
    ::testing::Values(BadFile{"empty", ""}, BadFile{"garbage", std::string("\x00\xff\x13[[[=\n=\n\xfe", 12)},
                      BadFile{"wrong_types",
                              "[jugadores]\ncant_jugadores=\"many\"\n[extra]\nmonedas=lots\n[skin]\ncolor_personaje=9\n"},
                      BadFile{"torn", "[jugadores]\ncant_jug"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Startup, AByteOrderMarkDoesNotHideTheFirstSection) {
    TempDir dir;
    dir.write("comandos.ini", "\xEF\xBB\xBF[jugadores]\ncant_jugadores=2\n[extra]\nmonedas=5\n");
    World w(1, dir.path());
    w.start("nivel1");
    EXPECT_EQ(w.g().cant_enemigos, 2) << "the mark was read as part of the first section's name";
    EXPECT_EQ(w.g().monedas, 5);
    {
        // Writing an unrelated key rewrites the file, which shows whether the first section was
        // kept under its proper name and not just read once.
        engine::IniFile ini(w.game().workdir(), "comandos.ini");
        ini.write_real("extra", "monedas", 6);
    }
    engine::IniFile ini(w.game().workdir(), "comandos.ini");
    EXPECT_EQ(ini.read_real("jugadores", "cant_jugadores", 0), 2) << "the next write dropped the first section";
    EXPECT_EQ(ini.read_real("extra", "monedas", 0), 6);
}

TEST(Settings, AWriteKeepsTheFileOrderAndASectionsKeysTogether) {
    TempDir dir;
    // A section split in two, and a key given twice: the later value counts.
    dir.write("comandos.ini", "[b]\nx=1\n[a]\ny=2\ny=5\n[b]\nz=3\n");
    engine::WorkDir wd(dir.path());
    {
        engine::IniFile ini(wd, "comandos.ini");
        EXPECT_EQ(ini.read_real("a", "y", 0), 5);
        ini.write_real("a", "nueva", 4);
        ini.write_string("c", "k", "v");
        ini.write_real("b", "w", 6);
        ini.write_real("b", "x", 7);
    }
    // Sections stay in order of first appearance, with the two parts of b joined. There x changes
    // in place from 1 to 7, z follows and the new w goes last. In a only the later y=5 remains,
    // and the new section c comes at the end. Texts are written in quotes, numbers without.
    EXPECT_EQ(dir.read("comandos.ini"), "[b]\nx=7\nz=3\nw=6\n\n[a]\ny=5\nnueva=4\n\n[c]\nk=\"v\"\n");
}

TEST(Settings, AnUnchangedAccessLeavesTheFileAlone) {
    TempDir dir;
    // The comment and the blanks around the equals sign would not survive a rewrite in the
    // writer's own layout, so identical text shows that nothing was written.
    const std::string text = "; a comment\n[a]\nx = 1\n";
    dir.write("comandos.ini", text);
    engine::WorkDir wd(dir.path());
    {
        engine::IniFile ini(wd, "comandos.ini");
        ini.write_real("a", "x", 1);  // the same value
    }
    EXPECT_EQ(dir.read("comandos.ini"), text);
}

// A file grown by a fault to a hundred thousand keys in one section, and as many sections of
// one key each: every key still reads back, and a write keeps them all.
TEST(Settings, AHugeFileReadsBackWholeAndAWriteKeepsEveryKey) {
    TempDir dir;
    constexpr int n = 100000;
    std::string text = "[skin]\n";
    for (int i = 0; i < n; ++i) text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    for (int i = 0; i < n; ++i) text += "[s" + std::to_string(i) + "]\nv=" + std::to_string(i) + "\n";
    dir.write("comandos.ini", text);
    engine::WorkDir wd(dir.path());
    {
        engine::IniFile ini(wd, "comandos.ini");
        ini.write_real("extra", "monedas", 9);
    }
    engine::IniFile ini(wd, "comandos.ini");
    // A sample of every 997th index keeps the check short; it ends at 99700, so the last key is
    // checked on its own below.
    for (int i = 0; i < n; i += 997) {
        ASSERT_EQ(ini.read_real("skin", "k" + std::to_string(i), -1), i) << "key " << i;
        ASSERT_EQ(ini.read_real("s" + std::to_string(i), "v", -1), i) << "section " << i;
    }
    EXPECT_EQ(ini.read_real("skin", "k" + std::to_string(n - 1), -1), n - 1);
    EXPECT_EQ(ini.read_real("extra", "monedas", -1), 9);
    // Keys run from k0 to k99999, so this is the first one that must not exist.
    EXPECT_FALSE(ini.key_exists("skin", "k" + std::to_string(n)));
}

TEST(Startup, AnUnwritableWorkingDirectoryStillPlaysAndSavesNothing) {
    TempDir dir;
    dir.write("a_file", "x");  // a directory below a plain file can never be made, not even by root
    World w(1, dir.file("a_file") + "/korbo");
    w.start("nivel1");
    // Runs the match for a while to show that play itself does not depend on a folder it can write
    // to.
    w.step(70);
    EXPECT_FALSE(w.game().workdir().writable());
    engine::IniFile ini(w.game().workdir(), "comandos.ini");
    ini.write_real("extra", "monedas", 3);
    // The write above gives no sign of trouble; closing is where the failure to save is reported.
    EXPECT_FALSE(ini.close());
}

TEST(Settings, NumbersReadBackAsTheSameNumbersAndTextsKeepTheirQuotesOff) {
    TempDir dir;
    engine::WorkDir wd(dir.path());
    {
        engine::IniFile ini(wd, "comandos.ini");
        EXPECT_FALSE(ini.existed());
        ini.write_real("a", "whole", 42);
        ini.write_real("a", "frac", 0.1);
        ini.write_real("a", "neg", -3.5);
        ini.write_string("b", "name", "Ana \"la\" Rápida");
        // Reads the value before the access has ended, so a pending write must already be visible
        // to its own object.
        EXPECT_EQ(ini.read_string("b", "name", ""), "Ana \"la\" Rápida") << "within the same access";
    }
    engine::IniFile ini(wd, "comandos.ini");
    EXPECT_TRUE(ini.existed());
    EXPECT_EQ(ini.read_real("a", "whole", 0), 42);
    // Compared exactly, so the file must hold enough digits to give back the same double.
    EXPECT_EQ(ini.read_real("a", "frac", 0), 0.1);
    EXPECT_EQ(ini.read_real("a", "neg", 0), -3.5);
    // A whole number is stored without a decimal part, which shows when it is read as text.
    EXPECT_EQ(ini.read_string("a", "whole", ""), "42");
    EXPECT_EQ(ini.read_string("b", "name", ""), "Ana \"la\" Rápida");
    EXPECT_EQ(ini.read_real("b", "name", 5), 5) << "a text read as a number takes the default";
    EXPECT_EQ(ini.read_real("c", "missing", 9), 9);
}

}  // namespace
