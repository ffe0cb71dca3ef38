// The slot list, the save and its name dialog, the level file read back, damaged files, and a save cut by kill -9.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/ini.h"
#include "mundo_editor.h"
#include "support/recording_canvas.h"
#include "ui/textos.h"

namespace {

using korbo_test::MundoEditor;
using korbo_test::TempDir;
using K = level::Kind;

constexpr int codigo(K k) { return level::code(k); }

std::string pieza_linea(std::initializer_list<level::Piece> p) { return level::write_pieces(p); }

const engine::Dialogs::Open* dialogo(MundoEditor& m) {
    const auto& d = m.w.game().dialogs.open_dialogs();
    return d.empty() ? nullptr : &d.back();
}

// --- the slot list ---

TEST(SlotList, LabelsAnEmptySlotByItsNumberAFilledOneByItsNameAndANamelessOneZero) {
    TempDir dir;
    dir.write("nivel2_editor.txt", "[48,120,288,48,312,288]\n");
    dir.write("nivel3_editor.txt", "[48,120,288,48,312,288]\n");
    dir.write("comandos.ini", "[editor]\nnivel2=\"Castle\"\nnivel7=\"Gone\"\n");
    MundoEditor m(dir.path());
    m.lista();
    korbo_test::RecordingCanvas canvas;
    m.w.game().use_canvas(&canvas);
    m.w.step(1);
    m.w.game().use_canvas(nullptr);
    auto etiqueta = [&](int n) {
        std::string found;
        for (const auto& t : canvas.texts)
            if (t.x == korbo_test::x_nombre(n) && t.y == fila_slot_y(n) && t.c == engine::Color{237, 235, 255}) found = t.s;
        return found;
    };
    EXPECT_EQ(etiqueta(2), "Castle");
    EXPECT_EQ(etiqueta(3), "0") << "a filled slot whose name key is missing";
    EXPECT_EQ(etiqueta(7), "Level7") << "a name key outlives its file; the slot is empty";
    EXPECT_EQ(etiqueta(10), "Level10");
    EXPECT_FALSE(canvas.texts_of("LEVEL EDITOR").empty());
}

TEST(SlotList, PlayingOrDeletingAnEmptySlotSaysSoAndChangesNothing) {
    struct Caso {
        double x;
        Texto mensaje;
    };
    for (Caso c : {Caso{korbo_test::x_jugar(4), Texto::slot_vacio_jugar}, Caso{korbo_test::x_borrar(4), Texto::slot_vacio_borrar}}) {
        MundoEditor m;
        m.lista();
        m.tocar(c.x, fila_slot_y(4));
        ASSERT_NE(dialogo(m), nullptr);
        EXPECT_EQ(dialogo(m)->text, en_idioma(textos(c.mensaje), "en"));
        EXPECT_EQ(m.w.room().name(), "nivel_editor");
    }
}

TEST(SlotList, DeletingAFilledSlotThenOpeningItGivesAnEmptyEditorOnBackgroundOne) {
    TempDir dir;
    dir.write("nivel6_editor.txt", "[0,96,288,48,120,288,48,312,288]\n");
    dir.write("comandos.ini", "[editor]\nnivel6=\"Ice\"\nnivel6_fondo=2\n");
    MundoEditor m(dir.path());
    m.lista();
    m.tocar(korbo_test::x_borrar(6), fila_slot_y(6));
    ASSERT_NE(dialogo(m), nullptr);
    EXPECT_EQ(dialogo(m)->text, "Level removed! ");
    m.w.input("reply 1");
    m.w.step(1);
    EXPECT_FALSE(m.w.game().workdir().exists("nivel6_editor.txt"));
    {
        engine::IniFile ini(m.w.game().workdir(), "comandos.ini");
        EXPECT_EQ(ini.read_real("editor", "nivel6_fondo", -1), 0);
        EXPECT_EQ(ini.read_string("editor", "nivel6", ""), "Ice") << "nothing clears the name key";
    }
    m.tocar(korbo_test::x_jugar(6), fila_slot_y(6));
    ASSERT_NE(dialogo(m), nullptr);
    EXPECT_EQ(dialogo(m)->text, "There is no level recorded at this location!");
    m.w.input("reply 1");
    m.w.step(1);
    m.abrir(6);
    EXPECT_EQ(m.w.g().fondo, 1);
    EXPECT_EQ(m.piezas().size(), 0u);
    EXPECT_FALSE(m.w.g().str.has_value());
}

// A slot file past the limit of a level (4,096 pieces) is refused before it is read, opened or
// played, with the message every reader of levels gives; the largest level still opens whole.
TEST(SlotList, ASlotPastTheLimitOfALevelIsRefusedWithItsMessage) {
    auto bloques = [](int n) {
        std::vector<level::Piece> p;
        for (int i = 0; i < n; ++i)
            p.push_back({codigo(K::bloque_normal), static_cast<double>(i % 27) * 48, static_cast<double>(i / 27 % 15) * 48});
        return level::write_pieces(p);
    };
    TempDir dir;
    dir.write("nivel2_editor.txt", bloques(4097) + "\n");
    dir.write("nivel3_editor.txt", bloques(4096) + "\n");
    MundoEditor m(dir.path());
    m.abrir(2);
    ASSERT_EQ(m.w.room().name(), "editor");
    EXPECT_EQ(m.piezas().size(), 0u);
    EXPECT_FALSE(m.w.g().str.has_value());
    ASSERT_NE(dialogo(m), nullptr);
    EXPECT_EQ(dialogo(m)->text, "The level is too large: a level holds at most 4096 pieces");
    m.w.input("reply 1");
    m.w.step(1);
    m.abrir(3);
    EXPECT_EQ(dialogo(m), nullptr) << "the largest level opens without a word";
    EXPECT_EQ(m.piezas().size(), 27u * 15u) << "one block a cell: the others on the same spots go";
}

TEST(SlotList, TheBackButtonAndKeyLeaveForTheHub) {
    for (bool boton : {true, false}) {
        MundoEditor n;
        n.lista();
        if (boton) n.tocar(1200, 48);
        else n.tecla("back", "press");
        n.w.step(2);
        EXPECT_EQ(n.w.room().name(), "nivel_principio");
    }
}

TEST(SlotList, TheHubsEditorDoorAndButtonLeadThere) {
    MundoEditor m;
    m.w.start("nivel_principio");
    m.w.step(2);
    ASSERT_EQ(m.w.room().count(codigo(K::editor)), 1);
    ASSERT_EQ(m.w.room().count(codigo(K::editor_nivel)), 1);
    engine::Instance* boton = m.w.room().nth(codigo(K::editor_nivel), 0);
    m.tocar(boton->x, boton->y);
    m.w.step(1);
    EXPECT_EQ(m.w.room().name(), "nivel_editor");
    MundoEditor d;
    d.w.start("nivel_principio");
    d.w.step(3);
    engine::Instance* puerta = d.w.room().nth(codigo(K::editor), 0);
    engine::Instance* luchador = d.w.room().get(d.w.g().jugador[0].handle);
    ASSERT_NE(luchador, nullptr);
    luchador->move_to(puerta->x, puerta->y + 29);
    d.w.step(52);
    EXPECT_EQ(d.w.room().name(), "nivel_editor") << "51 frames on the door";
}

// --- the save ---

TEST(Save, ThreeMarkersSavedAndOpenedAgainComeBackInOrderWithTheirSlotKeys) {
    MundoEditor m;
    m.abrir(3);
    m.elegir(27);
    for (double x : {700.0, 100.0, 400.0}) m.tocar(x, 300);
    m.elegir(9);
    m.tocar(600, 400);  // a rotating laser and its base
    const auto antes = m.piezas();
    m.con_ctrl("S");
    ASSERT_NE(dialogo(m), nullptr);
    EXPECT_EQ(dialogo(m)->text, "Name:");
    EXPECT_EQ(dialogo(m)->default_text, "Level 3");
    m.w.input("reply 1 Level 3");
    m.w.step(1);
    ASSERT_NE(dialogo(m), nullptr);
    EXPECT_EQ(dialogo(m)->text, "Level saved!\r\nYou can play it by pressing the Play button from the level editor ");
    m.w.input("reply 1");
    m.w.step(1);
    EXPECT_EQ(m.w.game().workdir().read_first_line("nivel3_editor.txt").value_or(""), level::write_pieces(antes));
    EXPECT_EQ(m.w.g().str.value_or(""), level::write_pieces(antes));
    {
        engine::IniFile ini(m.w.game().workdir(), "comandos.ini");
        EXPECT_EQ(ini.read_string("editor", "nivel3", ""), "Level3");
        EXPECT_EQ(ini.read_real("editor", "nivel3_fondo", -1), 1);
    }
    m.tocar(40, 40);
    m.w.step(1);
    m.abrir(3);
    EXPECT_EQ(m.piezas(), antes);
    EXPECT_EQ(m.cuantos(K::bloque_laser), 1) << "one base for one rotating laser";
    EXPECT_NEAR(m.w.room().nth(codigo(K::contr_pos_jugadores), 0)->x, 696, 1e-3) << "the first marker placed is first";
}

TEST(Save, NeedsTwoMarkersAndACancelledNameWritesNothing) {
    MundoEditor m;
    m.abrir(2);
    m.elegir(27);
    m.tocar(100, 300);
    m.tocar(1000, 40);
    ASSERT_NE(dialogo(m), nullptr);
    EXPECT_EQ(dialogo(m)->text, "To save the level you must have created at least two characters!");
    m.w.input("reply 1");
    m.w.step(1);
    m.tocar(300, 300);
    m.tocar(1000, 40);
    ASSERT_NE(dialogo(m), nullptr);
    m.w.input("reply 0");
    m.w.step(1);
    ASSERT_NE(dialogo(m), nullptr);
    EXPECT_EQ(dialogo(m)->text, "Not saved the level!\r\n    You must enter a name to save! ");
    EXPECT_FALSE(m.w.game().workdir().exists("nivel2_editor.txt"));
}

TEST(Save, TheNameKeepsItsLettersAndDigitsUpToFifteen) {
    struct Caso {
        const char* escrito;
        const char* guardado;
    };
    for (Caso c : {Caso{"My level #1!", "Mylevel1"}, Caso{"abcdefghijklmnopqrst", "abcdefghijklmno"},
                   Caso{"  !!  ", "SavedLevel"}, Caso{"", "SavedLevel"}, Caso{"Ñandú 7", "and7"}})
        EXPECT_EQ(limpiar_nombre(c.escrito), c.guardado) << c.escrito;
}

TEST(Save, PromptAndDefaultNameFollowTheLanguage) {
    struct Caso {
        const char* lang;
        const char* prompt;
        const char* defecto;
    };
    for (Caso c : {Caso{"es", "Nombre:", "Nivel 4"}, Caso{"pt", "Nome::", "Nível 4"}, Caso{"it", "Nome::", "Livello 4"},
                   Caso{"fr", "Nom:", "Niveau 4"}, Caso{"de", "Name:", "Level 4"}}) {
        MundoEditor m;
        m.w.game().platform().set_language(c.lang);
        m.abrir(4);
        m.elegir(27);
        m.tocar(100, 300);
        m.tocar(300, 300);
        m.tocar(1000, 40);
        ASSERT_NE(dialogo(m), nullptr) << c.lang;
        EXPECT_EQ(dialogo(m)->text, c.prompt) << c.lang;
        EXPECT_EQ(dialogo(m)->default_text, c.defecto) << c.lang;
    }
}

// --- reading a level file ---

TEST(LevelFile, SkipsCodesNoLevelHoldsAndKeepsTheRest) {
    TempDir dir;
    dir.write("nivel1_editor.txt", pieza_linea({{0, 96, 288}, {29, 144, 288}, {3, 192, 288}, {999, 1, 1}, {13, 240, 288}}));
    MundoEditor m(dir.path());
    m.abrir(1);
    EXPECT_EQ(m.piezas(), (std::vector<level::Piece>{{0, 96, 288}, {13, 240, 288}}));
}

struct Damaged {
    const char* name;
    std::string content;
    size_t pieces;  ///< what the editor should hold
    bool too_large = false;  ///< past the limit of a level: refused with its message, nothing read
};

void PrintTo(const Damaged& d, std::ostream* os) { *os << d.name; }

class DamagedSlot : public ::testing::TestWithParam<Damaged> {};

std::string muchas(int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::string("0,") + std::to_string(48 * (i % 27)) + ",672";
    return s + "]";
}

TEST_P(DamagedSlot, OpensWithWhatCanBeUsed) {
    const Damaged& d = GetParam();
    TempDir dir;
    dir.write("nivel1_editor.txt", d.content);
    MundoEditor m(dir.path());
    m.abrir(1);
    m.w.step(5);
    EXPECT_EQ(m.piezas().size(), d.pieces);
    if (d.too_large) {
        const auto& open = m.w.game().dialogs.open_dialogs();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open.back().text, "The level is too large: a level holds at most 4096 pieces");
        m.w.input("reply 1");
        m.w.step(1);
    } else {
        EXPECT_FALSE(m.w.game().dialogs.any_open()) << "nothing alarming is said";
    }
    // And it still edits and saves.
    m.tocar(600, 200);
    EXPECT_EQ(m.piezas().size(), d.pieces + 1);
}

std::string binario() {
    std::string s;
    std::mt19937 r(7);
    for (int i = 0; i < 4096; ++i) s += static_cast<char>(r() & 255);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Editor, DamagedSlot,
    ::testing::Values(Damaged{"empty", "", 0}, Damaged{"blank_line", "\n\n", 0},
                      Damaged{"cut_short", "[0,96,288,13,144,288,0,19", 2},
                      Damaged{"cut_in_a_number", "[0,96,288,13,144,2", 1}, Damaged{"binary", binario(), 0},
                      Damaged{"ten_megabytes", "[0,96,288," + std::string(10 << 20, '7') + "]", 0, true},
                      Damaged{"a_hundred_thousand_pieces", muchas(100000), 0, true},
                      Damaged{"not_finite", "[0,96,288,0,nan,336,0,inf,384,13,144,288]", 2},
                      Damaged{"far_off", "[0,96,288,0,1e9,336,0,-5000,384,13,144,288]", 2},
                      Damaged{"a_text", "[0,96,288,\"x\",1,2,13,144,288]", 2},
                      Damaged{"byte_order_mark", "\xEF\xBB\xBF[0,96,288,13,144,288]\r\n", 2},
                      Damaged{"six_markers", "[48,72,288,48,168,288,48,264,288,48,360,288,48,456,288,48,552,288]", 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFile, SettingsGarbageGivesTheDefaults) {
    TempDir dir;
    dir.write("nivel1_editor.txt", "[0,96,288]\n");
    dir.write("comandos.ini", "[editor]\nnivel1_fondo=banana\nnivel1=\nnivel2_fondo=1e308\n\x01\x02garbage\n");
    MundoEditor m(dir.path());
    m.lista();
    m.abrir(1);
    EXPECT_EQ(m.w.g().fondo, 1);
    m.tocar(40, 40);
    m.w.step(1);
    m.abrir(2);
    EXPECT_EQ(m.w.g().fondo, 1);
}

// --- a save that a kill -9 cuts ---

// A child saves slot 1 over and over, each time a level of a different length, name and background that
// all tell which save it was; it is killed at a random moment. After the next start, the slot's file,
// name and background always belong to one and the same save.
TEST(SaveOnDisk, AKillAtAnyMomentLeavesTheOldSlotOrTheNewOne) {
    std::mt19937 azar(11);
    int vistos_a_medias = 0;
    for (int ronda = 0; ronda < 25; ++ronda) {
        TempDir work;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            engine::WorkDir wd(work.path());
            for (int k = 1;; ++k) {
                std::vector<level::Piece> p;
                for (int i = 0; i < k % 50 + 1; ++i) p.push_back({0, 48.0 * i, 672});
                guardar_slot(wd, 1, "Save" + std::to_string(k), k % 5 + 1, level::write_pieces(p));
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + azar() % 20000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        engine::WorkDir wd(work.path());
        vistos_a_medias += wd.exists("nivel1_editor.txt.guardando");
        recuperar_guardados(wd);
        EXPECT_FALSE(wd.exists("nivel1_editor.txt.guardando"));
        engine::IniFile ini(wd, "comandos.ini");
        const std::string nombre = ini.read_string("editor", "nivel1", "");
        if (nombre.empty()) {
            EXPECT_FALSE(wd.exists("nivel1_editor.txt")) << "killed before the first save: no half of it";
            continue;
        }
        const int k = std::stoi(nombre.substr(4));
        auto piezas = level::read_pieces(wd.read_first_line("nivel1_editor.txt").value_or(""));
        ASSERT_TRUE(piezas.has_value()) << "round " << ronda;
        EXPECT_EQ(piezas->size(), static_cast<size_t>(k % 50 + 1)) << "round " << ronda << ": file and name of different saves";
        EXPECT_EQ(ini.read_real("editor", "nivel1_fondo", 0), k % 5 + 1) << "round " << ronda;
    }
    RecordProperty("killed_mid_save", vistos_a_medias);
}

}  // namespace
