// The skin shop's rules.
#include "custom/tienda.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/game.h"
#include "engine/ini.h"
#include "state/globales.h"
#include "ui/ajustes.h"
#include "weapons/tabla_estilos.h"

namespace {

// Skin 9's picture is icono_skins9: icono_skin9 is the item that gives the red beam in a bout.
constexpr std::array<DatosSkin, skins_cantidad> skins{{
    {"icono_skin1", 0, {25, 25, 25, 25, 25}},
    {"icono_skin2", 0, {25, 25, 25, 35, 35}},
    {"icono_skin3", 10, {25, 25, 35, 45, 35}},
    {"icono_skin4", 10, {25, 25, 25, 60, 50}},
    {"icono_skin5", 10, {25, 25, 25, 55, 65}},
    {"icono_skin6", 20, {35, 25, 50, 70, 60}},
    {"icono_skin7", 20, {25, 25, 25, 80, 90}},
    {"icono_skin8", 20, {40, 50, 25, 80, 60}},
    {"icono_skins9", 30, {35, 60, 25, 80, 80}},
    {"icono_skin10", 30, {50, 50, 50, 80, 80}},
    {"icono_skin11", 30, {60, 25, 60, 90, 80}},
    {"icono_skin12", 40, {60, 80, 80, 90, 90}},
}};

int acotar(int n) { return std::clamp(n, 1, skins_cantidad); }

}  // namespace

const DatosSkin& datos_skin(int n) { return skins[static_cast<size_t>(acotar(n) - 1)]; }

Estilo estilo_de_ranura(int n) { return estilo_de_skin(acotar(n)).value_or(Estilo::golpes); }

bool skin_desbloqueado(const Globales& g, int n) {
    n = acotar(n);
    return datos_skin(n).precio == 0 || g.skin[n - 1] == 1;
}

int estilo_elegido(const Globales& g) {
    return codigo(skin_desbloqueado(g, g.contr_skin) ? estilo_de_ranura(g.contr_skin) : Estilo::golpes);
}

void pasar_skin(Globales& g, int paso) {
    int n = acotar(g.contr_skin) + paso;
    if (n > skins_cantidad) n = 1;
    if (n < 1) n = skins_cantidad;
    g.contr_skin = n;
}

bool elegir_color(Globales& g, int n) {
    if (g.contr_skin != 1 || n < 1 || n > 4) return false;
    g.color_personaje = n;
    return true;
}

Desbloqueo desbloquear_skin(engine::Game& game, int n) {
    Globales& g = globales(game);
    n = acotar(n);
    if (skin_desbloqueado(g, n)) return Desbloqueo::no_se_vende;
    const int precio = datos_skin(n).precio;
    if (g.monedas < precio) return Desbloqueo::faltan_monedas;
    // One access, two keys, one rewrite of the file when it closes: both reach the disk or neither.
    engine::IniFile ini(game.workdir(), archivo_ajustes);
    ini.write_real("skin", "skin" + std::to_string(n), 1);
    ini.write_real("extra", "monedas", g.monedas - precio);
    if (!ini.close()) return Desbloqueo::no_guardado;
    g.monedas -= precio;
    g.skin[n - 1] = 1;
    return Desbloqueo::hecho;
}

void guardar_eleccion(engine::Game& game) {
    Globales& g = globales(game);
    g.skin_personaje = estilo_elegido(g);
    engine::IniFile ini(game.workdir(), archivo_ajustes);
    ini.write_real("skin", "color_personaje", g.color_personaje);
    ini.write_real("skin", "skin_personaje", g.skin_personaje);
    ini.write_real("skin", "skin_controlador", g.contr_skin);
}
