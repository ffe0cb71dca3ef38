// The editor's undo and redo: one step is everything one finger placed or removed from down to up.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ref.h"
#include "level/level_string.h"

/// A piece as the history knows it across its undos and redos: its place in the level's order and
/// the instances that stand for it now (the piece and what it made along with it, like a rotating
/// laser's base). Every step that touches the piece shares this one record, so a piece placed by
/// one stroke, removed by the next and brought back by an undo is still the one the first undoes.
struct PiezaEditor {
    level::Piece pieza;
    double clave = 0;  ///< where it stands in the level's order
    std::vector<engine::Handle> hechas;
};

/// One piece placed or removed.
struct OperacionEditor {
    bool alta = true;  ///< placed (true) or removed (false)
    std::shared_ptr<PiezaEditor> pieza;
};

using TrazoEditor = std::vector<OperacionEditor>;

/// The steps that undo walks back and redo walks forward again. It knows nothing of rooms: the
/// editor hands it the two things a step does, making a piece and removing instances.
class HistorialEditor {
public:
    static constexpr size_t pasos_maximos = 200;

    /// Makes a piece again at its place with its order key, and sets what stands for it.
    using Crear = std::function<void(const std::shared_ptr<PiezaEditor>&)>;
    /// Removes instances that still exist.
    using Quitar = std::function<void(const std::vector<engine::Handle>&)>;

    /// A finished stroke. An empty one is no step; a new step forgets what could be redone, and the
    /// oldest step goes once there are more than 200.
    void agregar(TrazoEditor trazo);
    bool puede_deshacer() const { return !hechos_.empty(); }
    bool puede_rehacer() const { return !deshechos_.empty(); }
    /// False when there is nothing to undo (or redo).
    bool deshacer(const Crear& crear, const Quitar& quitar);
    bool rehacer(const Crear& crear, const Quitar& quitar);
    size_t pasos() const { return hechos_.size(); }
    size_t pasos_deshechos() const { return deshechos_.size(); }
    void vaciar() {
        hechos_.clear();
        deshechos_.clear();
    }

private:
    std::deque<TrazoEditor> hechos_;
    std::vector<TrazoEditor> deshechos_;
};
