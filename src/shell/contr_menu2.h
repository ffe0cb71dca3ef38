// The mode screen's controller: dims the room, titles it, colours the sample fighters, places the back button.
#pragma once

#include "engine/instance.h"
#include "level/kind_codes.h"

struct contr_menu2 : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::contr_menu2);
    engine::Color color[4];
    int en_pantalla = 0;  ///< 1 once it set up the room it stands in
    /// Its timer: the sample fighters take their colours, once they exist.
    static constexpr int alarma_colores = 0;

    void on_create() override;
    void on_room_start() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override {
        v.array("color", color);
        v.field("en_pantalla", en_pantalla);
    }
};
