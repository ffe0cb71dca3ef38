// The customisation screen's controller: the title, the coins, the stat labels, the back button, the
// keys and the gamepad, and saving the choice when the screen is left.
#pragma once

#include "engine/instance.h"
#include "level/kind_codes.h"

struct contr_sel_color : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::contr_sel_color);
    engine::Color bordes{67, 72, 117};  ///< the border of the screen's outlined texts
    int en_pantalla = 0;                ///< 1 once it set up the room it stands in
    int palanca_x = 0, palanca_y = 0;   ///< where the gamepad's steering last pointed: -1, 0 or 1 each

    void on_create() override;
    void on_room_start() override;
    void on_step() override;
    void on_room_end() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override {
        v.field("bordes", bordes);
        v.field("en_pantalla", en_pantalla);
        v.field("palanca_x", palanca_x);
        v.field("palanca_y", palanca_y);
    }
};
