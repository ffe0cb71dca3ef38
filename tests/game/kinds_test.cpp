// The kinds table: what each kind says of itself, the sprites and sounds it uses, and what is derived from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "arena/bloques.h"
#include "art/art.h"
#include "fighters/personaje.h"
#include "game/tabla_tipos.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

bool sonido_conocido(const std::string& name) {
    const auto& names = art::sound_names();
    if (std::find(names.begin(), names.end(), name) != names.end()) return true;
    for (int n = 1; n <= art::music_track_count; ++n)
        if (name == "musica" + std::to_string(n)) return true;
    return false;
}

TEST(Kinds, EachTakesItsNameAndStoredAndDroppedTraitsFromTheCodeList) {
    World w;
    ASSERT_FALSE(w.game().kinds().all().empty());
    for (const engine::KindInfo& k : w.game().kinds().all()) {
        const level::KindCode* c = level::find_code(k.code);
        ASSERT_NE(c, nullptr) << k.name;
        EXPECT_EQ(k.name, c->name);
        EXPECT_EQ(k.stored_in_levels, c->stored) << k.name;
        EXPECT_EQ(k.drop_list, static_cast<int>(c->drop)) << k.name;
    }
}

TEST(Kinds, EverySpriteAndPaletteIconAKindNamesExists) {
    World w;
    std::set<int> palette;
    for (const engine::KindInfo& k : w.game().kinds().all()) {
        const engine::KindTraits& r = k.traits;
        if (!r.sprite.empty()) {
            EXPECT_GE(art::sprite_id(r.sprite), 0) << k.name << " names sprite " << r.sprite;
        }
        if (!r.palette) continue;
        EXPECT_GE(art::sprite_id(r.palette->icon), 0) << k.name << " names icon " << r.palette->icon;
        EXPECT_TRUE(r.palette->index >= 0 && r.palette->index < 28) << k.name;
        EXPECT_TRUE(palette.insert(r.palette->index).second) << k.name << " shares palette cell " << r.palette->index;
        EXPECT_TRUE(k.stored_in_levels) << k.name << " is in the palette, so levels must be able to hold it";
    }
}

TEST(Kinds, EachKindShowsTheSpriteItNamesOnCreation) {
    World w;
    w.start_layout("uno_de_cada", {floor_row(672)});
    double x = 48;
    for (const engine::KindInfo& k : w.game().kinds().all()) {
        engine::Instance* i = w.room().create(k.code, x, 336);
        x += 96;
        ASSERT_NE(i, nullptr) << k.name;
        int expected = k.traits.sprite.empty() ? -1 : art::sprite_id(k.traits.sprite);
        EXPECT_EQ(i->sprite_index, expected) << k.name << " shows another sprite than the one it names";
    }
}

TEST(Kinds, ABoutInEveryStyleUsesOnlySpritesAndSoundsThatExist) {
    World w;
    w.start("nivel1");
    // Every kind the room lacks, far below it: beyond every turret's reach and every ball's path, so that the
    // fighters live through the 22 styles.
    for (const engine::KindInfo& k : w.game().kinds().all())
        if (!w.room().count(k.code) && k.code != personaje::code_of) w.room().create(k.code, 600, 3000);
    w.step(70);  // countdown over, fighters spawned
    ASSERT_GE(w.room().count<personaje>(), 2);
    const int luchadores = w.room().count<personaje>();
    // The computer fighters fight all the while; health enough for the whole run keeps someone to
    // set the styles on (only a hazard can still kill).
    w.room().each<personaje>([](personaje& p) { p.vida = 1e6; });
    for (int estilo = 0; estilo < 22; ++estilo) {
        w.input("set personaje#0 tipo_lucha " + std::to_string(estilo));
        w.input("touch 4 down " + std::string(estilo % 2 ? "240 510" : "40 510"));  // up and aside: walk and jump
        w.input("touch 3 down 1140 610");
        w.step(12);
        w.input("touch 3 up");
        w.input("touch 4 up");
        w.step(6);
        for (engine::Instance* i : w.room().instances()) {
            const engine::KindInfo* k = w.game().kinds().by_code(i->code);
            if (!i->destroyed && k && !k->traits.sprite.empty()) {
                EXPECT_GE(i->sprite_index, 0) << k->name << " lost its sprite in style " << estilo;
            }
        }
    }
    if (w.room().count<personaje>() >= 2) w.input("set personaje#1 vida 0");  // and a death, if blows left none
    w.step(2);
    const int muertos = luchadores - w.room().count<personaje>();
    int plays = 0;
    for (const auto& e : w.audio().events()) {
        if (e.what != "play" && e.what != "loop") continue;
        ++plays;
        EXPECT_TRUE(sonido_conocido(e.name)) << "no sound is called " << e.name;
    }
    EXPECT_GT(w.audio().plays("saltar"), 0) << "the script should make the fighter jump";
    EXPECT_GE(muertos, 1);
    EXPECT_EQ(w.audio().plays("morir"), muertos) << "one death sound a death";
    EXPECT_GT(plays, 3);
}

// Every registered piece under a fighter: the lethal ones kill it on contact, the others carry it.
// Play is held, as in a countdown: the hazards that kill from their own side (beams, flames,
// explosives, turrets) then wait, all but two: the saw on a rail kills whatever overlaps it in any
// state, and a touch sets the falling trap off, countdown or not.
TEST(Kinds, OnlyTheKindsThatSayLethalKillOnContact) {
    World probe;
    int checked = 0;
    const std::set<std::string> matan_siempre = {"cierra2", "trampa_cae"};
    for (const engine::KindInfo& k : probe.game().kinds().all()) {
        if (!k.stored_in_levels) continue;
        World w;
        w.start_layout("contacto", {floor_row(672)});
        w.g().jugabilidad = 0;
        w.room().create(k.code, 600, 624);
        personaje* p = w.room().create<personaje>(624, 560);
        personaje* otro = w.room().create<personaje>(200, 600);
        p->num = 0;
        otro->num = 1;
        auto ref = engine::Room::ref(p);
        w.step(30);
        EXPECT_EQ(!w.room().exists(ref), k.traits.lethal_on_contact || matan_siempre.count(k.name)) << k.name;
        ++checked;
    }
    EXPECT_GE(checked, 4);
}

// Stand-ins for the items not built yet, so that the drops can be seen.
template <level::Kind K>
struct objeto_de_prueba : engine::Instance {
    static constexpr int code_of = level::code(K);
};

// A stand-in for every code of the list that has no kind of its own.
template <level::Drop D, size_t... I>
void registrar_lista(engine::KindRegistry& kinds, TablaTipos& t, std::index_sequence<I...>) {
    constexpr auto lista = level::drop_list<D>();
    ((kinds.by_code(lista[I]) ? void() : t.add<objeto_de_prueba<static_cast<level::Kind>(lista[I])>>()), ...);
}

TEST(Drops, TheControllerDropsFromBothListsAboveTheTopEdge) {
    World w;
    TablaTipos t(w.game().kinds());
    registrar_lista<level::Drop::weapon>(w.game().kinds(), t,
                                         std::make_index_sequence<level::drop_count(level::Drop::weapon)>{});
    registrar_lista<level::Drop::extra>(w.game().kinds(), t,
                                        std::make_index_sequence<level::drop_count(level::Drop::extra)>{});

    w.start("nivel1");
    std::set<int64_t> seen;
    int armas = 0, extras = 0;
    for (int f = 0; f < 3000; ++f) {
        w.step(1);
        for (engine::Instance* i : w.room().instances()) {
            const engine::KindInfo* k = w.game().kinds().by_code(i->code);
            if (!k || k->drop_list == 0 || !seen.insert(i->id).second) continue;
            EXPECT_EQ(i->ystart, -32) << k->name << ": made above the top edge";
            EXPECT_TRUE(i->xstart >= 32 && i->xstart <= 1248) << k->name << " at " << i->xstart;
            (k->drop_list == static_cast<int>(level::Drop::weapon) ? armas : extras) += 1;
        }
    }
    EXPECT_GT(armas, extras) << "weapons drop four times in five";
    EXPECT_GT(extras, 0);
}

}  // namespace
