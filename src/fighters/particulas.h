// The death burst: debris and blood drops thrown from a dying fighter, that fall, bounce and fade.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

struct personaje;

/// A piece of debris: one of five body pieces, tumbling; it lives 100 frames and fades over 20.
struct particulas : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::particulas);
    static constexpr auto rasgos = engine::KindTraits("particulas");
    engine::Color color = engine::c_white;  ///< tint; the burst sets it
    double escala = 1;                      ///< drawing scale; the burst sets it
    int alfa = 0;                           ///< 1 once it fades
    int dir = 0;                            ///< throw direction in degrees, 0..360

    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override;
};

/// A drop of blood: as the debris, but 50 frames, a lighter throw and no turning.
struct part_sangre : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::part_sangre);
    static constexpr auto rasgos = engine::KindTraits("part_sangre");
    engine::Color color = engine::c_white;
    double escala = 1;
    int alfa = 0;
    int dir = 0;

    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override;
};

namespace rutina {

/// The burst, from the dying fighter's destruction step: 20 debris pieces and 40 drops around its position, in its
/// colour for styles 0 to 10; the skins' own pieces and red blood for 11 to 21.
void particulas(personaje& p);

}  // namespace rutina
