// What the level server's replies hold: a page of shared levels, a level text, an upload's verdict.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

/// One row of a page of shared levels. A default row is the empty row: nothing to show or open.
struct FilaNivel {
    static constexpr double ninguno = -4;  ///< a score or play count that is not shown

    std::string id = "???";  ///< sent back unchanged to download, count or rate the level
    int fondo = 0;           ///< background 1..5
    double puntuacion = ninguno;
    double jugado = ninguno;
    std::string nombre = "Not Created";
    bool vacia = true;

    bool operator==(const FilaNivel&) const = default;
};

inline constexpr int filas_por_pagina = 8;
using PaginaNiveles = std::array<FilaNivel, filas_por_pagina>;

/// Sets every row of the page to the empty row.
void var_recibir_niveles(PaginaNiveles& filas);

/// A list reply is a run of records `id.fondo,puntuacion:jugado_nombre;`. Rows 0..7 take the first
/// eight records in order; rows without a record, and records that do not read, are empty rows.
PaginaNiveles leer_lista_niveles(std::string_view cuerpo);

/// One record without its ';'. Nothing when a separator is missing or out of order, the id is not
/// letters and digits, the background is not one digit 1..5 or a count is not a number of 0 or more.
std::optional<FilaNivel> leer_registro_nivel(std::string_view registro);

/// The level text of a download reply: what lies between the first two '?', empty after a lone '?',
/// the whole body when it holds none.
std::string texto_de_nivel(std::string_view cuerpo);

/// An upload reply with one capital O stored the level, with four it was refused; others say neither.
enum class VeredictoEnvio { guardado, rechazado, ninguno };
VeredictoEnvio veredicto_envio(std::string_view cuerpo);
