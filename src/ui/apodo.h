// A fighter's nickname over its head, kept inside the view however near an edge the fighter stands.
#pragma once

#include <string_view>

namespace engine {
class Game;
class Room;
}  // namespace engine

/// Where a nickname is drawn: its centre and size in room pixels.
struct CajaApodo {
    double x = 0, y = 0, ancho = 0, alto = 0;
    double izquierda() const { return x - ancho / 2; }
    double derecha() const { return x + ancho / 2; }
    double arriba() const { return y - alto / 2; }
    double abajo() const { return y + alto / 2; }
};

/// The box of a nickname meant to be centred on (x, y), moved in from the view's sides and top so
/// that all of it, outline included, is seen. (A canvas that cannot measure text leaves it where it is.)
CajaApodo caja_apodo(engine::Game& g, const engine::Room& r, std::string_view nombre, double x, double y);

/// Draws a nickname in the small outlined style of the fighters, white on black, where caja_apodo says.
void dibujar_apodo(engine::Game& g, const engine::Room& r, std::string_view nombre, double x, double y);
