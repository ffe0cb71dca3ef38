// Requests to the level server, their handles, and the game's answer to every reply status.
#include "community/servidor_niveles.h"

#include <string>

#include "engine/game.h"
#include "level/server_paths.h"
#include "state/globales.h"
#include "ui/salas.h"
#include "ui/textos.h"

namespace {

int enviar(engine::Game& game, std::string_view ruta, const std::string& cuerpo) {
    std::string url = game.server_url();
    if (!url.empty() && url.back() == '/') url.pop_back();  // a base written with its slash still works
    url += ruta;
    globales(game).jugabilidad = 0;
    return game.http().post(url, cuerpo);
}

/// The reply to the request whose handle was kept; replies to dialogs share the numbers, not the meaning.
bool es_respuesta(const engine::AsyncReply& reply, int guardado) {
    return reply.source == engine::AsyncReply::Source::http && guardado >= 0 && reply.handle == guardado;
}

bool fallo(const engine::AsyncReply& reply) { return reply.status < 0; }
bool completa(const engine::AsyncReply& reply) { return reply.status == 0; }

std::string_view ruta_de(ListaNiveles lista) {
    switch (lista) {
        case ListaNiveles::nuevos: return level::paths::newest;
        case ListaNiveles::mejores: return level::paths::best;
        case ListaNiveles::mas_jugados: return level::paths::most_played;
        case ListaNiveles::buscados: break;
    }
    return level::paths::search;
}

}  // namespace

int pedir_niveles(engine::Game& game, ListaNiveles lista, int pagina, std::string_view busqueda) {
    std::string cuerpo = "cantidad=" + std::to_string(filas_por_pagina) + "&pagina=" + std::to_string(pagina);
    if (lista == ListaNiveles::buscados) (cuerpo += "&busqueda=") += busqueda;
    return globales(game).recibe_name = enviar(game, ruta_de(lista), cuerpo);
}

int pedir_datos_nivel(engine::Game& game, std::string_view id) {
    return globales(game).enviar_id = enviar(game, level::paths::download, "id=" + std::string(id));
}

int enviar_nivel(engine::Game& game, std::string_view nombre, int fondo, std::string_view datos) {
    // The server keeps its own score and play count; a new level always claims none and one.
    std::string cuerpo = "nombre=" + std::string(nombre) + "&fondo=" + std::to_string(fondo) +
                         "&puntuacion=0&jugado=1&datos=" + std::string(datos);
    return enviar(game, level::paths::upload, cuerpo);
}

int enviar_jugado_nivel(engine::Game& game, std::string_view id) {
    return globales(game).enviar_jugado = enviar(game, level::paths::play, "id=" + std::string(id));
}

int enviar_puntuacion_nivel(engine::Game& game, std::string_view id, int estrellas) {
    std::string cuerpo = "id=" + std::string(id) + "&puntuacion=" + std::to_string(estrellas);
    return globales(game).enviar_puntuacion = enviar(game, level::paths::rate, cuerpo);
}

bool recibir_niveles(engine::Game& game, const engine::AsyncReply& reply, PaginaNiveles& filas) {
    if (!es_respuesta(reply, globales(game).recibe_name)) return false;
    globales(game).jugabilidad = 1;
    if (fallo(reply)) var_recibir_niveles(filas);  // silently: the player just sees an empty page
    if (completa(reply)) filas = leer_lista_niveles(reply.text);
    return true;
}

bool recibir_datos_nivel(engine::Game& game, const engine::AsyncReply& reply) {
    if (!es_respuesta(reply, globales(game).enviar_id)) return false;
    globales(game).jugabilidad = 1;
    if (fallo(reply)) mostrar_mensaje(game, Texto::error_conexion);
    if (completa(reply)) {
        globales(game).level_original = texto_de_nivel(reply.text);
        ir_a_sala(game, Sala::nivel_comunidad);
    }
    return true;
}

bool recibir_nivel_enviado(engine::Game& game, const engine::AsyncReply& reply, int enviar_datos) {
    if (!es_respuesta(reply, enviar_datos)) return false;
    globales(game).jugabilidad = 1;
    if (fallo(reply)) mostrar_mensaje(game, Texto::error_conexion);
    if (completa(reply)) {
        VeredictoEnvio v = veredicto_envio(reply.text);
        if (v == VeredictoEnvio::guardado) mostrar_mensaje(game, Texto::nivel_compartido);
        if (v == VeredictoEnvio::rechazado) mostrar_mensaje(game, Texto::error_conexion);
    }
    return true;
}

bool recibir_jugado(engine::Game& game, const engine::AsyncReply& reply) {
    if (!es_respuesta(reply, globales(game).enviar_jugado)) return false;
    globales(game).jugabilidad = 1;
    return true;
}

bool recibir_puntuacion(engine::Game& game, const engine::AsyncReply& reply) {
    if (!es_respuesta(reply, globales(game).enviar_puntuacion)) return false;
    globales(game).jugabilidad = 1;
    if (fallo(reply)) mostrar_mensaje(game, Texto::error_conexion);
    if (completa(reply)) {
        ir_a_sala(game, Sala::comunidad);
        mostrar_mensaje(game, Texto::puntuacion_guardada);
    }
    return true;
}
