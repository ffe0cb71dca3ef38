// The game's globals under their own names, held by the runtime for the whole run.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/state.h"
#include "state/tuning.h"

namespace engine {
class Game;
struct Instance;
}

struct personaje;

struct Globales final : engine::GameState {
    // set at game start
    int musica = 1;          ///< sound switch; always 1
    int fondo = 1;           ///< background 1..5 of the current room
    int promocion = 0;       ///< 1 while the promotion overlay covers the title
    int jugabilidad = 1;     ///< input enable: 0 during a countdown or while a request is pending
    int editor = 0;          ///< 1 while the editor is in edit mode
    int cant_enemigos = 4;   ///< fighters per bout, 2..4
    std::string nombre = "Korbo";
    int puntuar = 0;
    int monedas = 0;
    int color_personaje = 1;  ///< colour order 1..4
    int skin_personaje = 0;   ///< style the player's fighter starts with
    int contr_skin = 1;
    int tutorial_editor = 1;
    int skin[12] = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::string nombre_nivel[10] = {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};  ///< "0" = empty slot
    std::string nivel[10];   ///< slot file names
    std::string nivel_prueba;

    // match state, reset on every title entry
    int modo_niveles = 0;
    int pasada_nivel = 1;
    std::optional<int> ganador;
    int puntos_jugador[4] = {0, 0, 0, 0};
    /// The level table of the random mode: 75 arena rooms by name, rebuilt on every title entry. Left
    /// out of the dump: 75 names in every dumped line would drown the state that changes.
    std::string level[75];

    // bout state
    engine::Ref<personaje> jugador[4];
    int temp = 1000;
    std::optional<int> ganador_partida;
    int tipo_lucha = 0;
    std::optional<int> direccion;
    int mezcla = 0;                         ///< how many times the name pool was last shuffled
    std::vector<std::string> lista_nombre;  ///< the pool while the names are handed out, else empty

    // editor
    double zoom = 1;
    std::optional<std::string> str;  ///< the level text last loaded or saved in the editor; none for an empty slot
    int sel_objeto = 0;        ///< the palette entry a tap places, 0..27
    int opcion = 1;            ///< the palette page shown, 1 or 2
    int destruir = 0;          ///< 1 = a tap removes instead of placing
    int visible_opciones = 1;  ///< 1 while the editor's controls are shown
    int cambiar_fondo = 0;     ///< 1 while the background chooser is open
    int ir_nivel = 0;          ///< the slot 1..10 the editor loads and saves; 0 on the slot list
    int probar = 0;            ///< 1 while a test play runs or is being left
    int paso_tutorial = 0;     ///< the editor tour's step; 0 while no tour runs

    // level server: the handle of the latest request of each kind (-1 = none); only its reply is acted on
    int recibe_name = -1;        ///< the latest list request
    int enviar_id = -1;          ///< the latest download
    int enviar_jugado = -1;      ///< the latest play count
    int enviar_puntuacion = -1;  ///< the latest rating
    std::string level_original;  ///< the downloaded level text; empty = none

    // the community browser; the tab flags and the search word are kept in the settings file
    int niv_nuevos = 0;       ///< exactly one of the four tab flags is 1
    int niv_mejores = 1;
    int niv_mas_jugados = 0;
    int niv_buscados = 0;
    std::string palabra_buscada = "Search";
    int pagina = 1;               ///< the page shown, 1 upward
    std::string id_original = "-1";  ///< the id of the shared level being opened or played
    // the shared level's rating
    int contr_puntuado = 0;       ///< 1 when the rated list holds the level
    int puntuar_nivel = 0;        ///< its stars: the stored rating or the one just sent; 0 none
    int contr_puntuar_nivel = 0;  ///< 1 once a rating was sent since the browser was last entered
    int contr_ya_jugado = 0;      ///< 1 when the played list holds the level

    // Told of every blow and every death as they happen, when set: for tools that keep count (the
    // bot bouts). Not part of the game's state; the game never sets them.
    /// A fighter is hurt by `de` (a strike volume, a flame, a projectile), when known.
    std::function<void(const personaje& victima, double danio, const engine::Instance* de)> al_recibir_golpe;
    /// A fighter dies; `por` is the fighter whose beam went through it, for a beam kill.
    std::function<void(const personaje& muerto, const personaje* por)> al_morir_personaje;

    /// The numbers that set how the game feels (state/tuning.h): dumped apart from the globals.
    Tuning tuning;

    void fields(engine::FieldVisitor& v) override;
    void tuning_fields(engine::FieldVisitor& v) override { tuning.fields(v); }
    bool sound_on() const override { return musica == 1; }
};

/// The game's globals; every game made by `preparar_juego` holds them.
Globales& globales(engine::Game& game);
const Globales& globales(const engine::Game& game);
