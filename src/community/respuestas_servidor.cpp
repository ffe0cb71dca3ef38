// Reading the level server's list, download and upload replies.
#include "community/respuestas_servidor.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

bool letras_y_digitos(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

/// A whole decimal text of a finite number of 0 or more ("7", "4.5"); nothing for anything else.
std::optional<double> numero(std::string_view s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v < 0)
        return std::nullopt;
    return v;
}

}  // namespace

void var_recibir_niveles(PaginaNiveles& filas) { filas.fill(FilaNivel{}); }

PaginaNiveles leer_lista_niveles(std::string_view cuerpo) {
    PaginaNiveles filas;
    // Records past the eighth would only be read to be thrown away, so reading stops there.
    size_t desde = 0;
    for (FilaNivel& fila : filas) {
        size_t fin = cuerpo.find(';', desde);
        if (fin == std::string_view::npos) break;  // text after the last ';' is no record
        fila = leer_registro_nivel(cuerpo.substr(desde, fin - desde)).value_or(FilaNivel{});
        desde = fin + 1;
    }
    return filas;
}

std::optional<FilaNivel> leer_registro_nivel(std::string_view r) {
    // The first of each separator in the record; the record ends at its ';', so a separator of the
    // next record can never stand in for a missing one.
    size_t punto = r.find('.'), coma = r.find(','), dos_puntos = r.find(':'), guion = r.find('_');
    const size_t no = std::string_view::npos;
    if (punto == no || guion == no || !(punto + 1 < coma && coma < dos_puntos && dos_puntos < guion))
        return std::nullopt;
    std::string_view id = r.substr(0, punto);
    char fondo = r[punto + 1];
    auto puntuacion = numero(r.substr(coma + 1, dos_puntos - coma - 1));
    auto jugado = numero(r.substr(dos_puntos + 1, guion - dos_puntos - 1));
    // Ids travel back unescaped in a form body, so only letters and digits are safe to keep.
    if (!letras_y_digitos(id) || fondo < '1' || fondo > '5' || !puntuacion || !jugado) return std::nullopt;
    return FilaNivel{std::string(id), fondo - '0', *puntuacion, *jugado, std::string(r.substr(guion + 1)), false};
}

std::string texto_de_nivel(std::string_view cuerpo) {
    size_t abre = cuerpo.find('?');
    if (abre == std::string_view::npos) return std::string(cuerpo);
    size_t cierra = cuerpo.find('?', abre + 1);
    if (cierra == std::string_view::npos) return {};
    return std::string(cuerpo.substr(abre + 1, cierra - abre - 1));
}

VeredictoEnvio veredicto_envio(std::string_view cuerpo) {
    switch (std::count(cuerpo.begin(), cuerpo.end(), 'O')) {
        case 1: return VeredictoEnvio::guardado;
        case 4: return VeredictoEnvio::rechazado;
        default: return VeredictoEnvio::ninguno;
    }
}
