// The globals' field list.
#include "engine/globals.h"

namespace engine {

// Walks the globals in one fixed order, handing the visitor each listed member together with its
// name as text, through either field or array. What happens to a member is up to the visitor;
// nothing is changed here directly. The text is separate from the identifier, so renaming a member
// leaves the name the visitor receives unchanged.
void Globals::fields(FieldVisitor& v) {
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
    v.field("zoom", zoom);
    v.field("recibe_name", recibe_name);
    v.field("enviar_id", enviar_id);
    v.field("enviar_jugado", enviar_jugado);
    v.field("enviar_puntuacion", enviar_puntuacion);
    v.field("level_original", level_original);
}

}  // namespace engine
