// What a fighting style is: the typed list of the 22 styles and the record that holds all of one;
// the pose routines that read it. The rows themselves are the weapons' (weapons/tabla_estilos.h).
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "level/kind_codes.h"

struct personaje;

/// The fighting styles, by the number a fighter's `tipo_lucha` holds.
enum class Estilo : int {
    golpes = 0,
    cuchillo,
    arma,
    metralleta,
    lanzallamas,
    escopeta,
    espada,
    magnum,
    ametralladora,
    lanzamisil,
    lanzalaser,
    machete,
    daga,
    flecha,
    espada_grande,
    tela_arana,
    golpes_luchador,
    golpes_boxeador,
    batarang,
    laser_superman,
    espada_luz,
    misil_ironman,
};

constexpr int estilos_cantidad = 22;

/// The number a fighter's `tipo_lucha` holds for a style.
constexpr int codigo(Estilo e) { return static_cast<int>(e); }

/// A routine acting on the calling fighter.
using RutinaLuchador = void (*)(personaje&);

/// How the computer uses a style: when it attacks, how far it sees and how long an attack lasts.
/// A range lo..hi is a uniform whole number, drawn every frame for the distance and once per
/// attack for the length; lo = hi is a fixed value.
struct UsoEstilo {
    int atacar_min, atacar_max;   ///< attack distance, pixels
    int vista;                    ///< sight distance before `q`, pixels
    double largo_min, largo_max;  ///< attack length (timer 3), frames
};

/// How a press of the attack button ends for the player's fighter. Each end is looked up in the
/// style the fighter holds when it comes, which may not be the one it pressed in.
struct BotonEstilo {
    int frames_toque;     ///< the press's first end (the button's `toque` timer), frames
    bool toque_termina;   ///< ... ends the attack: the hand-to-hand styles' single blow
    int frames_rafaga;    ///< the second end (`rafaga` timer), frames; 0 sets none
    bool rafaga_termina;  ///< ... ends the attack and its beam: the guns' burst
    bool soltar_termina;  ///< letting go ends the attack and its beam at once
};

/// Which amount of a damage row a fighter of this style takes.
enum class ColumnaDanio {
    normal,
    acorazado,  ///< the big sword's armour
    blindado,   ///< the thrown blade's and the rocket's
    protegido,  ///< the red laser beam's, the best protected
};

/// What the fighter's update opens after the style's attack routine, while no beam is open.
enum class Haz {
    ninguno,  ///< nothing: a live beam of another style closes
    rayo,     ///< a beam that kills, opened by the row's `abre_rayo`
    tela,     ///< the web's line to the thrown web
};

/// All that one fighting style is.
struct FichaEstilo {
    Estilo estilo;
    std::string_view nombre;                ///< suffix of the attack routines: pegar_<nombre>
    std::string_view nombre_llano;          ///< the plain name
    std::optional<level::Kind> recogida;    ///< the falling item that gives it; none for the bare fists
    int ranura_skin;                        ///< skin-shop slot that starts the player in this style, 0 for none
    std::string_view familia;               ///< sprite family: <familia>_parado, _corriendo, ...
    std::string_view familia_pegando;       ///< the family of the player's two attack poses; empty: it has none
    bool poses_soltando;                    ///< it has _soltando, _soltando_parado and _soltando_saltando (a bow loosed)
    std::string_view particula;             ///< empty: tinted by the slot colour; else it wears its own colours,
                                            ///< bursts into this sprite's pieces and bleeds red
    double factor_andar;                    ///< walking and chasing factor
    RutinaLuchador jugador;                 ///< the player's routine, straight ahead
    RutinaLuchador enemigo;                 ///< the computer's routine, aimed at its target
    UsoEstilo ia;                           ///< the computer's distances and attack lengths
    BotonEstilo boton;                      ///< how the attack button's press ends
    ColumnaDanio columna;                   ///< the amount of a damage row it takes
    Haz haz;
    RutinaLuchador abre_rayo;               ///< opens the beam, for `Haz::rayo`

    /// Drawn in its own colours rather than the slot colour.
    constexpr bool colores_propios() const { return !particula.empty(); }
};

using TablaEstilos = std::array<FichaEstilo, estilos_cantidad>;

/// The row of a style number in a table, or null outside 0..21 or without a table.
inline const FichaEstilo* fila_estilo(const TablaEstilos* tabla, int tipo_lucha) {
    return tabla && tipo_lucha >= 0 && tipo_lucha < estilos_cantidad ? &(*tabla)[static_cast<size_t>(tipo_lucha)]
                                                                      : nullptr;
}

/// The sprite id of a pose of a style's family ("_parado", "_pegando_parado", "_soltando_parado", ...),
/// honouring the row's attack family and loosing poses; -1 when the style has no such pose. The ids
/// are looked up once: the game has one style table.
int sprite_pose(const TablaEstilos& tabla, Estilo e, std::string_view pose);
/// The same for the fighter's current style; -1 outside the table.
int sprite_pose(const personaje& p, std::string_view pose);

/// The pose routines: the given pose of the fighter's current style; frame and speed are the caller's.
/// A style number outside the table leaves the sprite unchanged.
void contr_sprite_corriendo(personaje& p);
void contr_sprite_parado(personaje& p);
void contr_sprite_saltando(personaje& p);
void contr_sprite_cayendo(personaje& p);
