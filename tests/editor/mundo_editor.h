// The editor as a player meets it: the slot list, a slot opened by its name button, touches over the arena.
#pragma once

#include <cstdio>
#include <string>

#include "editor/archivo_nivel.h"
#include "editor/contr_editor.h"
#include "editor/contr_editor2.h"
#include "level/kind_codes.h"
#include "support/world.h"

namespace korbo_test {

/// Where slot n's buttons are: play, delete and name.
inline double x_jugar(int n) { return columna_slot_x(n, 48); }
inline double x_borrar(int n) { return columna_slot_x(n, 208); }
inline double x_nombre(int n) { return columna_slot_x(n, 432); }

class MundoEditor {
public:
    /// The tour is taken as seen unless `con_tutorial`: a settings file already in `workdir` gets
    /// its key added.
    explicit MundoEditor(const std::string& workdir = "", bool con_tutorial = false) : w(1, workdir) {
        if (con_tutorial) return;
        const std::string ini = w.workdir() + "/comandos.ini";
        std::FILE* f = std::fopen(ini.c_str(), "a");
        if (f) {
            std::fputs("\n[tutorial]\ntutorial_editor=0\n", f);
            std::fclose(f);
        }
    }

    /// The slot list, its buttons looked up.
    void lista() {
        w.start("nivel_editor");
        w.step(2);
    }
    /// A tap: the finger down for one frame, then up for one.
    void tocar(double x, double y) {
        w.input("touch 0 down " + std::to_string(x) + " " + std::to_string(y));
        w.step(1);
        w.input("touch 0 up");
        w.step(1);
    }
    /// From the slot list, slot n opened in the editor by its name button.
    void abrir(int n) {
        if (!w.game().has_room() || w.room().name() != "nivel_editor") lista();
        tocar(x_nombre(n), fila_slot_y(n));
        w.step(1);
        ASSERT_EQ(w.room().name(), "editor");
        w.step(2);  // the palette cells take their pictures one frame after they are made
    }
    /// Chooses palette entry i by tapping its cell, flipping the page first when it is on the other.
    void elegir(int i) {
        const int pagina = i < 14 ? 1 : 2;
        if (w.g().opcion != pagina) tocar(874, 630);
        const int celda = i % 14;
        tocar(360 + 72 * (celda % 7), celda < 7 ? 594 : 666);
    }
    /// A finger put down at one point, moved through others a frame each, and lifted.
    void arrastrar(std::initializer_list<std::pair<double, double>> puntos) {
        bool primero = true;
        for (auto [x, y] : puntos) {
            w.input(std::string("touch 0 ") + (primero ? "down " : "move ") + std::to_string(x) + " " + std::to_string(y));
            w.step(1);
            primero = false;
        }
        w.input("touch 0 up");
        w.step(1);
    }
    void tecla(const std::string& nombre, const std::string& que) { w.input("key " + nombre + " " + que); }
    /// A key pressed for a frame and let go, with Ctrl (and Shift) held around it.
    void con_ctrl(const std::string& nombre, bool shift = false) {
        tecla("ctrl", "press");
        if (shift) tecla("shift", "press");
        tecla(nombre, "press");
        w.step(1);
        tecla(nombre, "release");
        tecla("ctrl", "release");
        if (shift) tecla("shift", "release");
        w.step(1);
    }
    contr_editor2& ce() { return *controlador_editor(w.room()); }
    int cuantos(level::Kind k) { return w.room().count(level::code(k)); }
    /// The room's pieces as a save writes them.
    std::vector<level::Piece> piezas() { return ce().piezas_en_orden(); }

    World w;
};

}  // namespace korbo_test
