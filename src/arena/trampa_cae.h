// The falling trap: it hangs in its cell until a fighter passes below it, then drops and explodes.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

/// Wakes when a fighter reaches into the strip from 144 to 384 pixels below its top (30 pixels wider than its cell on
/// either side), falls 10 pixels a frame and explodes at its cell centre when it lands, when 30 frames have passed, or
/// when a fighter touches it, even while it still hangs. It is no body: it moves itself.
struct trampa_cae : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::trampa_cae);
    static constexpr auto rasgos = engine::KindTraits("trampa_cae").in_palette({14, "Falling trap", "trampa_cae"});
    int mov = 0;           ///< 0 waiting, 1 falling
    int contr_sonido = 0;  ///< 1 once its falling sound has been played

    void on_create() override;
    /// Its timer, beside `alarma_fondo`: it is gone this long after it woke.
    static constexpr int alarma_caida = 1;
    static constexpr double frames_caida = 30;
    void on_timer(int n) override;
    void on_step() override;
    void on_destroy() override;
    void fields(engine::FieldVisitor& v) override {
        v.field("mov", mov);
        v.field("contr_sonido", contr_sonido);
    }
};

/// Where the falling trap looks for fighters, relative to its position: (left, top) to (right, bottom), inclusive.
inline constexpr double trampa_zona[4] = {-30, 144, 78, 384};
