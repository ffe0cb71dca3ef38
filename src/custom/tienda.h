// The skin shop's rules: the twelve skins with their pictures, prices and stat bars, what a skin
// starts the player in, paging, picking a colour, unlocking, and saving the choice on leaving.
#pragma once

#include <string_view>

#include "fighters/estilos.h"
#include "ui/barras.h"

namespace engine {
class Game;
}
struct Globales;

constexpr int skins_cantidad = 12;

/// One skin of the shop. The stat bars are shown only; they change nothing in a fight.
struct DatosSkin {
    std::string_view imagen;  ///< its preview: a fighter of its style, animated
    int precio;               ///< in coins; 0 for the two free skins
    Estadisticas barras;      ///< life, speed, defence, attack, power, 0..100
};

/// Skin n, 1..12 (others read as the nearest of them).
const DatosSkin& datos_skin(int n);

/// The fighting style that skin n starts the player in when it is owned: the style whose record
/// names that skin slot (fists for skin 1).
Estilo estilo_de_ranura(int n);

/// Whether skin n is the player's: the two free ones always, the others once their flag is 1.
bool skin_desbloqueado(const Globales& g, int n);

/// The style the player's fighter starts every bout in, as `skin_personaje` holds it: the shown
/// skin's when it is owned, else fists.
int estilo_elegido(const Globales& g);

/// The next (+1) or previous (-1) skin, 12 wrapping to 1 and 1 to 12.
void pasar_skin(Globales& g, int paso);

/// Colour order n (1..4) for the plain fighter; only while skin 1 is shown. True when it took.
bool elegir_color(Globales& g, int n);

enum class Desbloqueo {
    hecho,            ///< paid and owned, and both written to the settings file in one write
    faltan_monedas,   ///< too few coins: nothing changed
    no_se_vende,      ///< a free or already owned skin: nothing to buy
    no_guardado,      ///< the settings file could not be written: nothing changed, in memory either
};

/// Buys skin n with coins. The coin count and the skin's flag go to the settings file in one
/// atomic write, so that a crash at any moment leaves both or neither.
Desbloqueo desbloquear_skin(engine::Game& game, int n);

/// What leaving the screen keeps: the colour order, the style picked and the skin shown.
void guardar_eleccion(engine::Game& game);
