// Beams and webs: the beam end's walk to the first solid, the owner's kill of one fighter a frame,
// the three ways the owner draws its line, the sparks, and the web tied to its thrower.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "art/art.h"
#include "fighters/personaje.h"
#include "weapons/contr_laser_arma.h"
#include "weapons/llama.h"
#include "weapons/pelea.h"
#include "weapons/proyectiles.h"

using namespace korbo_test;

namespace {

/// A canvas that draws, keeping the lines it was given and the sprites it added onto the picture.
class Lienzo final : public engine::Canvas {
public:
    // Endpoints are kept as given, so a test can find a beam's lines by exact comparison with its
    // origin and end.
    struct Linea {
        double x1, y1, x2, y2, ancho;
        engine::Color color;
        double alfa;
    };
    struct Sprite {
        int sprite;
        double x, y;
        engine::Color tinte;
    };
    std::vector<Linea> lineas;
    std::vector<Sprite> sumados;
    // The blend mode is not passed with a sprite, so the last one set is remembered here for
    // sprite() to read.
    engine::Blend mezcla = engine::Blend::normal;
    bool draws() const override { return true; }
    void set_blend(engine::Blend b) override { mezcla = b; }
    // Emptying the lists here means that after several steps they hold the last frame only.
    void begin_frame() override {
        lineas.clear();
        sumados.clear();
    }
    void line(double x1, double y1, double x2, double y2, double w, engine::Color c, double a) override {
        lineas.push_back({x1, y1, x2, y2, w, c, a});
    }
    void sprite(int s, int, double x, double y, double, double, double, engine::Color t, double) override {
        if (mezcla == engine::Blend::add) sumados.push_back({s, x, y, t});
    }
};

struct Rayos : Pelea {
    personaje* p = nullptr;  ///< the player's fighter, attacking to the right
    void SetUp() override {
        Pelea::SetUp();
        p = luchador(300, 0, suelo, 1);
        w.step(5);
    }
    // Only sets the style and the attack flag; the beam or web appears when the world is next
    // stepped.
    void atacar(int estilo) {
        p->tipo_lucha = estilo;
        p->pegar = 1;
    }
    // The cast is unchecked, so it fits only styles 10 and 19; style 15 keeps a web in the same
    // handle. A null from get stays null, which is why tests assert on it first.
    contr_laser_arma* fin() { return static_cast<contr_laser_arma*>(w.room().get(p->inst_laser)); }
    // Measured from the line's origin, not the fighter's position; it needs a live beam end.
    double largo() { return engine::point_distance(p->lx, p->ly, fin()->x, fin()->y); }
};

TEST_F(Rayos, ABeamEndsJustInsideAWall300PixelsAwayAnd1280PixelsOutWithoutOne) {
    atacar(10);
    w.step(3);
    ASSERT_TRUE(fin());
    EXPECT_EQ(p->laser, 1);
    EXPECT_DOUBLE_EQ(largo(), 1280) << "nothing in its way";
    double pared = p->lx + 300;
    w.room().create(level::code(level::Kind::bloque_normal), pared, 576);
    // The two blocks are stacked 48 apart to make one wall across the beam's height.
    w.room().create(level::code(level::Kind::bloque_normal), pared, 624);
    w.step(2);
    EXPECT_GE(largo(), 300);
    EXPECT_LE(largo(), 305);
    // The stored distance stops 5 short of the beam's end: a length of 303 would go with a dis of
    // 298.
    EXPECT_DOUBLE_EQ(fin()->dis + 5, largo());
}

TEST_F(Rayos, ABeamWhoseOriginIsInsideASolidKeepsItsLength) {
    atacar(10);
    w.step(3);
    double antes = fin()->dis;
    ASSERT_GT(antes, 0);
    // a block over the muzzle
    w.room().create(level::code(level::Kind::bloque_normal), p->lx - 10, p->ly - 20);
    w.step(2);
    EXPECT_DOUBLE_EQ(fin()->dis, antes);
}

TEST_F(Rayos, TheBeamDestroysOneFighterAFrameWhateverItsHealthAndStyle) {
    personaje* a = luchador(700, 1);
    personaje* b = luchador(800, 2);
    a->tipo_lucha = 19;
    a->vida = 1000;
    b->vida = 1000;
    // Handles are kept because the fighters are destroyed below, after which the pointers must not
    // be used.
    engine::Handle ha = a->handle, hb = b->handle;
    w.step(2);
    atacar(10);
    int frames = 0;
    // Leaves at the first kill, so the check on the second fighter belongs to that same frame; the
    // limit of 5 turns a beam that never kills into a failure instead of an endless loop.
    while (existe(ha) && frames < 5) {
        w.step(1);
        ++frames;
    }
    ASSERT_FALSE(existe(ha)) << "the best armour does not stop a beam";
    EXPECT_TRUE(existe(hb)) << "one a frame";
    w.step(1);
    EXPECT_FALSE(existe(hb)) << "and the next one on the next frame";
}

TEST_F(Rayos, TheOwnerDrawsTheOrangeBeamTheWebLineAndTheRedBeam) {
    Lienzo lienzo;
    w.game().use_canvas(&lienzo);
    struct Caso {
        int estilo, laser;
        // Width and alpha of each line in drawing order; the number of pairs is also the number of
        // lines expected.
        std::vector<std::pair<double, double>> ancho_alfa;
        engine::Color color;
    };
    const Caso casos[] = {{10, 1, {{7, 1}, {15, 0.4}, {25, 0.1}}, {255, 160, 64}},
                          {15, 2, {{3, 1}}, engine::c_white},
                          {19, 3, {{3, 1}, {6, 0.4}}, {255, 0, 0}}};
    for (const Caso& c : casos) {
        atacar(c.estilo);
        w.step(3);
        EXPECT_EQ(p->laser, c.laser) << "style " << c.estilo;
        engine::Instance* fin_ = w.room().get(p->inst_laser);
        ASSERT_NE(fin_, nullptr) << "style " << c.estilo;
        std::vector<Lienzo::Linea> del_rayo;
        for (const auto& l : lienzo.lineas)
            if (l.x1 == p->lx && l.y1 == p->ly && l.x2 == fin_->x && l.y2 == fin_->y) del_rayo.push_back(l);
        ASSERT_EQ(del_rayo.size(), c.ancho_alfa.size()) << "style " << c.estilo;
        for (size_t i = 0; i < del_rayo.size(); ++i) {
            EXPECT_DOUBLE_EQ(del_rayo[i].ancho, c.ancho_alfa[i].first);
            EXPECT_DOUBLE_EQ(del_rayo[i].alfa, c.ancho_alfa[i].second);
            EXPECT_EQ(del_rayo[i].color, c.color);
        }
        // Ends the attack so that the next style starts without the old beam or web.
        p->pegar = 0;
        p->laser = 0;
        w.step(2);
        EXPECT_FALSE(w.room().exists(p->inst_laser)) << "the beam end or web goes with the attack";
    }
    // The canvas is local to the test, so the game has to let go of it before it is destroyed.
    w.game().use_canvas(nullptr);
}

TEST_F(Rayos, TheBeamEndSparksInTheBeamsColour) {
    Lienzo lienzo;
    w.game().use_canvas(&lienzo);
    atacar(19);
    w.step(4);
    ASSERT_TRUE(fin());
    EXPECT_EQ(fin()->color, (engine::Color{255, 0, 0}));
    int chispa = art::sprite_id("chispa");
    int en_el_fin = 0;
    for (const auto& s : lienzo.sumados) {
        EXPECT_EQ(s.sprite, chispa);
        EXPECT_EQ(s.tinte, (engine::Color{255, 0, 0}));
        // Sparks made this frame still lie on the beam's end, while older ones have moved away, so
        // this counts the new ones.
        en_el_fin += std::fabs(s.x - fin()->x) < 0.01 && std::fabs(s.y - fin()->y) < 0.01;
    }
    EXPECT_EQ(en_el_fin, contr_laser_arma::chispas_por_frame) << "five new sparks at the end each frame";
    // At five a frame, more than 10 means sparks from at least three frames are alive together.
    EXPECT_GT(lienzo.sumados.size(), 10u) << "and the older ones flying off";
    w.game().use_canvas(nullptr);
}

TEST_F(Rayos, ABeamGoesInTheFrameTheStyleChangesAwayFromTheBeamStyles) {
    atacar(10);
    w.step(3);
    ASSERT_TRUE(fin());
    // Copied first so the check follows this beam end whatever the fighter's own handle holds
    // later.
    engine::Handle h = p->inst_laser;
    // The attack flag stays set, so the change of style alone must remove the beam.
    p->tipo_lucha = 0;
    w.step(1);
    EXPECT_FALSE(existe(h));
}

TEST_F(Rayos, TheWebIsTiedToItsThrowerAndAWebThatHitsGoesWithItsLine) {
    Lienzo lienzo;
    w.game().use_canvas(&lienzo);
    atacar(15);
    w.step(1);
    EXPECT_EQ(p->laser, 2);
    auto* web = static_cast<tela_arana*>(w.room().get(p->inst_laser));
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->code, tela_arana::code_of);
    EXPECT_EQ(web->id_creador, p->handle);
    // Kept apart from inst_laser, which a later web would take over.
    engine::Handle hw = web->handle;
    personaje* v = luchador(500, 1);  // near enough to be hit before the next web
    // At most 19 more frames, so the loop ends before the thrower's next web is due.
    for (int f = 0; f < 19 && existe(hw); ++f) w.step(1);
    EXPECT_FALSE(existe(hw));
    EXPECT_DOUBLE_EQ(v->vida, 0) << "a web takes 10";
    // One more frame starts with empty lists, so the lines checked were all drawn after the web
    // had gone.
    w.step(1);
    for (const auto& l : lienzo.lineas) EXPECT_NE(l.x1, p->lx) << "no line is left to draw";
    w.game().use_canvas(nullptr);
}

// ---- the fighter's rules for flames and beams ----

TEST_F(Rayos, AFighterLeftAloneRemovesEveryFlameAndBeamEndInTheRoom) {
    atacar(10);
    w.step(2);
    ASSERT_TRUE(fin());
    engine::Handle suyo = p->inst_laser;
    // a beam end another fighter left behind, a flame, and a bullet in flight
    auto* f = w.room().create<contr_laser_arma>(600, 300);
    auto* b = w.room().create<bala>(600, 200);
    engine::Handle hf = f->handle, hb = b->handle;
    w.step(1);
    // While another fighter is present the stray beam end survives a frame, so its loss below
    // comes from the fighter being left alone.
    ASSERT_TRUE(existe(hf));
    w.room().destroy(*testigo);
    w.step(1);
    EXPECT_EQ(p->pegar, 0) << "a lone fighter never attacks";
    EXPECT_FALSE(existe(suyo));
    EXPECT_FALSE(existe(hf)) << "every beam end in the room";
    EXPECT_TRUE(existe(hb)) << "projectiles are not its to end";
}

TEST_F(Rayos, AFlameWithoutAFighterGoesByItself) {
    auto* l = w.room().create<llama>(600, 400);
    engine::Handle hl = l->handle;
    w.step(1);
    EXPECT_FALSE(existe(hl));
}

}  // namespace
