// The browser's buttons: the row bars, the three list tabs and the search button, the search field
// and the page arrows.
#pragma once

#include "community/pulsacion.h"
#include "community/servidor_niveles.h"
#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"
#include "ui/textos.h"

/// One row of the page; a tap on a row that holds a level downloads it.
struct barra_niveles : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::barra_niveles);
    static constexpr engine::KindTraits rasgos{"barra_niveles"};
    int num = 0;  ///< its row, 0..7
    Pulsacion pulsacion{1, 0.75, 1, 0};

    void on_create() override;
    void on_step() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override {
        v.field("num", num);
        v.field("pulsado", pulsacion.pulsado);
    }
};

/// What tells the four list buttons apart.
struct DatosPestana {
    ListaNiveles lista;
    bool con_letrero;  ///< the three tabs carry a caption; the search button its picture alone
    Texto letrero;
};

constexpr DatosPestana datos_pestana(level::Kind k) {
    switch (k) {
        case level::Kind::niveles_nuevos: return {ListaNiveles::nuevos, true, Texto::pestana_nuevos};
        case level::Kind::niveles_mejores: return {ListaNiveles::mejores, true, Texto::pestana_mejores};
        case level::Kind::niveles_mas_jugados: return {ListaNiveles::mas_jugados, true, Texto::pestana_mas_jugados};
        default: return {ListaNiveles::buscados, false, Texto::pestana_nuevos};
    }
}

void crear_pestana(engine::Instance& i, Pulsacion& p, std::string_view sprite);
/// A tap shows the first page of its list, the one already shown included.
void atender_pestana(engine::Instance& i, Pulsacion& p, const DatosPestana& d);
void dibujar_pestana(engine::Instance& i, const DatosPestana& d);

template <level::Kind K>
struct pestana : engine::Instance {
    static constexpr int code_of = level::code(K);
    static constexpr engine::KindTraits rasgos{level::find_code(code_of)->name};
    static constexpr DatosPestana datos = datos_pestana(K);
    Pulsacion pulsacion;

    void on_create() override { crear_pestana(*this, pulsacion, rasgos.sprite); }
    void on_step() override { atender_pestana(*this, pulsacion, datos); }
    void on_draw() override { dibujar_pestana(*this, datos); }
    void fields(engine::FieldVisitor& v) override { v.field("pulsado", pulsacion.pulsado); }
};

using niveles_nuevos = pestana<level::Kind::niveles_nuevos>;
using niveles_mejores = pestana<level::Kind::niveles_mejores>;
using niveles_mas_jugados = pestana<level::Kind::niveles_mas_jugados>;
using buscar = pestana<level::Kind::buscar>;

/// The search field: shows the search word, and a tap asks for a new one.
struct busqueda : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::busqueda);
    static constexpr engine::KindTraits rasgos{"busqueda"};
    Pulsacion pulsacion;
    int id_busqueda = -1;  ///< the handle of its text dialog; -1 while none is open

    void on_create() override;
    void on_step() override;
    void on_async(const engine::AsyncReply& r) override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override {
        v.field("pulsado", pulsacion.pulsado);
        v.field("id_busqueda", id_busqueda);
    }
};

/// The page arrows: -1 the previous page (never below 1), +1 the next (without an end).
void crear_flecha_pagina(engine::Instance& i, Pulsacion& p, std::string_view sprite);
void atender_flecha_pagina(engine::Instance& i, Pulsacion& p, int paso);

template <level::Kind K, int Paso>
struct flecha_pagina : engine::Instance {
    static constexpr int code_of = level::code(K);
    static constexpr engine::KindTraits rasgos{level::find_code(code_of)->name};
    Pulsacion pulsacion;

    void on_create() override { crear_flecha_pagina(*this, pulsacion, rasgos.sprite); }
    void on_step() override { atender_flecha_pagina(*this, pulsacion, Paso); }
    void fields(engine::FieldVisitor& v) override { v.field("pulsado", pulsacion.pulsado); }
};

using pasar_pag_izq = flecha_pagina<level::Kind::pasar_pag_izq, -1>;
using pasar_pag_der = flecha_pagina<level::Kind::pasar_pag_der, 1>;
