// The name bar of the title: shows the player's name and changes it through a text dialog.
#pragma once

#include <string>

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"
#include "ui/boton.h"

struct barra_nombre : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::barra_nombre);
    static constexpr engine::KindTraits rasgos{"barra_nombre"};
    Boton boton;
    int id_nombre = 0;  ///< the handle of its text dialog; 0 while none was opened

    void on_create() override;
    void on_step() override;
    void on_async(const engine::AsyncReply& r) override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override {
        v.field("pulsado", boton.pulsado);
        v.field("id_nombre", id_nombre);
    }
};

/// A name as the bar keeps it: one of more than 10 characters (not bytes) becomes its first 10
/// followed by "...".
std::string recortar_nombre(const std::string& nombre);
