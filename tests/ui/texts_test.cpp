// The table of player-facing texts: every text in every language, picked by the language code.
#include <gtest/gtest.h>

#include <string>

#include "support/world.h"
#include "ui/textos.h"

using namespace korbo_test;

namespace {

// Checks the table of texts for gaps, then the choice of a variant by language code, then a
// message opened in a headless world. The choice test builds its own texts whose contents are the
// codes themselves, so a result names the variant picked.
TEST(Texts, EveryTextHasAllFiveLanguages) {
    for (Texto t : {Texto::error_conexion, Texto::nivel_compartido, Texto::puntuacion_guardada}) {
        const Textos& x = textos(t);
        for (const char* s : {x.es, x.pt, x.it, x.fr, x.otro}) {
            ASSERT_NE(s, nullptr);
            EXPECT_GT(std::string(s).size(), 3u);
        }
        EXPECT_STRNE(x.es, x.otro);
    }
}

struct IdiomaCase {
    const char* idioma;
    const char* esperado;
};

TEST(Texts, PickedByTheLanguageCodeWithEnglishForTheRest) {
    const Textos t{"es", "pt", "it", "fr", "en"};
    // The sixth, Russian variant may be left out, as in t above, and English then takes its place.
    const Textos con_ruso{"es", "pt", "it", "fr", "en", "ru"};
    // The match is exact: "ES" in capitals and an empty code both get English.
    const IdiomaCase cases[] = {{"es", "es"}, {"pt", "pt"}, {"it", "it"}, {"fr", "fr"},
                                {"en", "en"}, {"de", "en"}, {"", "en"},   {"ES", "en"}};
    for (const IdiomaCase& c : cases) EXPECT_EQ(en_idioma(t, c.idioma), c.esperado) << "'" << c.idioma << "'";
    EXPECT_EQ(en_idioma(t, "ru"), "en") << "a text without a Russian variant falls back to English";
    EXPECT_EQ(en_idioma(con_ruso, "ru"), "ru");
}

TEST(Texts, AMessageOpensInTheDevicesLanguage) {
    World w;
    w.start_layout("pantalla", {floor_row(672)});
    mostrar_mensaje(w.game(), Texto::puntuacion_guardada);
    // Also guards front(), which needs a non-empty list.
    ASSERT_EQ(w.game().dialogs.open_dialogs().size(), 1u);
    EXPECT_EQ(w.game().dialogs.open_dialogs().front().text, "Rating saved!");
}

}  // namespace
