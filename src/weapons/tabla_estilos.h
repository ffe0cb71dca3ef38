// The 22 fighting styles, one row each: what a style is called, what gives it, how it looks, how the
// player and the computer attack with it, how its press of the button ends, what damage it takes
// and which beam it opens. A new style is a row here and its two routines.
#pragma once

#include <optional>

#include "fighters/estilos.h"
#include "weapons/contr_laser_arma.h"
#include "weapons/pegar_enemigo.h"
#include "weapons/pegar_jugador.h"

namespace estilos_detalle {

using K = level::Kind;
using C = ColumnaDanio;

// How the press of the attack button ends, by family of style.
constexpr BotonEstilo un_golpe{5, true, 0, false, true};       ///< one blow, over when let go
constexpr BotonEstilo golpe_corto{3, true, 0, false, true};    ///< the dagger's quicker blow
constexpr BotonEstilo un_tiro{5, false, 10, true, false};      ///< a shot, however short the press
constexpr BotonEstilo rafaga{5, false, 20, true, false};       ///< an automatic's burst
constexpr BotonEstilo chorro{5, false, 0, false, true};        ///< the flame, as long as it is held
constexpr BotonEstilo rafaga_de_haz{5, false, 20, true, true};  ///< a beam's burst, or less when let go
constexpr BotonEstilo mirada{5, false, 0, true, true};         ///< the gaze, as long as it is held

// The computer's distances and attack lengths, by reach.
constexpr UsoEstilo cuerpo_a_cuerpo{50, 100, 300, 10, 20};
constexpr UsoEstilo hoja_corta{100, 150, 300, 10, 20};
constexpr UsoEstilo hoja_larga{125, 175, 300, 10, 20};
constexpr UsoEstilo llamarada{100, 150, 300, 10, 50};
constexpr UsoEstilo tiro_medio{400, 400, 400, 50, 100};
constexpr UsoEstilo tiro_largo{500, 500, 500, 50, 100};
constexpr UsoEstilo tiro_largo_sostenido{500, 500, 500, 50, 150};
constexpr UsoEstilo lanzar_dagas{0, 250, 300, 2.5, 2.5};


// clang-format off
inline constexpr TablaEstilos tabla{{
    // {estilo, nombre, nombre_llano, recogida, ranura_skin,
    //  familia, familia_pegando, poses_soltando, particula, factor_andar,
    //  jugador, enemigo, ia, boton, columna, haz, abre_rayo}
    {Estilo::golpes, "golpes", "fists", std::nullopt, 1,
     "pers", "pers", false, "", 1,
     pegar_golpes, pegar_golpes_enemigo, cuerpo_a_cuerpo, un_golpe, C::normal, Haz::ninguno, nullptr},
    {Estilo::cuchillo, "cuchillo", "knife", K::cuchillo, 0,
     "pers_cuchillo", "pers_cuchillo", false, "", 1,
     pegar_cuchillo, pegar_cuchillo_enemigo, cuerpo_a_cuerpo, un_golpe, C::normal, Haz::ninguno, nullptr},
    {Estilo::arma, "arma", "pistol", K::arma, 0,
     "pers_arma", "pers_arma", false, "", 1,
     pegar_arma, pegar_arma_enemigo, tiro_medio, un_tiro, C::normal, Haz::ninguno, nullptr},
    {Estilo::metralleta, "metralleta", "machine gun", K::metralleta, 0,
     "pers_metralleta", "pers_metralleta", false, "", 1,
     pegar_metralleta, pegar_metralleta_enemigo, tiro_largo_sostenido, rafaga, C::normal, Haz::ninguno, nullptr},
    // the flamethrower's two player attack poses drop the final s of its family
    {Estilo::lanzallamas, "lanzallamas", "flamethrower", K::lanzallamas, 0,
     "pers_lanzallamas", "pers_lanzallama", false, "", 1,
     pegar_lanzallamas, pegar_lanzallama_enemigo, llamarada, chorro, C::normal, Haz::ninguno, nullptr},
    {Estilo::escopeta, "escopeta", "shotgun", K::escopeta, 0,
     "pers_escopeta", "pers_escopeta", false, "", 1,
     pegar_escopeta, pegar_escopeta_enemigo, tiro_largo_sostenido, un_tiro, C::normal, Haz::ninguno, nullptr},
    {Estilo::espada, "espada", "sword", K::espada, 0,
     "pers_espada", "pers_espada", false, "", 1,
     pegar_espada, pegar_espada_enemigo, hoja_corta, un_golpe, C::normal, Haz::ninguno, nullptr},
    {Estilo::magnum, "magnum", "magnum", K::magnum, 0,
     "pers_magnum", "pers_magnum", false, "", 1,
     pegar_magnum, pegar_magnum_enemigo, tiro_largo_sostenido, un_tiro, C::normal, Haz::ninguno, nullptr},
    {Estilo::ametralladora, "ametralladora", "heavy machine gun", K::ametralladora, 0,
     "pers_ametralladora", "pers_ametralladora", false, "", 1,
     pegar_ametralladora, pegar_ametralladora_enemigo, tiro_largo_sostenido, rafaga, C::normal, Haz::ninguno, nullptr},
    {Estilo::lanzamisil, "lanzamisil", "missile launcher", K::lanzamisil, 0,
     "pers_lanzamisiles", "pers_lanzamisiles", false, "", 1,
     pegar_lanzamisil, pegar_lanzamisil_enemigo, tiro_largo, un_tiro, C::normal, Haz::ninguno, nullptr},
    {Estilo::lanzalaser, "lanzalaser", "laser gun", K::lanzalaser, 0,
     "pers_lanzalaser", "pers_lanzalaser", false, "", 1,
     pegar_lanzalaser, pegar_lanzalaser_enemigo, tiro_largo, rafaga_de_haz, C::normal, Haz::rayo, crea_laser_arma},
    {Estilo::machete, "machete", "machete", K::machete_skin1, 4,
     "pers_skin1", "pers_skin1", false, "particula_skin1", 1,
     pegar_machete, pegar_machete_enemigo, hoja_corta, un_golpe, C::normal, Haz::ninguno, nullptr},
    {Estilo::daga, "daga", "dagger", K::daga_skin2, 7,
     "pers_skin2", "pers_skin2", false, "particula_skin2", 1,
     pegar_daga, pegar_daga_enemigo, lanzar_dagas, golpe_corto, C::normal, Haz::ninguno, nullptr},
    // the bow is loosed in poses of its own
    {Estilo::flecha, "flecha", "bow", K::flechas_skin3, 5,
     "pers_skin3", "pers_skin3", true, "particula_skin3", 1,
     pegar_flecha, pegar_flecha_enemigo, tiro_largo_sostenido, un_tiro, C::normal, Haz::ninguno, nullptr},
    {Estilo::espada_grande, "espada_grande", "big sword", K::espada_skin4, 6,
     "pers_skin4", "pers_skin4", false, "particula_skin4", 1,
     pegar_espada_grande, pegar_espada_grande_enemigo, hoja_larga, un_golpe, C::acorazado, Haz::ninguno, nullptr},
    {Estilo::tela_arana, "tela_arana", "spider web", K::bola_skin5, 9,
     "pers_skin5", "pers_skin5", false, "particula_skin5", 1.5,
     pegar_tela_arana, pegar_tela_arana_enemigo, tiro_medio, rafaga_de_haz, C::normal, Haz::tela, nullptr},
    {Estilo::golpes_luchador, "golpes_luchador", "wrestler's fists", K::bola_skin6, 2,
     "pers_skin6", "pers_skin6", false, "particula_skin6", 1,
     pegar_golpes_luchador, pegar_golpes_luchador_enemigo, cuerpo_a_cuerpo, un_golpe, C::normal, Haz::ninguno, nullptr},
    {Estilo::golpes_boxeador, "golpes_boxeador", "boxer's fists", K::guantes_skin7, 3,
     "pers_skin7", "pers_skin7", false, "particula_skin7", 1,
     pegar_golpes_boxeador, pegar_golpes_boxeador_enemigo, cuerpo_a_cuerpo, un_golpe, C::normal, Haz::ninguno, nullptr},
    {Estilo::batarang, "batarang", "thrown blade", K::bola_skin8, 10,
     "pers_skin8", "pers_skin8", false, "particula_skin8", 1.5,
     pegar_batarang, pegar_batarang_enemigo, tiro_medio, un_tiro, C::blindado, Haz::ninguno, nullptr},
    // the red laser beam has no player attack poses: its gaze is its own sprite
    {Estilo::laser_superman, "laser_superman", "red laser beam", K::icono_skin9, 12,
     "pers_skin9", "", false, "particula_skin9", 2,
     pegar_laser_superman, pegar_laser_superman_enemigo, tiro_largo, mirada, C::protegido, Haz::rayo, crea_laser_superman},
    {Estilo::espada_luz, "espada_luz", "light sword", K::espada_skin10, 8,
     "pers_skin10", "pers_skin10", false, "particula_skin10", 1.5,
     pegar_espada_luz, pegar_espada_luz_enemigo, hoja_larga, un_golpe, C::normal, Haz::ninguno, nullptr},
    {Estilo::misil_ironman, "misil_ironman", "rocket", K::casco_skin11, 11,
     "pers_skin11", "pers_skin11", false, "particula_skin11", 1,
     pegar_misil_ironman, pegar_misil_ironman_enemigo, tiro_medio, un_tiro, C::blindado, Haz::ninguno, nullptr},
}};
// clang-format on

}  // namespace estilos_detalle

/// The table the game plays by.
inline constexpr const TablaEstilos& tabla_estilos = estilos_detalle::tabla;

/// A style's row.
constexpr const FichaEstilo& ficha(Estilo e) { return tabla_estilos[static_cast<size_t>(codigo(e))]; }

/// The row of a style number, or null outside 0..21.
inline const FichaEstilo* estilo(int tipo_lucha) { return fila_estilo(&tabla_estilos, tipo_lucha); }

/// The style a falling item gives; none for an item that gives no style.
constexpr std::optional<Estilo> estilo_de_recogida(level::Kind k) {
    for (const FichaEstilo& e : tabla_estilos)
        if (e.recogida == k) return e.estilo;
    return std::nullopt;
}

/// The style that skin-shop slot `ranura` (1..12) starts the player in; none for another slot.
constexpr std::optional<Estilo> estilo_de_skin(int ranura) {
    for (const FichaEstilo& e : tabla_estilos)
        if (ranura != 0 && e.ranura_skin == ranura) return e.estilo;
    return std::nullopt;
}
