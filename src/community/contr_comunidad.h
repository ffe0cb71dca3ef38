// The community browser: eight rows of shared levels a page, four lists, paging and the search word.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "community/respuestas_servidor.h"
#include "community/servidor_niveles.h"
#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

struct Globales;

struct contr_comunidad : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::contr_comunidad);

    PaginaNiveles filas;  ///< the rows of the page shown; empty rows until a list reply fills them
    engine::Color titulo{141, 160, 255};
    engine::Color titulo_borde{52, 65, 183};
    engine::Color cabecera{0, 19, 155};
    engine::Color letra{98, 98, 211};
    int en_pantalla = 0;  ///< 1 once it set up the browser room it stands in

    void on_create() override;
    void on_room_start() override;
    void on_step() override;
    void on_async(const engine::AsyncReply& r) override;
    void on_room_end() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override;
};

/// The list whose tab flag is 1, when exactly one is.
std::optional<ListaNiveles> lista_activa(const Globales& g);
/// Sets that list's flag to 1 and the other three to 0.
void elegir_lista(Globales& g, ListaNiveles lista);
/// Asks for a page of a list; the search list with the search word.
int pedir_pagina(engine::Game& game, ListaNiveles lista, int pagina);

/// The search word kept from a text: its letters and digits, the first 15 of them, or "Search" when
/// none are left. Only letters and digits may travel in the form body.
std::string palabra_de_busqueda(std::string_view texto);
/// A level name as a row shows it: bytes that are not plain printable characters become '?', and a
/// name longer than 13 characters shows its first 13 followed by "...".
std::string nombre_mostrado(std::string_view nombre);
/// A score or a play count: whole numbers without decimals, others with two.
std::string numero_mostrado(double v);
