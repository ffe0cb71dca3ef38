// Undo and redo of the editor's strokes.
#include "editor/historial.h"

void HistorialEditor::agregar(TrazoEditor trazo) {
    if (trazo.empty()) return;
    hechos_.push_back(std::move(trazo));
    deshechos_.clear();
    while (hechos_.size() > pasos_maximos) hechos_.pop_front();
}

bool HistorialEditor::deshacer(const Crear& crear, const Quitar& quitar) {
    if (hechos_.empty()) return false;
    TrazoEditor t = std::move(hechos_.back());
    hechos_.pop_back();
    // Backwards, so that a piece placed and removed within one stroke comes back as it was.
    for (auto it = t.rbegin(); it != t.rend(); ++it) {
        if (it->alta) {
            quitar(it->pieza->hechas);
            it->pieza->hechas.clear();
        } else {
            crear(it->pieza);
        }
    }
    deshechos_.push_back(std::move(t));
    return true;
}

bool HistorialEditor::rehacer(const Crear& crear, const Quitar& quitar) {
    if (deshechos_.empty()) return false;
    TrazoEditor t = std::move(deshechos_.back());
    deshechos_.pop_back();
    for (OperacionEditor& op : t) {
        if (op.alta) {
            crear(op.pieza);
        } else {
            quitar(op.pieza->hechas);
            op.pieza->hechas.clear();
        }
    }
    hechos_.push_back(std::move(t));
    return true;
}
