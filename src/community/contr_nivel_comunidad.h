// A shared level played: the level built from its downloaded text, one bout on it, the play counted
// once per device, and the rating overlay.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/instance.h"
#include "engine/kinds.h"
#include "engine/ref.h"
#include "level/kind_codes.h"

struct clima;

struct contr_nivel_comunidad : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::contr_nivel_comunidad);

    /// A shared level holds at most as many pieces as the level server accepts; a longer text (from
    /// a server that is not ours) is built up to there.
    static constexpr int piezas_maximas = 4096;

    engine::Color color[4];
    engine::Color borde[4];
    int puntuar = 1;                 ///< 1 bout running, 2 bout over, 3 rating overlay shown
    std::optional<int> num_pos;      ///< fighter slots made and shown in the HUD
    int contr_ganador_partida = 0;
    int contr_ningun_personaje = 1;
    int temp_jugabilidad = 3;
    int en_pantalla = 0;             ///< 1 once it set up the shared-level room it stands in
    engine::Ref<clima> efecto_clima;
    std::vector<std::string> name;   ///< the nickname pool, filled when the names are handed out

    void on_create() override;
    void on_room_start() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_async(const engine::AsyncReply& r) override;
    void on_room_end() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override;

private:
    void construir_nivel();
    void crear_personajes();
    void terminar_combate();
};

/// The border this room gives a slot's fill colour.
engine::Color borde_en_nivel_comunidad(engine::Color relleno);
