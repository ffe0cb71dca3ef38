// The back button: grows while pressed, acts when the finger is lifted on it.
#include "shell/boton_volver.h"

#include "art/art.h"
#include "engine/game.h"

// A room not named here falls through to "nivel_principio", so a new screen needs a line only if
// its back button leads elsewhere.
std::string destino_boton_volver(std::string_view room) {
    if (room == "editor") return "nivel_editor";
    if (room == "nivel_comunidad") return "comunidad";
    if (room == "nivel_principio") return "menu";
    return "nivel_principio";
}

void boton_volver::on_create() {
    sprite_index = art::sprite_id("boton_volver");
    image_speed = 0;
    image_xscale = image_yscale = 1.3;
    depth = -2000;
}

void boton_volver::on_step() {
    engine::Game& g = *game;
    for (const engine::Touch& t : g.input.touch) {
        engine::Vec2 p = room->screen_to_room(t.x, t.y);
        auto s = shape();
        // An instance without a shape counts as not touched, and s is tested before it is
        // dereferenced.
        bool encima = s && engine::contains(*s, p.x, p.y);
        if (t.pressed && encima) {
            pulsado = 1;
            image_xscale = image_yscale = 1.1;
        }
        // A lift anywhere resets the scale and pulsado, so sliding off the button before lifting
        // leaves it at rest and goes nowhere.
        if (t.released) {
            image_xscale = image_yscale = 1;
            if (encima) {
                std::string destino = destino_boton_volver(room->name());
                if (g.room_exists(destino)) g.goto_room(destino);
                else g.quit();  // until that screen is built, back leaves the game
            }
            pulsado = 0;
        }
    }
}
