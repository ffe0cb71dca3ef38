// The two recipes of CONTRIBUTING.md, followed by a test kind and a test screen.
#include <gtest/gtest.h>

#include <optional>

#include <string>
#include <vector>

#include "art/art.h"
#include "engine/dump.h"
#include "game/hoja_tipos.h"
#include "game/tabla_tipos.h"
#include "match/nivel_archivo.h"
#include "support/world.h"
#include "ui/boton_volver.h"
#include "ui/salas.h"

using namespace korbo_test;

namespace {

// "Adding a kind", for a piece whose code the list holds, in a game whose table lacks it: the saw on a rail.
struct cierra2 : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::cierra2);
    static constexpr auto rasgos = engine::KindTraits("bloque_normal").in_palette({24, "Rail saw", "bloque_normal"});
    int dientes = 3;

    void on_create() override { sprite_index = art::sprite_id(rasgos.sprite); }
    void fields(engine::FieldVisitor& v) override { v.field("dientes", dientes); }
};

/// The game with every kind of its table but one.
class GameWithout : public EngineWorld {
public:
    explicit GameWithout(int code)
        : EngineWorld(WorldOptions{}, [code](engine::Game& g) {
              preparar_juego_con_tipos(g, [code](engine::KindRegistry& k) {
                  engine::KindRegistry todos;
                  registrar_tipos(todos);
                  for (const engine::KindInfo& i : todos.all())
                      if (i.code != code) k.add(i);
              });
          }) {}
};

TEST(Recipes, AddingAKindShowsItInTheRegistryTheDumpTheLevelLoaderAndTheContactSheet) {
    GameWithout w(level::code(level::Kind::cierra2));
    ASSERT_EQ(w.game().kinds().by_code(cierra2::code_of), nullptr);
    const std::string nivel = pieces({{48, 360, 576}, {42, 96, 624}, {48, 936, 576}});
    std::string error;
    std::vector<std::string> avisos;
    auto antes = sala_de_nivel(nivel, w.game().kinds(), error, avisos);
    ASSERT_TRUE(antes.has_value()) << error;
    EXPECT_EQ(avisos.size(), 1u) << "before it is built, the level file loader leaves it out and says so";

    TablaTipos(w.game().kinds()).add<cierra2>();

    const engine::KindInfo* k = w.game().kinds().by_name("cierra2");
    ASSERT_NE(k, nullptr) << "not in the registry";
    EXPECT_EQ(k->code, 42);
    EXPECT_TRUE(k->stored_in_levels);
    ASSERT_TRUE(k->traits.palette.has_value());
    EXPECT_EQ(k->traits.palette->index, 24);

    // A level file holding it: the level-file loader keeps it now, in file order.
    avisos.clear();
    auto despues = sala_de_nivel(nivel, w.game().kinds(), error, avisos);
    ASSERT_TRUE(despues.has_value()) << error;
    EXPECT_TRUE(avisos.empty());
    EXPECT_EQ(despues->back(), nivel);

    // A room layout holding it: the room creates it where the layout says.
    w.start_layout("taller", {floor_row(672), pieces({{42, 96, 624}, {42, 240, 624}})});
    ASSERT_EQ(w.room().count(42), 2) << "the level loader skipped the new kind";
    EXPECT_EQ(w.room().nth(42, 1)->x, 240);
    EXPECT_TRUE(level::stored_in_levels(42)) << "the level server would refuse levels holding it";

    w.step(1);
    std::string dump = engine::dump_state(w.game(), {"cierra2"});
    EXPECT_NE(dump.find("\"kind\":\"cierra2\",\"x\":96,\"y\":624,\"fields\":{\"dientes\":3}"), std::string::npos)
        << dump;

    bool en_hoja = false;
    for (const EntradaHoja& e : hoja_de_tipos(w.game().kinds()))
        if (e.nombre == "cierra2") {
            en_hoja = true;
            EXPECT_EQ(e.etiqueta, "Rail saw");
            EXPECT_EQ(e.sprite, art::sprite_id("bloque_normal"));
        }
    EXPECT_TRUE(en_hoja) << "the contact sheet leaves the new kind out";
}

TEST(Recipes, TheContactSheetListsEveryKindThatHasALook) {
    World w;
    std::vector<EntradaHoja> hoja = hoja_de_tipos(w.game().kinds());
    size_t con_aspecto = 0;
    for (const engine::KindInfo& k : w.game().kinds().all()) con_aspecto += !k.traits.sprite.empty() || k.traits.palette;
    EXPECT_EQ(hoja.size(), con_aspecto);
    for (const EntradaHoja& e : hoja) EXPECT_GE(e.sprite, 0) << e.nombre;
}

// "Adding a screen": its name in the room list, its row in the navigation table, its layout in the data folder.
TEST(Recipes, TheDataFolderHoldsOnlyListedRoomsInTheTablesOrder) {
    World probe;
    std::vector<std::string> orden = probe.game().room_order();  // rooms.txt
    ASSERT_FALSE(orden.empty());
    int anterior = -1;
    for (const std::string& nombre : orden) {
        auto s = sala_de(nombre);
        ASSERT_TRUE(s.has_value()) << nombre << " is in rooms.txt but not in the room list";
        EXPECT_GT(static_cast<int>(*s), anterior) << nombre << " is out of the navigation table's order";
        anterior = static_cast<int>(*s);
        World w;
        w.start(nombre);
        EXPECT_FALSE(w.room().instances().empty()) << nombre << " has no layout";
    }
}

TEST(Recipes, AScreenAddedToTheDataFolderExistsAndItsBackButtonLeadsWhereTheTableSays) {
    World w;
    // A screen of the table that is not built yet, when one is left; the last one built stands in
    // once every screen is there, its layout replaced by the one added here.
    std::optional<Sala> pantalla;
    for (int i = 0; i < cantidad_salas; ++i) {
        const Navegacion& n = navegacion[i];
        if (n.clase != ClaseSala::pantalla) continue;
        if (!existe(w.game(), n.sala) || !pantalla || existe(w.game(), *pantalla)) pantalla = n.sala;
    }
    ASSERT_TRUE(pantalla.has_value());
    const std::string nombre(nombre_sala(*pantalla));
    const std::string destino(nombre_sala(navegacion_de(*pantalla).boton_volver));
    w.game().add_room(nombre, {pieces({{level::code(level::Kind::boton_volver), 1200, 48}})});
    w.game().add_room(destino, {pieces({{level::code(level::Kind::boton_volver), 1200, 48}})});
    EXPECT_TRUE(existe(w.game(), *pantalla)) << nombre;
    w.start(nombre);
    w.input("touch 0 down 1200 48");
    w.step(1);
    w.input("touch 0 up");
    w.step(1);
    EXPECT_EQ(w.room().name(), destino) << "from " << nombre;
}

}  // namespace
