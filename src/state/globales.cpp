// The globals' field list, in the dump's order, and the way to reach them from a game.
#include "state/globales.h"

#include <cassert>

#include "engine/game.h"

void Globales::fields(engine::FieldVisitor& v) {
    v.field("musica", musica);
    v.field("fondo", fondo);
    v.field("promocion", promocion);
    v.field("jugabilidad", jugabilidad);
    v.field("editor", editor);
    v.field("cant_enemigos", cant_enemigos);
    v.field("nombre", nombre);
    v.field("puntuar", puntuar);
    v.field("monedas", monedas);
    v.field("color_personaje", color_personaje);
    v.field("skin_personaje", skin_personaje);
    v.field("contr_skin", contr_skin);
    v.field("tutorial_editor", tutorial_editor);
    v.array("skin", skin);
    v.array("nombre_nivel", nombre_nivel);
    v.field("modo_niveles", modo_niveles);
    v.field("pasada_nivel", pasada_nivel);
    v.field("ganador", ganador);
    v.array("puntos_jugador", puntos_jugador);
    v.array("jugador", jugador);
    v.field("temp", temp);
    v.field("ganador_partida", ganador_partida);
    v.field("tipo_lucha", tipo_lucha);
    v.field("direccion", direccion);
    v.field("mezcla", mezcla);  // lista_nombre is empty between frames, so the dump leaves it out
    v.field("zoom", zoom);
    v.field("sel_objeto", sel_objeto);
    v.field("opcion", opcion);
    v.field("destruir", destruir);
    v.field("visible_opciones", visible_opciones);
    v.field("cambiar_fondo", cambiar_fondo);
    v.field("ir_nivel", ir_nivel);
    v.field("probar", probar);
    v.field("paso_tutorial", paso_tutorial);
    v.field("recibe_name", recibe_name);
    v.field("enviar_id", enviar_id);
    v.field("enviar_jugado", enviar_jugado);
    v.field("enviar_puntuacion", enviar_puntuacion);
    v.field("level_original", level_original);
    v.field("niv_nuevos", niv_nuevos);
    v.field("niv_mejores", niv_mejores);
    v.field("niv_mas_jugados", niv_mas_jugados);
    v.field("niv_buscados", niv_buscados);
    v.field("palabra_buscada", palabra_buscada);
    v.field("pagina", pagina);
    v.field("id_original", id_original);
    v.field("contr_puntuado", contr_puntuado);
    v.field("puntuar_nivel", puntuar_nivel);
    v.field("contr_puntuar_nivel", contr_puntuar_nivel);
    v.field("contr_ya_jugado", contr_ya_jugado);
}

Globales& globales(engine::Game& game) {
    // The type check exists only where assertions are enabled. With NDEBUG the static_cast is
    // unchecked, so the state must really be a Globales.
    assert(dynamic_cast<Globales*>(&game.state()) && "a game made without preparar_juego");
    return static_cast<Globales&>(game.state());
}

// Read-only counterpart, with the same precondition.
const Globales& globales(const engine::Game& game) {
    assert(dynamic_cast<const Globales*>(&game.state()) && "a game made without preparar_juego");
    return static_cast<const Globales&>(game.state());
}
