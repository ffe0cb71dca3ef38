// The table of player-facing texts.
#include "ui/textos.h"

#include <cassert>
#include <iterator>

#include "engine/game.h"

namespace {

// Turns the name of a text into the string to show in the device's language. A request goes from
// the name to its table row by position, then a language code picks one of the row's strings,
// which is returned or put in a message box. Each row also carries its own name, so that a lookup
// can check that the table and the enum still agree. The rows are constant literals: there is no
// loading step, and callers share no state that changes.
struct Fila {
    Texto nombre;
    // Filled by position: es, pt, it, fr, otro. `ru` comes last, so a row with five strings leaves
    // it null.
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
    {Texto::nivel_vacio,
     {"No hay ningun nivel guardado en este lugar!", "Não existe um nível gravado neste lugar!",
      "Non esiste un livello registrato in questo luogo!", "Il n'y a pas de niveau enregistré en ce lieu!",
      "There is no level recorded at this location!"}},
    {Texto::guardar_antes,
     {"Debes guardar el nivel para poder compartirlo!", "Deve salvar o nível antes de compartilhar isso!",
      "È necessario salvare il livello prima di condividerlo!", "Devez enregistrer le niveau avant de le partager!",
      "You must save the level to share!"}},
    {Texto::dos_personajes,
     {"Para compartir el nivel debes haber creado al menos dos personajes!",
      "Para publicar o nível, você deve ter criado pelo menos dois caracteres!",
      "Per pubblicare il livello è necessario aver creato almeno due caratteri!",
      "Pour partager le niveau, vous devez avoir créé au moins deux caractères!",
      "To share the level you must have placed at least two fighters!"}},
    {Texto::pestana_nuevos, {"News", "News", "News", "News", "News"}},
    {Texto::pestana_mejores, {"Better", "Better", "Better", "Better", "Better"}},
    {Texto::pestana_mas_jugados, {"Most played", "Most played", "Most played", "Most played", "Most played"}},
    {Texto::columna_nombre, {"Name", "Name", "Name", "Name", "Name"}},
    {Texto::columna_puntuacion, {"Score", "Score", "Score", "Score", "Score"}},
    {Texto::columna_jugado, {"Times played", "Times played", "Times played", "Times played", "Times played"}},
    {Texto::pagina, {"PAGE ", "PAGE ", "PAGE ", "PAGE ", "PAGE "}},
    {Texto::pedir_busqueda, {"Search:", "Search:", "Search:", "Search:", "Search:"}},
    {Texto::puntua_nivel,
     {"RATE THIS LEVEL", "RATE THIS LEVEL", "RATE THIS LEVEL", "RATE THIS LEVEL", "RATE THIS LEVEL"}},
    {Texto::nivel_puntuado,
     {"YOU RATED THIS LEVEL", "YOU RATED THIS LEVEL", "YOU RATED THIS LEVEL", "YOU RATED THIS LEVEL",
      "YOU RATED THIS LEVEL"}},

    {Texto::pulsa_la, {"PRESS THE", "PRESS THE", "PRESS THE", "PRESS THE", "PRESS THE"}},
    {Texto::pantalla_para_jugar,
     {"SCREEN TO PLAY ", "SCREEN TO PLAY ", "SCREEN TO PLAY ", "SCREEN TO PLAY ", "SCREEN TO PLAY "}},
    {Texto::jugadores, {"PLAYERS", "PLAYERS", "PLAYERS", "PLAYERS", "PLAYERS"}},
    {Texto::pedir_nombre, {"Nombre:", "Nome:", "Nome:", "Nom:", "Name:"}},

    {Texto::pregunta_puntuar,
     {"Te gustaría puntuar o comentar este juego?", "Voce gostaria de votar ou comentar este jogo?",
      "Desiderate di votare o commentare questo gioco?", "Vous souhaitez noter ou commenter ce jeu?",
      "Would you like to rate or comment this game?"}},
    {Texto::pregunta_otro_juego,
     {"Te gustaría jugar este increible juego de puzzle Plimzo ?",
      "You would like to play this amazing puzzle game Plimzo",
      "You would like to play this amazing puzzle game Plimzo",
      "You would like to play this amazing puzzle game Plimzo",
      "You would like to play this amazing puzzle game Plimzo"}},
    {Texto::disponible, {"¡YA DISPONIBLE!", "JÁ DISPONÍVEL!", "DISPONIBILE ORA!", "DISPONIBLE !", "OUT NOW!"}},

    {Texto::elige_modo, {"ELIGE UN MODO", "ESCOLHA UM MODO", "SCEGLI UNA MODALITÀ", "CHOISIS UN MODE", "SELECT A MODE"}},
    {Texto::puerta_play, {"JUGAR", "JOGAR", "GIOCA", "JOUER", "PLAY"}},
    {Texto::puerta_skins, {"ASPECTO", "VISUAL", "ASPETTO", "TENUES", "SKINS"}},
    {Texto::puerta_classic, {"CLÁSICO", "CLÁSSICO", "CLASSICO", "CLASSIQUE", "CLASSIC"}},
    {Texto::puerta_shared, {"COMPARTIDOS", "PARTILHADOS", "CONDIVISI", "PARTAGÉS", "SHARED"}},
    {Texto::puerta_editor, {"EDITOR", "EDITOR", "EDITOR", "ÉDITEUR", "EDITOR"}},
    {Texto::boton_clasico, {"CLÁSICO", "CLÁSSICO", "CLASSICO", "CLASSIQUE", "CLASSIC"}},
    {Texto::boton_normal, {"NIVELES", "NÍVEIS", "LIVELLI", "NIVEAUX", "LEVELS"}},
    {Texto::boton_random, {"ALEATORIO", "ALEATÓRIO", "CASUALE", "ALÉATOIRE", "RANDOM"}},
    {Texto::boton_editor_nivel, {"EDITOR", "EDITOR", "EDITOR", "ÉDITEUR", "EDITOR"}},
    {Texto::boton_comunidad, {"COMUNIDAD", "COMUNIDADE", "COMUNITÀ", "COMMUNAUTÉ", "COMMUNITY"}},
    {Texto::boton_cambiar_color, {"COLORES", "CORES", "COLORI", "COULEURS", "COLOURS"}},

    {Texto::elige_skin, {"ELIGE TU LUCHADOR", "ESCOLHA SEU LUTADOR", "SCEGLI IL LOTTATORE", "CHOISIS TON LUTTEUR",
                         "SELECT A SKIN"}},
    {Texto::barra_vida, {"LIFE", "LIFE", "LIFE", "LIFE", "LIFE"}},
    {Texto::barra_velocidad, {"SPEED", "SPEED", "SPEED", "SPEED", "SPEED"}},
    {Texto::barra_defensa, {"DEFENSE", "DEFENSE", "DEFENSE", "DEFENSE", "DEFENSE"}},
    {Texto::barra_ataque, {"ATTACK", "ATTACK", "ATTACK", "ATTACK", "ATTACK"}},
    {Texto::barra_poder, {"POWER", "POWER", "POWER", "POWER", "POWER"}},
    {Texto::precio_skin, {"PRICE", "PRICE", "PRICE", "PRICE", "PRICE"}},
    {Texto::jugar_skin1,
     {"AVAILABLE TO PLAY!", "AVAILABLE TO PLAY!", "AVAILABLE TO PLAY!", "AVAILABLE TO PLAY!", "AVAILABLE TO PLAY!"}},
    {Texto::jugar_skin2,
     {"1) LEAVE IT SELECTED.", "1) LEAVE IT SELECTED.", "1) LEAVE IT SELECTED.", "1) LEAVE IT SELECTED.",
      "1) LEAVE IT SELECTED."}},
    {Texto::jugar_skin3,
     {"2) CHOOSE A GAME MODE.", "2) CHOOSE A GAME MODE.", "2) CHOOSE A GAME MODE.", "2) CHOOSE A GAME MODE.",
      "2) CHOOSE A GAME MODE."}},
    {Texto::jugar_skin4,
     {"3) START THE GAME.", "3) START THE GAME.", "3) START THE GAME.", "3) START THE GAME.", "3) START THE GAME."}},
    {Texto::boton_desbloquear, {"COMPRAR", "COMPRAR", "SBLOCCA", "DÉBLOQUER", "UNLOCK"}},
    {Texto::skin_desbloqueado,
     {"UNLOCKED SKIN!", "UNLOCKED SKIN!", "UNLOCKED SKIN!", "UNLOCKED SKIN!", "UNLOCKED SKIN!"}},
    {Texto::monedas_insuficientes,
     {"INSUFFICIENT COINS!", "INSUFFICIENT COINS!", "INSUFFICIENT COINS!", "INSUFFICIENT COINS!",
      "INSUFFICIENT COINS!"}},
    {Texto::skin_no_guardado,
     {"THE SKIN COULD NOT BE SAVED: NO COINS WERE TAKEN.", "THE SKIN COULD NOT BE SAVED: NO COINS WERE TAKEN.",
      "THE SKIN COULD NOT BE SAVED: NO COINS WERE TAKEN.", "THE SKIN COULD NOT BE SAVED: NO COINS WERE TAKEN.",
      "THE SKIN COULD NOT BE SAVED: NO COINS WERE TAKEN."}},

    {Texto::ganador, {"WINNER", "WINNER", "WINNER", "WINNER", "WINNER"}},
    {Texto::perdiste, {"PERDISTE!", "YOU LOST!", "YOU LOST!", "YOU LOST!", "YOU LOST!"}},
    {Texto::ganaste, {"GANASTE!", "YOU WIN!", "YOU WIN!", "YOU WIN!", "YOU WIN!"}},
    {Texto::razon_perdiste,
     {"NO FUISTE EL JUGADOR QUE GANO MAS PARTIDA!", "YOU WERE NOT THE PLAYER WHO WON MORE ROOMS!",
      "YOU WERE NOT THE PLAYER WHO WON MORE ROOMS!", "YOU WERE NOT THE PLAYER WHO WON MORE ROOMS!",
      "YOU WERE NOT THE PLAYER WHO WON MORE ROOMS!"}},
    {Texto::razon_ganaste,
     {"FUISTE EL JUGADOR QUE GANO MAS PARTIDA!", "YOU WERE THE PLAYER WHO WON MORE ROOMS!",
      "YOU WERE THE PLAYER WHO WON MORE ROOMS!", "YOU WERE THE PLAYER WHO WON MORE ROOMS!",
      "YOU WERE THE PLAYER WHO WON MORE ROOMS!"}},
    {Texto::novedades, {"PROXIMAMENTE NUEVAS ACTUALIZACIONES", "", "", "", ""}},
    {Texto::recordatorio, {"NO TE OLVIDES DE CALIFICAR ESTE JUEGO", "", "", "", ""}},
    {Texto::fin, {"FIN", "END", "END", "END", "END"}},

    {Texto::titulo_editor,
     {"EDITOR DE NIVELES", "EDITOR DE NÍVEIS", "EDITOR DI LIVELLI", "ÉDITEUR DE NIVEAUX", "LEVEL EDITOR"}},
    {Texto::slot_vacio_jugar,
     {"No hay ningun nivel guardado en este lugar!", "Não existe um nível gravado neste lugar!",
      "Non esiste un livello registrato in questo luogo!", "Il n'y a pas de niveau enregistré en ce lieu!",
      "There is no level recorded at this location!"}},
    {Texto::slot_vacio_borrar,
     {"No hay ningun nivel guardado en este lugar! ", "Não existe um nível gravado neste lugar!",
      "Non esiste un livello registrato in questo luogo! ", "Il n'y a pas de niveau enregistré en ce lieu!",
      "There is no level recorded at this location!"}},
    {Texto::nivel_eliminado,
     {"Nivel eliminado! ", "Nível eliminado! ", "Livello eliminato! ", "Niveau éliminé! ", "Level removed! ",
      "Уровень устранены! "}},
    {Texto::dos_marcadores_guardar,
     {"Para guardar el nivel debes haber creado al menos dos personajes!",
      "Para salvar o nível, você deve ter criado pelo menos dois caracteres!",
      "Per salvare il livello è necessario aver creato almeno due caratteri!",
      "Pour sauvegarder le niveau, vous devez avoir créé au moins deux caractères!",
      "To save the level you must have created at least two characters!"}},
    {Texto::nivel_no_guardado,
     {"No se ha guardado el nivel!\r\n    Debes escribir un nombre para guardarlo!",
      "Não salvou o nível!\r\n    Deve digitar um nome para salvá-lo!",
      "Non ha salvato il livello!\r\n    È necessario inserire un nome per salvarlo!",
      "Le niveau n'a pas été sauvé!\r\n    Devez saisir un nom pour le sauver!",
      "Not saved the level!\r\n    You must enter a name to save! "}},
    {Texto::nivel_guardado,
     {"Nivel guardado!\r\nPuedes jugarlo presionando el boton Play correspondiende!",
      "Nível salvo!\r\nVocê pode jogá-lo pressionando o botão correspondente para jogar!",
      "Livello salvato!\r\nSi può giocare premendo il tasto PLAY corrispondente!",
      "Niveau sauvé!\r\nVous pouvez jouer en appuyant sur la touche PLAY correspondante!",
      "Level saved!\r\nYou can play it by pressing the Play button from the level editor "}},
    {Texto::pedir_nombre_nivel, {"Nombre:", "Nome::", "Nome::", "Nom:", "Name:"}},
    {Texto::nombre_nivel_defecto, {"Nivel ", "Nível ", "Livello ", "Niveau ", "Level "}},
    {Texto::dos_marcadores_probar,
     {"Para probar el nivel debes haber creado al menos dos personajes!",
      "Para testar o nível, você deve ter criado pelo menos dois caracteres!",
      "Per testare il livello è necessario aver creato almeno due caratteri!",
      "Pour tester le niveau, vous devez avoir créé au moins deux caractères!",
      "To test the level you must have created at least two characters!"}},
    {Texto::chequeo_titulo,
     {"PRUEBA DEL NIVEL", "TESTE DO NÍVEL", "PROVA DEL LIVELLO", "ESSAI DU NIVEAU", "LEVEL CHECK"}},
    {Texto::chequeo_decididos,
     {"Combates con ganador:", "Lutas com vencedor:", "Incontri con vincitore:", "Combats avec vainqueur :",
      "Bouts with a winner:"}},
    {Texto::chequeo_muertes,
     {"Muertes al empezar:", "Mortes no início:", "Morti all'inizio:", "Morts au départ :", "Deaths at the start:"}},
    {Texto::chequeo_cerrar,
     {"Toca para cerrar", "Toque para fechar", "Tocca per chiudere", "Touchez pour fermer", "Tap to close"}},
    {Texto::tuto_1, {"SELECT AN OBJECT", "SELECT AN OBJECT", "SELECT AN OBJECT", "SELECT AN OBJECT", "SELECT AN OBJECT"}},
    {Texto::tuto_2, {"PRESS ON THE SCREEN TO CREATE AN OBJECT", "PRESS ON THE SCREEN TO CREATE AN OBJECT", "PRESS ON THE SCREEN TO CREATE AN OBJECT", "PRESS ON THE SCREEN TO CREATE AN OBJECT", "PRESS ON THE SCREEN TO CREATE AN OBJECT"}},
    {Texto::tuto_3a, {"SELECT THE", "SELECT THE", "SELECT THE", "SELECT THE", "SELECT THE"}},
    {Texto::tuto_3b, {"DELETE BUTTON", "DELETE BUTTON", "DELETE BUTTON", "DELETE BUTTON", "DELETE BUTTON"}},
    {Texto::tuto_4, {"PRESS ON OBJECTS TO DELETE THEM", "PRESS ON OBJECTS TO DELETE THEM", "PRESS ON OBJECTS TO DELETE THEM", "PRESS ON OBJECTS TO DELETE THEM", "PRESS ON OBJECTS TO DELETE THEM"}},
    {Texto::tuto_5a, {"ZOOM OUT OR ZOOM", "ZOOM OUT OR ZOOM", "ZOOM OUT OR ZOOM", "ZOOM OUT OR ZOOM", "ZOOM OUT OR ZOOM"}},
    {Texto::tuto_5b, {"IN THE SCREEN", "IN THE SCREEN", "IN THE SCREEN", "IN THE SCREEN", "IN THE SCREEN"}},
    {Texto::tuto_6, {"MOVE THE SCREEN", "MOVE THE SCREEN", "MOVE THE SCREEN", "MOVE THE SCREEN", "MOVE THE SCREEN"}},
    {Texto::tuto_7, {"CHANGE THE BACKGROUND", "CHANGE THE BACKGROUND", "CHANGE THE BACKGROUND", "CHANGE THE BACKGROUND", "CHANGE THE BACKGROUND"}},
    {Texto::tuto_8, {"SELECT A BACKGROUND", "SELECT A BACKGROUND", "SELECT A BACKGROUND", "SELECT A BACKGROUND", "SELECT A BACKGROUND"}},
    {Texto::tuto_9, {"TEST LEVEL", "TEST LEVEL", "TEST LEVEL", "TEST LEVEL", "TEST LEVEL"}},
    {Texto::tuto_10, {"SAVE LEVEL", "SAVE LEVEL", "SAVE LEVEL", "SAVE LEVEL", "SAVE LEVEL"}},
    {Texto::tuto_11, {"SHARED LEVEL", "SHARED LEVEL", "SHARED LEVEL", "SHARED LEVEL", "SHARED LEVEL"}},
    {Texto::tuto_12, {"SEE TUTORIAL", "SEE TUTORIAL", "SEE TUTORIAL", "SEE TUTORIAL", "SEE TUTORIAL"}},
    {Texto::tuto_13, {"RETURN", "RETURN", "RETURN", "RETURN", "RETURN"}},
    {Texto::tuto_14, {"VISIBILITY OF OPTIONS", "VISIBILITY OF OPTIONS", "VISIBILITY OF OPTIONS", "VISIBILITY OF OPTIONS", "VISIBILITY OF OPTIONS"}},
};

}  // namespace

// The name's number is the row's index: `error_conexion` is 0 and takes the first row,
// `nivel_compartido` is 1 and takes the second. The reference points into a static table, so it
// stays good for the whole run.
const Textos& textos(Texto t) {
    // Nothing checks the index, so a new name needs its row too, even when it is the last one.
    const Fila& f = tabla[static_cast<size_t>(t)];
    // Stops on a row added or moved out of step. With NDEBUG defined the check is gone, and a
    // misplaced row would show another text.
    assert(f.nombre == t && "the texts table follows the order of Texto");
    return f.textos;
}

// The codes must match exactly: "pt" finds Portuguese, while "PT" or "pt-BR" ends at `otro`. The
// literal is copied into a new string that the caller owns.
std::string en_idioma(const Textos& t, std::string_view idioma) {
    if (idioma == "es") return t.es;
    if (idioma == "pt") return t.pt;
    if (idioma == "it") return t.it;
    if (idioma == "fr") return t.fr;
    // The pointer is tested because a std::string must not be built from null; a text without `ru`
    // falls through to `otro`.
    if (idioma == "ru" && t.ru) return t.ru;
    return t.otro;
}

// The platform is asked for its language on each call, so nothing here keeps an earlier answer.
std::string texto(engine::Game& game, Texto t) { return en_idioma(textos(t), game.platform().language()); }

// The language is settled before the dialog opens, so the dialog gets finished text and not a
// name.
void mostrar_mensaje(engine::Game& game, Texto t) { game.dialogs.show_message(texto(game, t)); }
