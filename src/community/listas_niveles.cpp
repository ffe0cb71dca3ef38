// Reading and growing the played and rated lists.
#include "community/listas_niveles.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/files.h"
#include "level/level_string.h"

namespace {

level::List leer_lista(const engine::WorkDir& dir, const char* archivo) {
    auto linea = dir.read_first_line(archivo);
    if (!linea) return {};
    return level::read(*linea).value_or(level::List{});
}

/// An id as the list holds it: a text, or a whole number written by hand.
std::optional<std::string> id_de(const level::Value& v) {
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    double d = std::get<double>(v);
    if (d != std::floor(d) || std::fabs(d) > 1e15) return std::nullopt;
    return std::to_string(static_cast<long long>(d));
}

}  // namespace

std::vector<std::string> leer_jugados(const engine::WorkDir& dir) {
    std::vector<std::string> ids;
    for (const level::Value& v : leer_lista(dir, archivo_jugados))
        if (auto id = id_de(v)) ids.push_back(std::move(*id));
    return ids;
}

std::vector<NivelPuntuado> leer_puntuados(const engine::WorkDir& dir) {
    level::List lista = leer_lista(dir, archivo_puntuados);
    std::vector<NivelPuntuado> pares;
    for (size_t i = 0; i + 1 < lista.size(); i += 2) {
        auto id = id_de(lista[i]);
        const double* n = std::get_if<double>(&lista[i + 1]);
        if (!id || !n || *n != std::floor(*n) || *n < 1 || *n > 5) continue;
        pares.push_back({std::move(*id), static_cast<int>(*n)});
    }
    return pares;
}

std::optional<int> estrellas_de(const std::vector<NivelPuntuado>& lista, std::string_view id) {
    auto it = std::find_if(lista.rbegin(), lista.rend(), [&](const NivelPuntuado& p) { return p.id == id; });
    if (it == lista.rend()) return std::nullopt;
    return it->estrellas;
}

bool anotar_jugado(const engine::WorkDir& dir, std::string_view id) {
    level::List lista;
    for (std::string& j : leer_jugados(dir)) lista.emplace_back(std::move(j));
    lista.emplace_back(std::string(id));
    return dir.write_atomic(archivo_jugados, level::write(lista));
}

bool anotar_puntuacion(const engine::WorkDir& dir, std::string_view id, int estrellas) {
    level::List lista;
    for (NivelPuntuado& p : leer_puntuados(dir)) {
        lista.emplace_back(std::move(p.id));
        lista.emplace_back(static_cast<double>(p.estrellas));
    }
    lista.emplace_back(std::string(id));
    lista.emplace_back(static_cast<double>(estrellas));
    return dir.write_atomic(archivo_puntuados, level::write(lista));
}
