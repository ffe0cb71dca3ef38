// Sharing a level made in the editor: the share button of each slot row and the editor's own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "community/pulsacion.h"
#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

namespace engine {
class Game;
}

/// The level text as it travels: the pieces of a stored level written again by the level-string
/// library, so that nothing a hand-edited file holds (an '&', an '=') can add a field to the form
/// body. Nothing when the text is no level.
std::optional<std::string> texto_para_compartir(std::string_view texto);

/// Uploads a level under a name and a background; the reply is the share button's. Returns the
/// request's handle, or -1 when the text is no level (the error message is then shown, nothing sent).
int subir_nivel(engine::Game& game, std::string_view nombre, int fondo, std::string_view texto);

/// The editor's share: when the slot's file exists, sends the level text of the last save or test
/// play (`str`) with the editor's current background; else the save-first message. The handle, or -1.
int compartir_nivel_editor(engine::Game& game, const std::string& archivo, const std::string& nombre);

/// A slot row's share button: uploads the slot's stored level under its name and background.
struct compartir_nivel : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::compartir_nivel);
    static constexpr engine::KindTraits rasgos{"compartir_nivel"};
    int nivel = 0;              ///< the slot, 1..10: that of the slot row it stands on
    std::string nivel_global;   ///< the slot's file
    std::string nivel_nombre;   ///< its name in the settings file
    int nivel_fondo = 1;        ///< its background, 1 when the key is missing
    int enviar_datos = -1;      ///< the handle of its upload
    Pulsacion pulsacion{1.1, 1, 1, 0, 0, -1, true};
    /// Its timer: it reads its slot, which its creator has set by then.
    static constexpr int alarma_leer_slot = 0;

    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_async(const engine::AsyncReply& r) override;
    void fields(engine::FieldVisitor& v) override;
};

/// The editor's share control, at (1080, 40) of the view times the zoom, among the editor's controls.
struct compartir_editor : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::compartir_editor);
    static constexpr engine::KindTraits rasgos{"compartir_editor"};
    int enviar_datos = -1;  ///< the handle of its upload
    int pulsado = 0;        ///< 1 while a finger that pressed it is held

    void on_create() override;
    void on_step() override;
    void on_async(const engine::AsyncReply& r) override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override {
        v.field("enviar_datos", enviar_datos);
        v.field("pulsado", pulsado);
    }
};
