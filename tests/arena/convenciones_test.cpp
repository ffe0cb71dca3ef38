// The rules every arena piece follows: no stacking, the background variant, inert while editing, idle during the
// countdown, reaching a fighter at rest, and being placeable from a level or a script.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/bloques.h"
#include "arena/cajas.h"
#include "arena/explosivos.h"
#include "arena/fuego.h"
#include "arena/laser.h"
#include "arena/mundo_arena.h"
#include "arena/romper.h"
#include "engine/dump.h"
#include "match/nivel_archivo.h"

using namespace korbo_test;

namespace {

// Runs one table of piece names through the rules the pieces share, then tries single hazards
// against fighters. Names become kind codes through codigo, and pieces are made by code, so a new
// row in the table joins every sweep over it. Sweeps whose cases would disturb one another build a
// fresh World for each case; the other tests use the fixture's w. The globals editor and
// jugabilidad decide whether hazards may act, so tests set them before the frames they step.
struct Pieza {
    const char* nombre;
    bool variante;  ///< shows the background's frame
};

// The pieces a level may hold, of the blocks, breakables, lasers, fire and explosives.
const Pieza piezas[] = {
    {"arbol_chico", true},         {"arbol_grande", true},       {"cajas", false},
    {"bloque_romper_armas", true}, {"bloque_romper", true},      {"laser_fijo", true},
    {"laser_mov", true},           {"bloque_laser", true},       {"trampa_fuego", true},
    {"explosivos", true},          {"bloque_explosivos", false},
};

// An unknown name fails the test here but does not stop it: the caller goes on with -1, and the
// message tells which name was wrong.
int codigo(World& w, const char* nombre) {
    const engine::KindInfo* k = w.game().kinds().by_name(nombre);
    EXPECT_NE(k, nullptr) << nombre << " is not registered";
    return k ? k->code : -1;
}

struct Convenciones : MundoArena {};

TEST_F(Convenciones, ASecondPieceOfAKindOnTheSameSpotRemovesItselfAndTheFirstStays) {
    for (const Pieza& p : piezas) {
        SCOPED_TRACE(p.nombre);
        World m;
        m.start_layout("arena", {floor_row(suelo)});
        // Keeps the hazards idle, so a piece can go missing only through the stacking rule.
        m.g().jugabilidad = 0;
        int c = codigo(m, p.nombre);
        engine::Instance* primera = m.room().create(c, 480, 240);
        ASSERT_NE(primera, nullptr);
        // Kept as a value, so the check below does not depend on the first piece still being
        // there.
        int64_t id = primera->id;
        m.room().create(c, 480, 240);           // on it
        m.room().create(c, 486, 246);           // overlapping it
        m.room().create(c, 480 + 4 * 48, 240);  // well apart
        m.step(1);
        EXPECT_EQ(m.room().count(c), 2) << "the newcomers on the first one's spot must go at once";
        // The count alone would also pass if a newcomer had replaced the first piece, so the
        // survivor's id is compared too.
        EXPECT_EQ(m.room().nth(c, 0)->id, id) << "the first piece on a spot is the one that stays";
    }
}

TEST_F(Convenciones, ARotatingLaserOnACellWhoseBaseExistsLeavesOneBase) {
    // As a level saved from the editor holds them: the laser, then its base.
    w.start_layout("nivel_archivo", {floor_row(suelo), pieces({{14, 504, 360}, {15, 480, 336}})});
    w.step(1);
    EXPECT_EQ(w.room().count<laser_mov>(), 1);
    ASSERT_EQ(w.room().count<bloque_laser>(), 1);
    EXPECT_EQ(w.room().first<bloque_laser>()->x, 480);
    EXPECT_EQ(w.room().first<bloque_laser>()->y, 336);
}

TEST_F(Convenciones, OneFrameAfterCreationAPieceShowsItsBackgroundAndStaysSo) {
    // 1 and 5 are the ends of the range that has variants, 3 lies inside it, and 0 and 9 lie
    // outside and must leave frame 0.
    for (int fondo : {0, 1, 3, 5, 9}) {
        for (const Pieza& p : piezas) {
            SCOPED_TRACE(std::string(p.nombre) + " fondo " + std::to_string(fondo));
            World m;
            m.start_layout("arena", {floor_row(suelo)});
            m.g().jugabilidad = 0;
            m.g().fondo = fondo;
            engine::Instance* i = m.room().create(codigo(m, p.nombre), 480, 240);
            ASSERT_NE(i, nullptr);
            EXPECT_EQ(i->image_index, 0) << "the variant waits one frame";
            m.step(1);
            // Backgrounds count from 1 and frames from 0, so fondo 3 gives frame 2. A piece
            // without variants stays at frame 0 whatever the background.
            const int esperado = p.variante && fondo >= 1 && fondo <= 5 ? fondo - 1 : 0;
            EXPECT_EQ(i->image_index, esperado);
            EXPECT_EQ(i->image_speed, 0);
            m.step(10);
            EXPECT_EQ(i->image_index, esperado) << "no animation after the variant";
        }
    }
}

TEST_F(Convenciones, WhileEditingNothingMovesTurnsShootsBurnsArmsOrSounds) {
    w.g().editor = 1;
    std::vector<engine::Instance*> hechas;
    double x = 48;
    for (const Pieza& p : piezas) {
        // Added in table order, so hechas[k] is the piece of piezas[k] in the checks below. Placed
        // in the air, a piece that fell would show it by its y.
        hechas.push_back(w.room().create(codigo(w, p.nombre), x, 240));  // in the air
        x += 96;
    }
    // A fighter beside each explosive (the editor has none, but nothing may arm even so).
    for (engine::Instance* i : hechas)
        if (i->code == explosivos::code_of || i->code == bloque_explosivos::code_of) luchador(i->x + 60, 240);
    std::vector<engine::Vec2> antes;
    for (engine::Instance* i : hechas) antes.push_back({i->x, i->y});
    w.step(60);
    for (size_t k = 0; k < hechas.size(); ++k) {
        SCOPED_TRACE(piezas[k].nombre);
        ASSERT_FALSE(hechas[k]->destroyed);
        // (bodies keep their place in single precision)
        EXPECT_NEAR(hechas[k]->x, antes[k].x, 1e-3) << "hangs where it was placed";
        EXPECT_NEAR(hechas[k]->y, antes[k].y, 1e-3) << "hangs where it was placed";
        EXPECT_NEAR(hechas[k]->image_angle, 0, 1e-9) << "does not turn";
    }
    EXPECT_EQ(w.room().count<contr_laser_fijo>(), 0);
    EXPECT_EQ(w.room().count<contr_laser_mov>(), 0);
    EXPECT_EQ(w.room().count<llama_obstaculo>(), 0);
    EXPECT_EQ(w.room().first<laser_fijo>()->laser, 0);
    EXPECT_EQ(w.room().first<laser_mov>()->laser, 0);
    // One base comes from the table's own bloque_laser, the other from laser_mov.
    EXPECT_EQ(w.room().count<bloque_laser>(), 2) << "the rotating laser makes its base in the editor too";
    EXPECT_EQ(w.room().first<explosivos>()->contr_expl, 0);
    EXPECT_EQ(w.room().first<bloque_explosivos>()->contr_expl, 0);
    // Other kinds of audio event may occur; only starting a sound, once or looped, breaks the
    // rule.
    for (const auto& e : w.audio().events())
        EXPECT_TRUE(e.what != "play" && e.what != "loop") << "nothing sounds while editing: " << e.name;

    // Deleting pieces in the editor leaves nothing behind.
    for (engine::Instance* i : hechas) i->destroy();
    w.step(1);
    // These are the fragments and the blast that destroying a piece could leave. Each name goes
    // through codigo, so a misspelt one fails instead of passing as a count of zero.
    for (const char* resto : {"bloque_romper_part_arriba_izq", "bloque_romper_part_arriba_der",
                              "bloque_romper_part_abajo_izq", "bloque_romper_part_abajo_der", "bloque_romper2_part_izq",
                              "bloque_romper2_part_centro", "bloque_romper2_part_der", "explosion"})
        EXPECT_EQ(w.room().count(codigo(w, resto)), 0) << resto;
}

TEST_F(Convenciones, DuringTheCountdownNoHazardActsAndNoBeamIsDrawn) {
    CanvasQueAnota canvas;
    w.game().use_canvas(&canvas);
    w.g().jugabilidad = 0;
    crear<laser_fijo>(96, 624);
    personaje* en_rayo = luchador(120, 300, 0);
    crear<trampa_fuego>(480, 624);
    personaje* en_llama = luchador(504, 560, 1);
    crear<explosivos>(768, 624);
    personaje* junto_barril = luchador(800, de_pie, 2);
    crear<bloque_romper>(1056, 480);
    personaje* sobre_bloque = luchador(1080, 438, 3);
    // Leaves the fighters time to fall towards their hazards, so one that ignored jugabilidad
    // would have acted by now.
    w.step(150);
    int k = 0;
    for (personaje* p : {en_rayo, en_llama, junto_barril, sobre_bloque}) EXPECT_TRUE(vive(p)) << "fighter " << k++;
    EXPECT_EQ(w.room().first<explosivos>()->contr_expl, 0);
    EXPECT_EQ(w.room().first<bloque_romper>()->romper, 0);
    EXPECT_FALSE(w.room().first<llama_obstaculo>()->visible) << "flames are hidden through the countdown";
    EXPECT_EQ(w.audio().plays("disparar_lanzallama"), 0) << "a hidden flame is silent";
    EXPECT_TRUE(canvas.lineas.empty()) << "no beam is drawn during the countdown";

    w.g().jugabilidad = 1;
    w.step(1);
    // Nothing was drawn before and one frame has passed since, so three lines are one frame's
    // beam. The assertion also guards the indexing below.
    ASSERT_EQ(canvas.lineas.size(), 3u) << "the beam: three lines";
    // The narrowest line is opaque and the wider ones are fainter; added together they make a
    // bright core with a glow.
    const double anchos[3] = {5, 10, 15}, alfas[3] = {1, 0.4, 0.1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(canvas.lineas[i].ancho, anchos[i]);
        EXPECT_DOUBLE_EQ(canvas.lineas[i].alfa, alfas[i]);
        EXPECT_EQ(canvas.lineas[i].c, (engine::Color{0, 255, 255}));
        EXPECT_EQ(canvas.lineas[i].mezcla, engine::Blend::add);
    }
    EXPECT_FALSE(vive(en_rayo)) << "once play starts the beam kills";
    EXPECT_EQ(w.room().first<explosivos>()->contr_expl, 1) << "and the barrel arms";
    EXPECT_EQ(w.room().first<bloque_romper>()->romper, 1) << "and the crumbling block is set off";
    // The canvas is local to this test while w belongs to the fixture, so the game must let go of
    // it before it goes out of scope.
    w.game().use_canvas(nullptr);
}

// A fighter at rest is put to sleep by the physics world; a piece made over it must still reach it.
struct Reposo {
    const char* nombre;
    double dx, dy;  ///< from the resting fighter's position
};

TEST_F(Convenciones, HazardsMadeOverAFighterAtRestKillIt) {
    // The spike pieces are shifted 24 left, half a 48 cell, to sit centred on the fighter. The
    // explosions start 40 to the side or 70 above, so they must reach it by their extent.
    const Reposo casos[] = {
        {"bloque_pinche", -24, -10},
        {"pinche2", -24, -30},
        {"explosion", 40, 0},
        {"explosion", 0, -70},
    };
    for (const Reposo& c : casos) {
        SCOPED_TRACE(c.nombre);
        World m;
        m.start_layout("arena", {floor_row(suelo)});
        // Both stand still, as the player's fighter does without input.
        personaje* p = m.room().create<personaje>(624, de_pie);
        p->num = 0;
        p->jugador = 1;
        // A control 424 away from the target: it must outlive the hazard, which shows that the
        // kill is local.
        personaje* otro = m.room().create<personaje>(200, de_pie);
        otro->num = 1;
        otro->jugador = 1;
        const engine::Handle otro_vive = otro->handle;
        m.step(200);  // long enough for any body to fall asleep
        // Zero speed on both axes confirms the fighter is at rest; otherwise the test would not
        // cover a sleeping body.
        ASSERT_EQ(p->phy_speed_x(), 0);
        ASSERT_EQ(p->phy_speed_y(), 0);
        // Taken before the hazard is made, because the fighter may be gone afterwards and p must
        // not be followed then.
        auto ref = engine::Room::ref(p);
        m.room().create(codigo(m, c.nombre), p->x + c.dx, p->y + c.dy);
        m.step(3);
        EXPECT_FALSE(m.room().exists(ref)) << "the resting fighter was not reached";
        EXPECT_TRUE(m.room().exists(otro_vive));
    }
}

TEST_F(Convenciones, ASpikeBlockMovedOntoAFighterAtRestKillsIt) {
    personaje* p = luchador(624, de_pie, 0);
    luchador(200, de_pie, 1);
    // Made far from both fighters before the long wait, so here it is the move, not the creation
    // of a piece, that has to reach the sleeping body.
    engine::Instance* pinche = w.room().create(level::code(level::Kind::bloque_pinche), 900, 300);
    w.step(200);
    ASSERT_TRUE(vive(p));
    pinche->move_to(p->x - 24, p->y - 10);
    w.step(3);
    EXPECT_FALSE(vive(p));
}

// Resting pieces must go to sleep in the physics world, or every one of them costs each frame.
TEST_F(Convenciones, PiecesAtRestFallAsleepEvenWedgedUnderABlock) {
    crear<laser_fijo>(96, 624);
    crear<trampa_fuego>(240, 624);
    crear<explosivos>(384, 624);
    crear<bloque_explosivos>(528, 624);
    crear<cajas>(672, 624);
    crear<cajas>(816, 624);
    // Its lower edge is at 576 + 48 = 624, the top of the box, which is therefore held between
    // block and floor.
    w.room().create(level::code(level::Kind::bloque_normal), 816, 576);  // right over the second box
    crear<cajas>(960, 576);
    crear<cajas>(960, 624);  // two boxes, one on the other
    w.step(90);
    int despiertos = 0, moviles = 0;
    for (b2Body* b = w.room().physics().world().GetBodyList(); b; b = b->GetNext()) {
        // Blocks and floor are static bodies and take no part in the count.
        if (b->GetType() != b2_dynamicBody) continue;
        ++moviles;
        despiertos += b->IsAwake();
    }
    // Four single pieces and four boxes. Without this count, a world with no moving bodies would
    // also pass the check for none awake.
    EXPECT_EQ(moviles, 8);
    EXPECT_EQ(despiertos, 0);
}

TEST_F(Convenciones, EveryPieceComesFromALevelFileAndFromAScriptLineWithItsFields) {
    std::vector<level::Piece> lista;
    double x = 48;
    for (const Pieza& p : piezas) {
        lista.push_back({codigo(w, p.nombre), x, 288});
        x += 96;
    }
    World m;
    std::string error;
    // The list is written out as level text and read back, so both directions of the format are
    // exercised.
    ASSERT_TRUE(preparar_nivel_archivo(m.game(), level::write_pieces(lista), error)) << error;
    m.start(sala_nivel_archivo);
    m.step(1);
    for (const Pieza& p : piezas) {
        // the rotating laser brings a base of its own
        const int esperadas = std::string(p.nombre) == "bloque_laser" ? 2 : 1;
        EXPECT_EQ(m.room().count(codigo(m, p.nombre)), esperadas) << p.nombre << " from a level file";
    }

    double en = 48;
    for (const Pieza& p : piezas) {
        // Compared with the count before, since other pieces, such as the base a rotating laser
        // makes, may already be there.
        int antes = w.room().count(codigo(w, p.nombre));
        w.input(std::string("create ") + p.nombre + " " + std::to_string(static_cast<int>(en)) + " 96");
        en += 96;
        w.step(1);
        EXPECT_EQ(w.room().count(codigo(w, p.nombre)), antes + 1) << p.nombre << " from a script line";
        // Indexes start at 0, so antes is the newest piece. It goes before the next one is made,
        // which keeps the pieces from acting on each other.
        w.room().nth(codigo(w, p.nombre), antes)->destroy();
        w.step(1);
    }

    // Each text is a run of neighbouring fields, so it fixes their order and starting values as
    // well as their names. contr_laser_fijo and llama_obstaculo are not in the level; the laser
    // and the fire trap make them.
    const std::pair<const char*, const char*> campos[] = {
        {"bloque_romper_armas", "\"vida\":10"},
        {"bloque_romper", "\"romper\":0,\"alarma_romper\":0"},
        {"laser_fijo", "\"laser\":1,\"tx\""},
        {"contr_laser_fijo", "\"id_creador\""},
        {"laser_mov", "\"inst_laser\""},
        {"trampa_fuego", "\"contr_fuego\":0,\"fuego\":0"},
        {"llama_obstaculo", "\"contr_sonido\":0"},
        {"explosivos", "\"contr_expl\":0,\"contr_alarma\":0,\"color_centro\":[0,0,0]"},
    };
    std::string dump = engine::dump_state(m.game(), {});
    for (auto [tipo, campo] : campos) {
        // The quotes around the name matter: without them laser_fijo would also be found inside
        // contr_laser_fijo.
        size_t en = dump.find(std::string("\"kind\":\"") + tipo + "\"");
        ASSERT_NE(en, std::string::npos) << tipo;
        EXPECT_NE(dump.find(campo, en), std::string::npos) << tipo << " lacks " << campo;
    }
}

}  // namespace

namespace {

/// What the collision queries looked at per piece while a room of these pieces was loaded.
double mirado_por_pieza(const std::vector<level::Piece>& piezas) {
    World m;
    m.start_layout("arena", {level::write_pieces(piezas)});
    return static_cast<double>(m.room().candidates_looked_at()) / static_cast<double>(piezas.size());
}

struct Carga {
    const char* caso;
    std::vector<level::Piece> (*hacer)(World& w, int n);
};

}  // namespace

// Loading a room grows with its pieces, not with their square: each piece's checks (no stacking of a
// kind, the grid) look at about as many others in a room four times as full.
TEST(CargaDeSala, EachPieceLooksAtAsManyOthersInARoomFourTimesAsFull) {
    const Carga casos[] = {
        {"blocks, spikes and trees on cells of their own, by the row",
         [](World& w, int n) {
             const char* tipos[] = {"bloque_normal", "bloque_pinche", "arbol_chico", "bloque_romper_armas"};
             std::vector<level::Piece> p;
             for (int i = 0; static_cast<int>(p.size()) < n; ++i)
                 for (const char* t : tipos) p.push_back({codigo(w, t), 48.0 * (i % 27), 48.0 * (i / 27)});
             return p;
         }},
        {"one block made over and over on one spot, each copy after the first taking itself away",
         [](World& w, int n) {
             return std::vector<level::Piece>(static_cast<size_t>(n), level::Piece{codigo(w, "bloque_normal"), 480, 480});
         }},
        {"trees, which have no body, over and over on one spot",
         [](World& w, int n) {
             return std::vector<level::Piece>(static_cast<size_t>(n), level::Piece{codigo(w, "arbol_grande"), 480, 480});
         }},
    };
    for (const Carga& c : casos) {
        SCOPED_TRACE(c.caso);
        World w;
        const double poco = mirado_por_pieza(c.hacer(w, 400)), mucho = mirado_por_pieza(c.hacer(w, 1600));
        EXPECT_LE(mucho, 1.4 * poco + 1) << "per piece: " << poco << " in a room of 400, " << mucho << " of 1600";
    }
}
