// The editor's check control: the level being edited played by computer fighters on a worker thread,
// and the panel of how those bouts went.
#pragma once

#include <memory>

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

struct TrabajoComprobacion;

/// At (760, 40) in the top band, with the editor controls' rules. A tap starts the check of the level
/// as it stands (the frames go on meanwhile: the bouts run on other cores); when it is done a panel
/// over the arena shows the decided bouts, the wins of each spawn as bars in the spawn colours and
/// the early deaths, until a tap closes it. A tap while a check runs does nothing.
struct comprobar_nivel : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::comprobar_nivel);
    static constexpr engine::KindTraits rasgos{"comprobar_nivel"};
    int pulsado = 0;
    int comprobando = 0;  ///< 1 while the bouts are being played
    int panel = 0;        ///< 1 while the figures are shown

    comprobar_nivel();
    ~comprobar_nivel() override;  // stops the bouts still running and waits for them
    void on_create() override;
    void on_step() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override {
        v.field("pulsado", pulsado);
        v.field("comprobando", comprobando);
        v.field("panel", panel);
    }

    /// Starts a check of this level text; false while one runs.
    bool empezar(const std::string& texto);
    /// The figures of the last check that ended; null before.
    const struct LevelCheck* resultado() const;

private:
    std::unique_ptr<TrabajoComprobacion> trabajo_;
};
