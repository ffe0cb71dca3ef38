// The fighter: one kind for the player's fighter and the computer's.
#pragma once

#include <optional>
#include <string>

#include "engine/audio.h"
#include "ui/apodo.h"
#include "engine/instance.h"
#include "fighters/constantes_personaje.h"
#include "fighters/estilos.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

/// How a fighter died, for whoever keeps count (the bot bouts): not part of the game's state.
enum class Muerte {
    ninguna,
    golpe,     ///< its health ran out; `golpeado_por` says what hit it last
    contacto,  ///< it touched something deadly, whose code is in `golpeado_por`
    rayo,      ///< a beam went through it
    fuera,     ///< it left the room
};

/// The physics category of fighters' bodies, so that a body may pass through fighters alone.
inline constexpr uint16_t categoria_personaje = 0x0002;

struct personaje : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::personaje);
    static constexpr engine::KindTraits rasgos{"pers_parado"};

    std::optional<int> num;            ///< slot 0..3, set at spawn
    int jugador = 0;                   ///< 1 for the player's fighter
    std::string nombre = "Korbo";
    std::optional<engine::Color> color;
    double vida = 10;
    double velocidad = 1;
    int tipo_lucha = 0;
    double vel_mov = 0;  ///< the walking force, N: the tuning's `fuerza_andar` from creation on
    int salto = 0;
    int pegar = 0;
    engine::Handle golpes, llama, espada, inst_laser;
    engine::Handle bala, flecha, daga;  ///< the projectile thrown last, on the frame it is thrown
    int laser = 0;
    double lx = 0, ly = 0;
    double angulo_laser = 0;
    int contr_balas = 0;
    int contr_index_pegar = 1;
    int index = 5;
    int contr_sonido_atacar = 0;
    engine::SoundHandle son_pistola = -1, son_metralleta = -1, son_lanzallama = -1, son_escopeta = -1,
                        son_magnum = -1, son_ametralladora = -1, son_lanzamisil = -1, son_lanzalaser = -1;
    engine::SoundHandle son_correr = -1;
    int contr_sonido_correr = 0;
    std::optional<int> dir_recibe_golpe;
    int contr_impulso_golpe = 0;
    int alarma_impulso_golpe = 0;
    int contr_puntos_jugador = 0;
    // computer control
    engine::Ref<personaje> buscar_jugador;
    engine::Handle buscar_arma;
    int contr_alarm_pegar = 0;
    double q = 0;
    double dist_atacar_min = 0;
    double dist_buscar_jug = 0;

    /// The style table, handed over by the composition root when the kind is registered; none in a
    /// bare runtime, where a fighter has no style: it neither attacks nor changes pose.
    const TablaEstilos* estilos = nullptr;
    /// The row of the style it holds; none outside the table.
    const FichaEstilo* ficha() const { return fila_estilo(estilos, tipo_lucha); }

    // Kept for counting deaths by cause; the game never reads them and the dump leaves them out.
    int golpeado_por = -1;  ///< the kind code of what hurt it last
    Muerte causa_muerte = Muerte::ninguna;
    engine::Handle muerto_por;  ///< the fighter whose beam killed it

    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_contact(engine::Instance& other) override;
    void on_draw() override;
    void on_destroy() override;
    void on_outside_room() override;
    bool wants_outside_event() const override { return true; }
    bool wants_contacts() const override { return true; }
    void fields(engine::FieldVisitor& v) override;

    /// Facing: 1 right, -1 left (the sprite is mirrored when facing left).
    int facing() const { return image_xscale < 0 ? -1 : 1; }
    void set_facing(int f) { image_xscale = f < 0 ? -1 : 1; }
};

/// A blow: lowers `vida`, turns the knock-back towards `direccion` (degrees) and pushes the fighter
/// with the blow's impulse along it. `de` is what hits, when known.
void recibir_golpe(personaje& p, double danio, double direccion, const engine::Instance* de = nullptr);

/// A hurt without a push (a projectile's): lowers `vida`; `de` is what hurts, when known.
void herir(personaje& p, double danio, const engine::Instance* de = nullptr);

/// Where the fighter's nickname is drawn over its head (inside the view), for what must keep clear of it.
CajaApodo caja_apodo_de(personaje& p);
