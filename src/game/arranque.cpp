// The start-up sequence and the match reset.
#include "game/arranque.h"

#include <cmath>

#include "editor/archivo_nivel.h"
#include "custom/tienda.h"
#include "engine/game.h"
#include "engine/ini.h"
#include "match/secuencia.h"
#include "state/globales.h"

namespace {

// A stored number as an integer within a range; out-of-range values take the default.
int whole_in(double v, int lo, int hi, int def) {
    if (!std::isfinite(v) || v != std::floor(v) || v < lo || v > hi) return def;
    return static_cast<int>(v);
}

}  // namespace

void arranque(engine::Game& game) {
    Globales& g = globales(game);
    g.musica = 1;
    g.fondo = 1;
    g.promocion = 0;
    g.jugabilidad = 1;
    g.editor = 0;

    // A slot save that a crash cut off is finished before anything reads the slots.
    recuperar_guardados(game.workdir());

    {
        // One access reads everything; without a file every read takes its default, slots "0" included.
        engine::IniFile ini(game.workdir(), archivo_ajustes);
        g.cant_enemigos = whole_in(ini.read_real("jugadores", "cant_jugadores", 4), 2, 4, 4);
        g.nombre = ini.read_string("nombre", "var_nombre", "Korbo");
        g.puntuar = whole_in(ini.read_real("puntuar", "var_puntuar", 0), 0, 1000000000, 0);
        g.monedas = whole_in(ini.read_real("extra", "monedas", 0), 0, 1000000000, 0);
        g.color_personaje = whole_in(ini.read_real("skin", "color_personaje", 1), 1, 4, 1);
        g.contr_skin = whole_in(ini.read_real("skin", "skin_controlador", 1), 1, 12, 1);
        g.tutorial_editor = whole_in(ini.read_real("tutorial", "tutorial_editor", 1), 0, 1, 1);
        for (int k = 0; k < 12; ++k) {
            int def = k < 2 ? 1 : 0;
            g.skin[k] = whole_in(ini.read_real("skin", "skin" + std::to_string(k + 1), def), 0, 1, def);
        }
        // The two free skins stay the player's whatever the file says, and the starting style is the
        // one the shown skin gives, not whatever style the file names: a hand-edited file buys nothing.
        g.skin[0] = g.skin[1] = 1;
        g.skin_personaje = estilo_elegido(g);
        for (int n = 0; n < 10; ++n)
            g.nombre_nivel[n] = ini.read_string("editor", "nivel" + std::to_string(n + 1), "0");
    }

    // Plain names in the working directory: the slot files are the player's to find and copy.
    for (int n = 0; n < 10; ++n) g.nivel[n] = archivo_slot(n + 1);
    g.nivel_prueba = archivo_prueba();

    if (game.workdir().exists(g.nivel_prueba)) game.workdir().remove(g.nivel_prueba);

    // The title builds the level table on each entry; a run that starts in another room has it too.
    variables_niveles(game);
}
