// The paths of the level server's eight requests, one list for the game and for korbo-levels.
#pragma once

#include <string_view>

namespace level::paths {

inline constexpr std::string_view newest = "/korbo_recibir_niveles_nuevos.php";
inline constexpr std::string_view best = "/korbo_recibir_niveles_mejores.php";
inline constexpr std::string_view most_played = "/korbo_recibir_niveles_masjugados.php";
inline constexpr std::string_view search = "/korbo_recibir_niveles_buscados.php";
inline constexpr std::string_view download = "/korbo_recibir_datos.php";
inline constexpr std::string_view upload = "/korbo_enviar_nivel.php";
inline constexpr std::string_view play = "/korbo_enviar_jugado.php";
inline constexpr std::string_view rate = "/korbo_enviar_puntuacion.php";

}  // namespace level::paths
