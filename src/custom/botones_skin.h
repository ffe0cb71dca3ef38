// The customisation screen's buttons: the four colour swatches, the two skin arrows and the unlock
// button; and what each does, which the screen's keys do too.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"
#include "ui/boton.h"

/// Colour order n for the plain fighter, and its colour on the preview; nothing unless skin 1 is shown.
void tocar_color(engine::Game& game, int n);
/// The next (+1) or previous (-1) skin.
void tocar_flecha(engine::Game& game, int paso);
/// Whether the unlock button shows: the shown skin is one of those on sale and not yet owned.
bool se_puede_desbloquear(const engine::Game& game);
/// Buys the shown skin when the unlock button shows, and says how it went in a message box.
void tocar_desbloquear(engine::Game& game);

/// Colour button n: at 1.5 times its size while it is the chosen colour of the plain fighter, dark
/// grey while another skin is shown. Acts when a finger is lifted on it; no press feedback, no sound.
template <int N>
struct color_pers : engine::Instance {
    static constexpr level::Kind kind = N == 1   ? level::Kind::color_pers1
                                        : N == 2 ? level::Kind::color_pers2
                                        : N == 3 ? level::Kind::color_pers3
                                                 : level::Kind::color_pers4;
    static constexpr int code_of = level::code(kind);
    static constexpr engine::KindTraits rasgos{level::find_code(code_of)->name};

    void on_create() override;
    void on_step() override;
    void on_draw() override;
};

/// A skin arrow: grows to 1.1 while pressed, pages when the finger is lifted on it; no sound.
template <int Paso>
struct flecha_skin : engine::Instance {
    static constexpr int code_of =
        level::code(Paso > 0 ? level::Kind::cambiar_skin_der : level::Kind::cambiar_skin_izq);
    static constexpr engine::KindTraits rasgos{level::find_code(code_of)->name};
    Boton boton;

    void on_create() override;
    void on_step() override;
    void fields(engine::FieldVisitor& v) override { v.field("pulsado", boton.pulsado); }
};

/// The unlock button: shown only on a skin for sale, in full colour when the coins reach its price
/// and grey below it.
struct boton_desbloquear : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::boton_desbloquear);
    static constexpr engine::KindTraits rasgos{"boton_desbloquear"};
    Boton boton;

    void on_create() override;
    void on_step() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override { v.field("pulsado", boton.pulsado); }
};

using color_pers1 = color_pers<1>;
using color_pers2 = color_pers<2>;
using color_pers3 = color_pers<3>;
using color_pers4 = color_pers<4>;
using cambiar_skin_der = flecha_skin<1>;
using cambiar_skin_izq = flecha_skin<-1>;

extern template struct color_pers<1>;
extern template struct color_pers<2>;
extern template struct color_pers<3>;
extern template struct color_pers<4>;
extern template struct flecha_skin<1>;
extern template struct flecha_skin<-1>;
