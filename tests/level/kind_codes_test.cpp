// The typed list of kind codes: one entry per code and name, and the drop lists the bout controller draws from.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "level/kind_codes.h"

namespace {

// Walks the table once and relies on std::set::insert, whose second member is false when the value
// was already present, so a repeated code or name fails with its own message.
TEST(KindCodes, EveryCodeAndNameOnce) {
    std::set<int> codes;
    std::set<std::string_view> names;
    for (const level::KindCode& k : level::kind_codes) {
        EXPECT_TRUE(codes.insert(level::code(k.kind)).second) << "code " << level::code(k.kind) << " twice";
        EXPECT_TRUE(names.insert(k.name).second) << k.name << " twice";
        // Addresses are compared, not contents: find_code must hand back the entry inside
        // kind_codes itself. The loop variable is a reference for the same reason, as a copy would
        // have another address.
        EXPECT_EQ(level::find_code(level::code(k.kind)), &k);
        EXPECT_FALSE(k.stored && k.drop != level::Drop::none) << k.name << ": dropped items are never level pieces";
    }
    EXPECT_EQ(level::find_code(29), nullptr);
    EXPECT_EQ(level::find_code(-1), nullptr);
}

TEST(KindCodes, DropListsInCodeOrder) {
    // The controller draws an index into these lists, so their order is part of every recorded bout.
    constexpr auto armas = level::drop_list<level::Drop::weapon>();
    constexpr auto otros = level::drop_list<level::Drop::extra>();
    ASSERT_EQ(armas.size(), 10u);
    ASSERT_EQ(otros.size(), 14u);
    // Both lists must be unbroken runs of codes: armas goes from 71 at index 0 to 80 at index 9,
    // and otros from 81 to 94.
    for (size_t i = 0; i < armas.size(); ++i) EXPECT_EQ(armas[i], 71 + static_cast<int>(i));
    for (size_t i = 0; i < otros.size(); ++i) EXPECT_EQ(otros[i], 81 + static_cast<int>(i));
    EXPECT_EQ(level::find_code(armas[0])->name, "cuchillo");
    EXPECT_EQ(level::find_code(otros.back())->name, "moneda");
}

struct StoredCase {
    level::Kind kind;
    bool stored;
};

TEST(KindCodes, StoredInLevels) {
    const StoredCase cases[] = {
        {level::Kind::bloque_normal, true}, {level::Kind::bloque_laser, true},   {level::Kind::cierra2, true},
        {level::Kind::contr_pos_jugadores, true}, {level::Kind::personaje, false}, {level::Kind::contr_juego, false},
        {level::Kind::explosion, false},    {level::Kind::cuchillo, false},      {level::Kind::moneda, false},
    };
    for (const StoredCase& c : cases)
        EXPECT_EQ(level::stored_in_levels(level::code(c.kind)), c.stored) << level::find_code(level::code(c.kind))->name;
    // 29 has no entry in the table, so the answer must be false even with no stored flag to
    // consult.
    EXPECT_FALSE(level::stored_in_levels(29)) << "a number no kind has";
}

}  // namespace
