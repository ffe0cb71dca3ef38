// The room list and the navigation table.
#include "ui/salas.h"

#include <cassert>
#include <iterator>
#include <unordered_map>

#include "engine/game.h"

namespace {

using S = Sala;
using C = ClaseSala;
using T = TeclaAtras;

/// An arena: a fight room of the level table; its back key leads to the hub.
constexpr Navegacion pelea(Sala s, std::string_view nombre) {
    return {s, nombre, C::pelea, S::nivel_principio, T::a_sala, S::nivel_principio, false, true};
}

/// A fight room outside the level table.
constexpr Navegacion otra_pelea(Sala s, std::string_view nombre) {
    return {s, nombre, C::pelea, S::nivel_principio, T::a_sala, S::nivel_principio};
}

}  // namespace

// The bout controller runs the walk-through and fight rooms: its back key leads to the hub, pressed.
const Navegacion navegacion[] = {
    {S::menu, "menu", C::titulo, S::nivel_principio, T::propia},
    {S::nivel_principio, "nivel_principio", C::de_paso, S::menu, T::a_sala, S::nivel_principio},
    pelea(S::nivel1, "nivel1"),   pelea(S::nivel2, "nivel2"),   pelea(S::nivel3, "nivel3"),
    pelea(S::nivel4, "nivel4"),   pelea(S::nivel5, "nivel5"),   pelea(S::nivel6, "nivel6"),
    pelea(S::nivel7, "nivel7"),   pelea(S::nivel8, "nivel8"),   pelea(S::nivel9, "nivel9"),
    pelea(S::nivel10, "nivel10"), pelea(S::nivel11, "nivel11"), pelea(S::nivel12, "nivel12"),
    pelea(S::nivel13, "nivel13"), pelea(S::nivel14, "nivel14"), pelea(S::nivel15, "nivel15"),
    pelea(S::nivel16, "nivel16"), pelea(S::nivel17, "nivel17"), pelea(S::nivel18, "nivel18"),
    pelea(S::nivel19, "nivel19"), pelea(S::nivel20, "nivel20"), pelea(S::nivel21, "nivel21"),
    pelea(S::nivel22, "nivel22"), pelea(S::nivel23, "nivel23"), pelea(S::nivel24, "nivel24"),
    pelea(S::nivel25, "nivel25"), pelea(S::nivel26, "nivel26"), pelea(S::nivel27, "nivel27"),
    pelea(S::nivel28, "nivel28"), pelea(S::nivel29, "nivel29"), pelea(S::nivel30, "nivel30"),
    pelea(S::nivel31, "nivel31"), pelea(S::nivel32, "nivel32"), pelea(S::nivel33, "nivel33"),
    pelea(S::nivel34, "nivel34"), pelea(S::nivel35, "nivel35"), pelea(S::nivel36, "nivel36"),
    pelea(S::nivel37, "nivel37"), pelea(S::nivel38, "nivel38"), pelea(S::nivel39, "nivel39"),
    pelea(S::nivel40, "nivel40"),
    {S::nivel_final, "nivel_final", C::de_paso, S::nivel_principio, T::a_sala, S::nivel_principio},
    // the mode screen: its back key leads to the title, as the mode screen's controller says, and
    // the walk-through room's bout controller there follows the same row
    {S::nivel_principio2, "nivel_principio2", C::de_paso, S::nivel_principio, T::a_sala, S::menu},
    otra_pelea(S::nivel_principio_2, "nivel_principio_2"),
    pelea(S::nivel41, "nivel41"), pelea(S::nivel42, "nivel42"), pelea(S::nivel43, "nivel43"),
    pelea(S::nivel44, "nivel44"), pelea(S::nivel45, "nivel45"), pelea(S::nivel46, "nivel46"),
    pelea(S::nivel47, "nivel47"), pelea(S::nivel48, "nivel48"), pelea(S::nivel49, "nivel49"),
    pelea(S::nivel50, "nivel50"), pelea(S::nivel51, "nivel51"), pelea(S::nivel52, "nivel52"),
    pelea(S::nivel53, "nivel53"), pelea(S::nivel54, "nivel54"), pelea(S::nivel55, "nivel55"),
    pelea(S::nivel56, "nivel56"), pelea(S::nivel57, "nivel57"), pelea(S::nivel58, "nivel58"),
    pelea(S::nivel59, "nivel59"), pelea(S::nivel60, "nivel60"), pelea(S::nivel61, "nivel61"),
    pelea(S::nivel62, "nivel62"), pelea(S::nivel63, "nivel63"), pelea(S::nivel64, "nivel64"),
    pelea(S::nivel65, "nivel65"), pelea(S::nivel66, "nivel66"), pelea(S::nivel67, "nivel67"),
    pelea(S::nivel68, "nivel68"), pelea(S::nivel69, "nivel69"), pelea(S::nivel70, "nivel70"),
    pelea(S::nivel71, "nivel71"), pelea(S::nivel72, "nivel72"), pelea(S::nivel73, "nivel73"),
    pelea(S::nivel74, "nivel74"), pelea(S::nivel75, "nivel75"),
    {S::nivel_editor, "nivel_editor", C::pantalla, S::nivel_principio, T::a_sala, S::nivel_principio},
    // the editor's back key leaves for the slot list, or ends a test play
    {S::editor, "editor", C::pantalla, S::nivel_editor, T::propia, S::nivel_editor, true},
    // the browser's back key acts only while no request is pending
    {S::comunidad, "comunidad", C::pantalla, S::nivel_principio, T::a_sala, S::nivel_principio, true},
    {S::nivel_comunidad, "nivel_comunidad", C::pantalla, S::comunidad, T::a_sala, S::comunidad, true},
    {S::sel_color, "sel_color", C::pantalla, S::nivel_principio, T::ninguna},
    otra_pelea(S::nivel_archivo, "nivel_archivo"),
};

const int cantidad_salas = static_cast<int>(std::size(navegacion));

const Navegacion& navegacion_de(Sala s) {
    const Navegacion& n = navegacion[static_cast<int>(s)];
    assert(n.sala == s && "the navigation table follows the order of the room list");
    return n;
}

std::string_view nombre_sala(Sala s) { return navegacion_de(s).nombre; }

std::vector<std::string> salas_de_lucha() {
    std::vector<std::string> out;
    for (int i = 0; i < cantidad_salas; ++i)
        if (es_arena(static_cast<Sala>(i))) out.emplace_back(nombre_sala(static_cast<Sala>(i)));
    out.emplace_back(nombre_sala(Sala::nivel_principio_2));
    return out;
}

std::optional<Sala> sala_de(std::string_view nombre) {
    // Asked by every fighter every frame: one look-up, not a walk down the list.
    static const std::unordered_map<std::string_view, Sala> por_nombre = [] {
        std::unordered_map<std::string_view, Sala> m;
        for (const Navegacion& n : navegacion) m.emplace(n.nombre, n.sala);
        return m;
    }();
    auto it = por_nombre.find(nombre);
    return it == por_nombre.end() ? std::nullopt : std::optional<Sala>(it->second);
}

bool es_sala_de_paso(std::string_view nombre) {
    auto s = sala_de(nombre);
    return s && navegacion_de(*s).clase == ClaseSala::de_paso;
}

Sala destino_boton_volver(std::string_view nombre) {
    auto s = sala_de(nombre);
    return s ? navegacion_de(*s).boton_volver : Sala::nivel_principio;
}

std::optional<Sala> destino_tecla_atras(std::string_view nombre) {
    auto s = sala_de(nombre);
    if (!s || navegacion_de(*s).tecla != TeclaAtras::a_sala) return std::nullopt;
    return navegacion_de(*s).destino_tecla;
}

bool existe(const engine::Game& game, Sala s) { return game.room_exists(nombre_sala(s)); }

void ir_a_sala(engine::Game& game, Sala s) {
    if (existe(game, s)) game.goto_room(std::string(nombre_sala(s)));
    else game.quit();
}
