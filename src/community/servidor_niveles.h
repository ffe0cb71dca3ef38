// The requests to the level server and what the game does with their replies.
#pragma once

#include <string_view>

#include "community/respuestas_servidor.h"
#include "engine/async.h"

namespace engine {
class Game;
}

/// The four lists of shared levels.
enum class ListaNiveles { nuevos, mejores, mas_jugados, buscados };

// Every request locks input (`jugabilidad` = 0) until its reply comes and returns its handle.

/// One page (1 upward) of a list; only the search list sends `busqueda`. Handle kept in `recibe_name`.
int pedir_niveles(engine::Game& game, ListaNiveles lista, int pagina, std::string_view busqueda = "");
/// The level text of the level `id`. Handle kept in `enviar_id`.
int pedir_datos_nivel(engine::Game& game, std::string_view id);
/// Shares a level. Nothing keeps this handle but the share button that sent it.
int enviar_nivel(engine::Game& game, std::string_view nombre, int fondo, std::string_view datos);
/// Counts one play of the level `id`. Handle kept in `enviar_jugado`.
int enviar_jugado_nivel(engine::Game& game, std::string_view id);
/// Rates the level `id` with 1..5 stars. Handle kept in `enviar_puntuacion`.
int enviar_puntuacion_nivel(engine::Game& game, std::string_view id, int estrellas);

// Reply handlers, called from `on_async` of whoever listens. Each acts only on the HTTP reply whose
// handle is the one kept for its request, and says whether it did; any other reply changes nothing.
// Every status they act on unlocks input.

/// A list page: the rows are read on success and all emptied on failure.
bool recibir_niveles(engine::Game& game, const engine::AsyncReply& reply, PaginaNiveles& filas);
/// A download: keeps the level text in `level_original` and opens the shared-level room; a failure
/// shows the error message.
bool recibir_datos_nivel(engine::Game& game, const engine::AsyncReply& reply);
/// An upload whose handle the share button kept in `enviar_datos`: the shared or the error message.
bool recibir_nivel_enviado(engine::Game& game, const engine::AsyncReply& reply, int enviar_datos);
/// A play count: only unlocks; a lost count is not worth telling the player about.
bool recibir_jugado(engine::Game& game, const engine::AsyncReply& reply);
/// A rating: back to the browser with the confirmation, or the error message.
bool recibir_puntuacion(engine::Game& game, const engine::AsyncReply& reply);
