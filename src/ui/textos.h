// The texts the player reads, in the game's five languages, picked by the device's language code.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Game;
}

struct Textos {
    const char* es;
    const char* pt;
    const char* it;
    const char* fr;
    const char* otro;           ///< English, for every other language code
    const char* ru = nullptr;   ///< the few texts that have a Russian variant; else English
};

/// Every player-facing text of the game, one name each.
enum class Texto {
    error_conexion,      ///< a request to the level server failed
    nivel_compartido,    ///< the server stored an uploaded level
    puntuacion_guardada, ///< the server counted a rating
    // sharing, the browser and the shared level
    nivel_vacio,         ///< the slot list's share button on a slot without a level
    guardar_antes,       ///< the editor's share before the level was saved
    dos_personajes,      ///< the editor's share with fewer than two spawn markers
    pestana_nuevos,      ///< the browser's tab captions
    pestana_mejores,
    pestana_mas_jugados,
    columna_nombre,      ///< the browser's column headers
    columna_puntuacion,
    columna_jugado,
    pagina,              ///< "PAGE " before the page number
    pedir_busqueda,      ///< the search dialog's prompt
    puntua_nivel,        ///< the rating overlay's title before and after rating
    nivel_puntuado,
    // the title
    pulsa_la,            ///< first line of the start hint
    pantalla_para_jugar, ///< its second line, with its trailing blank
    jugadores,           ///< the label of the fighter count
    pedir_nombre,        ///< the name dialog's prompt
    // the rating prompt and the promoted game
    pregunta_puntuar,
    pregunta_otro_juego,
    disponible,          ///< the promotion overlay's badge
    // the menus: the mode screen's title, the doors and the tap buttons
    elige_modo,
    puerta_play,
    puerta_skins,
    puerta_classic,
    puerta_shared,
    puerta_editor,
    boton_clasico,
    boton_normal,
    boton_random,
    boton_editor_nivel,
    boton_comunidad,
    boton_cambiar_color,
    // the customisation screen; the quoted labels and both messages are English in every language
    elige_skin,           ///< the title band
    barra_vida,
    barra_velocidad,
    barra_defensa,
    barra_ataque,
    barra_poder,
    precio_skin,          ///< over the price
    jugar_skin1,          ///< the four lines of the hint under an owned skin
    jugar_skin2,
    jugar_skin3,
    jugar_skin4,
    boton_desbloquear,    ///< the unlock button's label
    skin_desbloqueado,
    monedas_insuficientes,
    skin_no_guardado,     ///< the unlock could not be written: nothing was paid
    // the HUD and the final room; a line that only Spanish has is empty in the other languages
    ganador,
    perdiste,
    ganaste,
    razon_perdiste,
    razon_ganaste,
    novedades,
    recordatorio,
    fin,
    // the editor's slot list and its save
    titulo_editor,         ///< over the slot list's title picture
    slot_vacio_jugar,      ///< playing an empty slot
    slot_vacio_borrar,     ///< deleting an empty slot
    nivel_eliminado,
    dos_marcadores_guardar,
    nivel_no_guardado,
    nivel_guardado,
    pedir_nombre_nivel,    ///< the save's name prompt
    nombre_nivel_defecto,  ///< the save's default name, before the slot number
    dos_marcadores_probar,
    // the editor's level check panel
    chequeo_titulo,
    chequeo_decididos,  ///< before "decided / bouts"
    chequeo_muertes,    ///< before the early deaths
    chequeo_cerrar,
    // the editor's tour: English in every language
    tuto_1,
    tuto_2,
    tuto_3a,
    tuto_3b,
    tuto_4,
    tuto_5a,
    tuto_5b,
    tuto_6,
    tuto_7,
    tuto_8,
    tuto_9,
    tuto_10,
    tuto_11,
    tuto_12,
    tuto_13,
    tuto_14,
};

/// The texts of one name in every language.
const Textos& textos(Texto t);

/// The text for a two-letter language code ("es", "pt", "it", "fr", "ru"; anything else gets `otro`).
std::string en_idioma(const Textos& t, std::string_view idioma);
/// The text in the device's language.
std::string texto(engine::Game& game, Texto t);
/// Shows the text in the device's language in a message box.
void mostrar_mensaje(engine::Game& game, Texto t);
