// The table of player-facing texts.
#include "ui/textos.h"

#include <cassert>
#include <iterator>

#include "engine/game.h"

namespace {

struct Fila {
    Texto nombre;
    Textos textos;
};

// In the order of `Texto`.
constexpr Fila tabla[] = {
    {Texto::error_conexion,
     {"Ha ocurrido un error, asegurese de estar conectado a internet y vuelva a intentarlo !",
      "Ocorreu um erro, certifique-se de estar conectado à Internet e tente novamente!",
      "Si è verificato un errore, assicurarsi di essere connessi a Internet e provare di nuovo!",
      "Une erreur est survenue, assurez-vous d'être connecté à Internet et essayez à nouveau!",
      "An error has occurred, make sure you are connected to the network and try again!"}},
    {Texto::nivel_compartido,
     {"Se ha compartido correctamente tu nivel!", "Você compartilhou com êxito o seu nível!",
      "Hai condiviso con successo il tuo livello!", "Vous avez partagé avec succès votre niveau!",
      "You have successfully shared your level!"}},
    {Texto::puntuacion_guardada,
     {"Puntuación concretada!", "Avaliação registrada!", "Valutazione registrata!", "Note enregistrée!",
      "Rating saved!"}},
};

}  // namespace

const Textos& textos(Texto t) {
    const Fila& f = tabla[static_cast<size_t>(t)];
    assert(f.nombre == t && "the texts table follows the order of Texto");
    return f.textos;
}

std::string en_idioma(const Textos& t, std::string_view idioma) {
    if (idioma == "es") return t.es;
    if (idioma == "pt") return t.pt;
    if (idioma == "it") return t.it;
    if (idioma == "fr") return t.fr;
    if (idioma == "ru" && t.ru) return t.ru;
    return t.otro;
}

std::string texto(engine::Game& game, Texto t) { return en_idioma(textos(t), game.platform().language()); }

void mostrar_mensaje(engine::Game& game, Texto t) { game.dialogs.show_message(texto(game, t)); }
