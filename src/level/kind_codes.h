// The fixed code of every entity kind, with what the game and the level server both need to know of it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace level {

/// Every entity kind by its code. Levels and the level server store these numbers, so they never change;
/// a kind that is not built yet keeps its number here all the same.
enum class Kind : int {
    // arena pieces that levels hold
    bloque_normal = 0,
    bloque_normal2 = 1,
    bloque_romper_armas = 2,
    bloque_romper = 7,
    bloque_pinche = 11,
    pinche2 = 12,
    cajas = 13,
    laser_mov = 14,
    bloque_laser = 15,
    laser_fijo = 16,
    trampa_fuego = 17,
    pelota_gigante_izq = 22,
    pelota_grande_der = 23,
    pelota_chica = 24,
    arbol_chico = 25,
    arbol_grande = 26,
    bloque_explosivos = 27,
    explosivos = 28,
    arma_disparo = 30,
    arma_disparo2 = 31,
    arma_lanzallamas = 32,
    ballesta = 34,
    arma_misil = 36,
    trampa_cae = 38,
    cuchilla = 39,
    cuchilla2 = 40,
    cierra = 41,
    cierra2 = 42,
    contr_pos_jugadores = 48,
    // dropped items
    cuchillo = 71,
    arma = 72,
    metralleta = 73,
    lanzallamas = 74,
    escopeta = 75,
    espada = 76,
    magnum = 77,
    ametralladora = 78,
    lanzamisil = 79,
    lanzalaser = 80,
    machete_skin1 = 81,
    daga_skin2 = 82,
    flechas_skin3 = 83,
    espada_skin4 = 84,
    bola_skin5 = 85,
    bola_skin6 = 86,
    guantes_skin7 = 87,
    bola_skin8 = 88,
    icono_skin9 = 89,
    espada_skin10 = 90,
    casco_skin11 = 91,
    bola_vida = 92,
    bola_velocidad = 93,
    moneda = 94,
    // kinds no level holds; they take free numbers in between
    personaje = 3,
    contr_juego = 4,
    palanca_mov = 5,
    palanca_golpes = 6,
    boton_volver = 8,
    explosion = 9,
    contr_laser_fijo = 49,
    contr_laser_mov = 50,
    llama_obstaculo = 51,
    llama_arma = 52,
    bloque_romper_part_arriba_izq = 53,
    bloque_romper_part_arriba_der = 54,
    bloque_romper_part_abajo_izq = 55,
    bloque_romper_part_abajo_der = 56,
    bloque_romper2_part_izq = 57,
    bloque_romper2_part_centro = 58,
    bloque_romper2_part_der = 59,
    particulas = 60,
    part_sangre = 61,
    // the title, the menus and the match flow; 100 and up, clear of the codes levels may come to hold
    contr_comienzo = 100,
    barra_nombre = 101,
    jugador_izq = 102,
    jugador_der = 103,
    logo = 104,
    contr_menu2 = 105,
    play = 106,
    skins = 107,
    classic = 108,
    shared = 109,
    editor = 110,
    clasico = 111,
    normal = 112,
    random = 113,
    editor_nivel = 114,
    comunidad = 115,
    cambiar_color_pers = 116,
    personaje_muestra = 117,
    fav = 118,
    promocion_juego = 119,
    promocion_juego2 = 120,
    sacar_publicidad = 121,
    disponible_portada = 122,
    contr_star_end = 123,
    clima = 124,
    portada = 125,
    // the community: the browser, the shared level's room and the share buttons; 300 and up
    contr_comunidad = 300,
    barra_niveles = 301,
    niveles_nuevos = 302,
    niveles_mejores = 303,
    niveles_mas_jugados = 304,
    busqueda = 305,
    buscar = 306,
    pasar_pag_izq = 307,
    pasar_pag_der = 308,
    compartir_nivel = 310,
    compartir_editor = 311,
    contr_nivel_comunidad = 312,
    estrella_puntuar1 = 313,
    estrella_puntuar2 = 314,
    estrella_puntuar3 = 315,
    estrella_puntuar4 = 316,
    estrella_puntuar5 = 317,
    boton_reiniciar = 318,
    boton_volver_menu = 319,
    // the weapons' strike volumes, flames, projectiles, beam ends and the blow's ring; 200 and up
    mask_golpes = 200,
    contr_espada = 201,
    contr_espada2 = 202,
    llama = 203,
    bala = 204,
    misil_arma = 205,
    daga = 206,
    flecha_arma = 207,
    batarang = 208,
    tela_arana = 209,
    misil_ironman = 210,
    contr_laser_arma = 211,
    efecto_anillo = 212,
    // the editor's slot list, its room, its controls; 400 and up
    contr_editor = 400,
    contr_editor2 = 401,
    reproducir_nivel = 402,
    eliminar_nivel = 403,
    niveles_editor = 404,
    volver_editor = 405,
    cambiar_opciones = 406,
    guardar = 407,
    borrar_obj = 408,
    pasar_opcion_izq = 409,
    pasar_opcion_der = 410,
    sel_objetos = 411,
    achicar = 412,
    agrandar = 413,
    palanca_mov_cam = 414,
    deshacer = 415,
    rehacer = 416,
    sombra_editor = 417,
    // the turrets' projectiles
    bala_normal = 140,
    flecha = 141,
    misil = 142,
    // the customisation screen; 500 and up
    contr_sel_color = 500,
    skin = 501,
    color_pers1 = 502,
    color_pers2 = 503,
    color_pers3 = 504,
    color_pers4 = 505,
    cambiar_skin_der = 506,
    cambiar_skin_izq = 507,
    boton_desbloquear = 508,
};

constexpr int code(Kind k) { return static_cast<int>(k); }

/// Which of the bout controller's two drop lists a kind belongs to.
enum class Drop {
    none,
    weapon,  ///< the ten weapon pickups, dropped four times in five
    extra,   ///< skin weapons and power-ups, dropped once in five
};

struct KindCode {
    Kind kind;
    std::string_view name;  ///< the game's own name of the kind
    bool stored;            ///< levels (files, the level server) may hold it
    Drop drop = Drop::none;
};

/// The list, in code order within each group; the drop lists are taken from it in this order.
inline constexpr KindCode kind_codes[] = {
    {Kind::bloque_normal, "bloque_normal", true},
    {Kind::bloque_normal2, "bloque_normal2", true},
    {Kind::bloque_romper_armas, "bloque_romper_armas", true},
    {Kind::bloque_romper, "bloque_romper", true},
    {Kind::bloque_pinche, "bloque_pinche", true},
    {Kind::pinche2, "pinche2", true},
    {Kind::cajas, "cajas", true},
    {Kind::laser_mov, "laser_mov", true},
    {Kind::bloque_laser, "bloque_laser", true},
    {Kind::laser_fijo, "laser_fijo", true},
    {Kind::trampa_fuego, "trampa_fuego", true},
    {Kind::pelota_gigante_izq, "pelota_gigante_izq", true},
    {Kind::pelota_grande_der, "pelota_grande_der", true},
    {Kind::pelota_chica, "pelota_chica", true},
    {Kind::arbol_chico, "arbol_chico", true},
    {Kind::arbol_grande, "arbol_grande", true},
    {Kind::bloque_explosivos, "bloque_explosivos", true},
    {Kind::explosivos, "explosivos", true},
    {Kind::arma_disparo, "arma_disparo", true},
    {Kind::arma_disparo2, "arma_disparo2", true},
    {Kind::arma_lanzallamas, "arma_lanzallamas", true},
    {Kind::ballesta, "ballesta", true},
    {Kind::arma_misil, "arma_misil", true},
    {Kind::trampa_cae, "trampa_cae", true},
    {Kind::cuchilla, "cuchilla", true},
    {Kind::cuchilla2, "cuchilla2", true},
    {Kind::cierra, "cierra", true},
    {Kind::cierra2, "cierra2", true},
    {Kind::contr_pos_jugadores, "contr_pos_jugadores", true},

    {Kind::cuchillo, "cuchillo", false, Drop::weapon},
    {Kind::arma, "arma", false, Drop::weapon},
    {Kind::metralleta, "metralleta", false, Drop::weapon},
    {Kind::lanzallamas, "lanzallamas", false, Drop::weapon},
    {Kind::escopeta, "escopeta", false, Drop::weapon},
    {Kind::espada, "espada", false, Drop::weapon},
    {Kind::magnum, "magnum", false, Drop::weapon},
    {Kind::ametralladora, "ametralladora", false, Drop::weapon},
    {Kind::lanzamisil, "lanzamisil", false, Drop::weapon},
    {Kind::lanzalaser, "lanzalaser", false, Drop::weapon},
    {Kind::machete_skin1, "machete_skin1", false, Drop::extra},
    {Kind::daga_skin2, "daga_skin2", false, Drop::extra},
    {Kind::flechas_skin3, "flechas_skin3", false, Drop::extra},
    {Kind::espada_skin4, "espada_skin4", false, Drop::extra},
    {Kind::bola_skin5, "bola_skin5", false, Drop::extra},
    {Kind::bola_skin6, "bola_skin6", false, Drop::extra},
    {Kind::guantes_skin7, "guantes_skin7", false, Drop::extra},
    {Kind::bola_skin8, "bola_skin8", false, Drop::extra},
    {Kind::icono_skin9, "icono_skin9", false, Drop::extra},
    {Kind::espada_skin10, "espada_skin10", false, Drop::extra},
    {Kind::casco_skin11, "casco_skin11", false, Drop::extra},
    {Kind::bola_vida, "bola_vida", false, Drop::extra},
    {Kind::bola_velocidad, "bola_velocidad", false, Drop::extra},
    {Kind::moneda, "moneda", false, Drop::extra},

    {Kind::personaje, "personaje", false},
    {Kind::contr_juego, "contr_juego", false},
    {Kind::palanca_mov, "palanca_mov", false},
    {Kind::palanca_golpes, "palanca_golpes", false},
    {Kind::boton_volver, "boton_volver", false},
    {Kind::explosion, "explosion", false},
    {Kind::contr_laser_fijo, "contr_laser_fijo", false},
    {Kind::contr_laser_mov, "contr_laser_mov", false},
    {Kind::llama_obstaculo, "llama_obstaculo", false},
    {Kind::llama_arma, "llama_arma", false},
    {Kind::bloque_romper_part_arriba_izq, "bloque_romper_part_arriba_izq", false},
    {Kind::bloque_romper_part_arriba_der, "bloque_romper_part_arriba_der", false},
    {Kind::bloque_romper_part_abajo_izq, "bloque_romper_part_abajo_izq", false},
    {Kind::bloque_romper_part_abajo_der, "bloque_romper_part_abajo_der", false},
    {Kind::bloque_romper2_part_izq, "bloque_romper2_part_izq", false},
    {Kind::bloque_romper2_part_centro, "bloque_romper2_part_centro", false},
    {Kind::bloque_romper2_part_der, "bloque_romper2_part_der", false},
    {Kind::particulas, "particulas", false},
    {Kind::part_sangre, "part_sangre", false},

    {Kind::contr_comienzo, "contr_comienzo", false},
    {Kind::barra_nombre, "barra_nombre", false},
    {Kind::jugador_izq, "jugador_izq", false},
    {Kind::jugador_der, "jugador_der", false},
    {Kind::logo, "logo", false},
    {Kind::contr_menu2, "contr_menu2", false},
    {Kind::play, "play", false},
    {Kind::skins, "skins", false},
    {Kind::classic, "classic", false},
    {Kind::shared, "shared", false},
    {Kind::editor, "editor", false},
    {Kind::clasico, "clasico", false},
    {Kind::normal, "normal", false},
    {Kind::random, "random", false},
    {Kind::editor_nivel, "editor_nivel", false},
    {Kind::comunidad, "comunidad", false},
    {Kind::cambiar_color_pers, "cambiar_color_pers", false},
    {Kind::personaje_muestra, "personaje_muestra", false},
    {Kind::fav, "fav", false},
    {Kind::promocion_juego, "promocion_juego", false},
    {Kind::promocion_juego2, "promocion_juego2", false},
    {Kind::sacar_publicidad, "sacar_publicidad", false},
    {Kind::disponible_portada, "disponible_portada", false},
    {Kind::contr_star_end, "contr_star_end", false},
    {Kind::clima, "clima", false},
    {Kind::portada, "portada", false},
    {Kind::contr_comunidad, "contr_comunidad", false},
    {Kind::barra_niveles, "barra_niveles", false},
    {Kind::niveles_nuevos, "niveles_nuevos", false},
    {Kind::niveles_mejores, "niveles_mejores", false},
    {Kind::niveles_mas_jugados, "niveles_mas_jugados", false},
    {Kind::busqueda, "busqueda", false},
    {Kind::buscar, "buscar", false},
    {Kind::pasar_pag_izq, "pasar_pag_izq", false},
    {Kind::pasar_pag_der, "pasar_pag_der", false},
    {Kind::compartir_nivel, "compartir_nivel", false},
    {Kind::compartir_editor, "compartir_editor", false},
    {Kind::contr_nivel_comunidad, "contr_nivel_comunidad", false},
    {Kind::estrella_puntuar1, "estrella_puntuar1", false},
    {Kind::estrella_puntuar2, "estrella_puntuar2", false},
    {Kind::estrella_puntuar3, "estrella_puntuar3", false},
    {Kind::estrella_puntuar4, "estrella_puntuar4", false},
    {Kind::estrella_puntuar5, "estrella_puntuar5", false},
    {Kind::boton_reiniciar, "boton_reiniciar", false},
    {Kind::boton_volver_menu, "boton_volver_menu", false},
    {Kind::mask_golpes, "mask_golpes", false},
    {Kind::contr_espada, "contr_espada", false},
    {Kind::contr_espada2, "contr_espada2", false},
    {Kind::llama, "llama", false},
    {Kind::bala, "bala", false},
    {Kind::misil_arma, "misil_arma", false},
    {Kind::daga, "daga", false},
    {Kind::flecha_arma, "flecha_arma", false},
    {Kind::batarang, "batarang", false},
    {Kind::tela_arana, "tela_arana", false},
    {Kind::misil_ironman, "misil_ironman", false},
    {Kind::contr_laser_arma, "contr_laser_arma", false},
    {Kind::efecto_anillo, "efecto_anillo", false},
    {Kind::contr_editor, "contr_editor", false},
    {Kind::contr_editor2, "contr_editor2", false},
    {Kind::reproducir_nivel, "reproducir_nivel", false},
    {Kind::eliminar_nivel, "eliminar_nivel", false},
    {Kind::niveles_editor, "niveles_editor", false},
    {Kind::volver_editor, "volver_editor", false},
    {Kind::cambiar_opciones, "cambiar_opciones", false},
    {Kind::guardar, "guardar", false},
    {Kind::borrar_obj, "borrar_obj", false},
    {Kind::pasar_opcion_izq, "pasar_opcion_izq", false},
    {Kind::pasar_opcion_der, "pasar_opcion_der", false},
    {Kind::sel_objetos, "sel_objetos", false},
    {Kind::achicar, "achicar", false},
    {Kind::agrandar, "agrandar", false},
    {Kind::palanca_mov_cam, "palanca_mov_cam", false},
    {Kind::deshacer, "deshacer", false},
    {Kind::rehacer, "rehacer", false},
    {Kind::sombra_editor, "sombra_editor", false},
    {Kind::bala_normal, "bala_normal", false},
    {Kind::flecha, "flecha", false},
    {Kind::misil, "misil", false},
    {Kind::contr_sel_color, "contr_sel_color", false},
    {Kind::skin, "skin", false},
    {Kind::color_pers1, "color_pers1", false},
    {Kind::color_pers2, "color_pers2", false},
    {Kind::color_pers3, "color_pers3", false},
    {Kind::color_pers4, "color_pers4", false},
    {Kind::cambiar_skin_der, "cambiar_skin_der", false},
    {Kind::cambiar_skin_izq, "cambiar_skin_izq", false},
    {Kind::boton_desbloquear, "boton_desbloquear", false},
};

/// The place of a code in the list, or -1 for a number no kind has. An index rather than a pointer,
/// so that compile-time checks can compare it in every build (the sanitizers' included).
constexpr int code_index(int c) {
    for (std::size_t i = 0; i < std::size(kind_codes); ++i)
        if (code(kind_codes[i].kind) == c) return static_cast<int>(i);
    return -1;
}

/// The entry of a code, or null for a number no kind has.
constexpr const KindCode* find_code(int c) {
    const int i = code_index(c);
    return i < 0 ? nullptr : &kind_codes[i];
}

/// Whether a level may hold pieces of this code: the one check of the level loaders and the server.
constexpr bool stored_in_levels(int c) {
    const KindCode* k = find_code(c);
    return k && k->stored;
}

/// How many codes a drop list holds.
constexpr std::size_t drop_count(Drop d) {
    std::size_t n = 0;
    for (const KindCode& k : kind_codes) n += k.drop == d;
    return n;
}

/// A drop list's codes in list order: `drop_list<Drop::weapon>()`.
template <Drop D>
constexpr std::array<int, drop_count(D)> drop_list() {
    std::array<int, drop_count(D)> out{};
    std::size_t i = 0;
    for (const KindCode& k : kind_codes)
        if (k.drop == D) out[i++] = code(k.kind);
    return out;
}

}  // namespace level
