// The sample fighters of the mode screen: they run to and fro between the walls, through each other
// and through the player's fighter.
#pragma once

#include <optional>
#include <string>

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

struct personaje_muestra : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::personaje_muestra);
    static constexpr engine::KindTraits rasgos{"pers_corriendo"};
    double hsp = 10;  ///< horizontal speed, +10 or -10 pixels a frame
    int contr = 1;    ///< 1 = it may turn at a wall; 0 during the 10 frames after a turn
    std::optional<engine::Color> color;
    std::string nombre;  ///< a nickname of the pool, never the player's
    /// Its timer: it may turn again.
    static constexpr int alarma_giro = 0;

    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_contact(engine::Instance& other) override;
    bool wants_contacts() const override { return true; }
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override {
        v.field("hsp", hsp);
        v.field("contr", contr);
        v.field("color", color);
        v.field("nombre", nombre);
    }
};
