// The editor's controller in edit mode.
#include "editor/contr_editor2.h"

#include <algorithm>
#include <cmath>

#include "editor/archivo_nivel.h"
#include "editor/comprobar_nivel.h"
#include "editor/controles_editor.h"
#include "editor/tutorial.h"
#include "engine/game.h"
#include "level/kind_codes.h"
#include "state/globales.h"
#include "ui/salas.h"
#include "ui/textos.h"

namespace {

constexpr int marcador = level::code(level::Kind::contr_pos_jugadores);
constexpr int marcadores_maximos = 4;

bool es_pieza(const engine::Instance& i) { return !i.destroyed && level::stored_in_levels(i.code); }

// A zoom of whole hundredths, so that 30 steps of 0.01 lead from 1 to 0.7 exactly.
double centesimas(double z) { return std::round(z * 100) / 100; }

}  // namespace

contr_editor2* controlador_editor(engine::Room& room) { return room.first<contr_editor2>(); }

void contr_editor2::on_create() {
    depth = 20000;  // the grid lies behind every piece
}

void contr_editor2::on_room_start() {
    if (!es_sala(room->name(), Sala::editor)) return;
    en_sala = 1;
    Globales& g = globales(*game);
    // Which level: the slot's, or the test file while a test play runs or is being left.
    const size_t desde = room->instances().size();
    if (g.probar == 0) {
        if (g.ir_nivel >= 1 && g.ir_nivel <= cantidad_slots) cargar_nivel_editor(*game, g.nivel[g.ir_nivel - 1]);
        else g.str.reset();
    } else {
        cargar_nivel_editor(*game, g.nivel_prueba);
        if (g.editor == 1) {
            g.probar = 0;
            game->workdir().remove(g.nivel_prueba);
        }
    }
    const auto& todas = room->instances();
    for (size_t i = desde; i < todas.size(); ++i) {
        if (!es_pieza(*todas[i])) continue;
        auto p = std::make_shared<PiezaEditor>();
        p->pieza = {todas[i]->code, todas[i]->x, todas[i]->y};
        p->clave = siguiente_clave_++;
        p->hechas.push_back(todas[i]->handle);
        piezas_[todas[i]->id] = std::move(p);
    }
    if (g.editor == 1) iniciar_edicion();
    else iniciar_juego();
}

void contr_editor2::iniciar_edicion() {
    Globales& g = globales(*game);
    for (const engine::KindInfo& k : game->kinds().all())
        if (k.traits.palette && k.traits.palette->index >= 0 && k.traits.palette->index < 28)
            paleta_[static_cast<size_t>(k.traits.palette->index)] = &k;

    g.zoom = 1;
    g.sel_objeto = 0;
    g.opcion = 1;
    g.destruir = 0;
    g.visible_opciones = 1;
    g.cambiar_fondo = 0;
    cuadricula = 48;
    X = Y = 0;
    historial_.vaciar();

    room->view = {0, room->height() - 720, 1280, 720};
    meter_vista();

    room->create<volver_editor>(0, 0);
    room->create<repr_editor>(0, 0);
    room->create<cambiar_fondo>(0, 0);
    room->create<::deshacer>(0, 0);
    room->create<::rehacer>(0, 0);
    room->create<cambiar_opciones>(0, 0);
    room->create<guardar>(0, 0);
    room->create<borrar_obj>(0, 0);
    room->create<pasar_opcion_izq>(0, 0);
    room->create<pasar_opcion_der>(0, 0);
    room->create<achicar>(0, 0);
    room->create<agrandar>(0, 0);
    room->create<palanca_mov_cam>(0, 0);
    room->create<sombra_editor>(0, 0);
    for (int c = 0; c < 14; ++c)
        if (sel_objetos* s = room->create<sel_objetos>(celda_paleta_a(c), celda_paleta_b(c))) s->obj = c;
    room->create<tutorial_boton>(0, 0);
    // Last: the other controls see its panel still open in the frame of the tap that closes it.
    room->create<comprobar_nivel>(0, 0);
    room->create<tutorial_editor>(0, 0);
}

void contr_editor2::on_step() {
    if (en_sala != 1) return;
    Globales& g = globales(*game);
    const engine::InputState& in = game->input;
    if (g.editor == 1) {
        meter_vista();
        for (int i = 0; i < engine::touch_count; ++i) {
            const engine::Touch& t = in.touch[static_cast<size_t>(i)];
            if (t.from_keys) continue;  // keys steer the fighters' pad, which the editor has not
            if (t.down) tocar(i, t);
            if (!t.down || t.released) antes_[static_cast<size_t>(i)].reset();
            // The finger is up: what it did from down to up is one step of the history.
            TrazoEditor& trazo = trazos_[static_cast<size_t>(i)];
            if ((!t.down || t.released) && !trazo.empty()) {
                historial_.agregar(std::move(trazo));
                trazo.clear();
            }
        }
        teclas();
        if (in.key_released(engine::key::back) && g.probar == 0) ir_a_sala(*game, Sala::nivel_editor);
    } else {
        paso_juego();
    }
}

void contr_editor2::meter_vista() {
    const double z = globales(*game).zoom;
    engine::Room::View& v = room->view;
    v.w = 1280 * z;
    v.h = 720 * z;
    if (v.x + v.w > room->width()) v.x -= v.x + v.w - room->width();
    if (v.y + v.h > room->height()) v.y -= v.y + v.h - room->height();
    v.x = std::max(0.0, v.x);
    v.y = std::max(0.0, v.y);
}

void contr_editor2::mover_vista(int angulo) {
    const double paso = 15 * globales(*game).zoom;
    engine::Room::View& v = room->view;
    switch (angulo) {
        case 90: if (v.y > paso) v.y -= paso; break;
        case 180: if (v.x > paso) v.x -= paso; break;
        case 270: if (v.y + v.h < room->height() - paso) v.y += paso; break;
        default: if (v.x + v.w < room->width() - paso) v.x += paso; break;
    }
}

void contr_editor2::paso_zoom(int hacia) {
    Globales& g = globales(*game);
    if (hacia < 0) {
        if (g.zoom > 0.7) g.zoom = centesimas(g.zoom - 0.01);
    } else if (g.zoom < 1) {
        meter_vista();
        g.zoom = centesimas(g.zoom + 0.01);
    }
}

void contr_editor2::tocar(int dedo, const engine::Touch& t) {
    // A quick finger skips cells between two frames; walk its path in steps of under half a cell
    // on screen, so a stroke paints (or clears) every cell it crossed, however fast.
    std::optional<engine::Vec2>& antes = antes_[static_cast<size_t>(dedo)];
    const engine::Vec2 desde = t.pressed || !antes ? engine::Vec2{t.x, t.y} : *antes;
    antes = engine::Vec2{t.x, t.y};
    const double largo = std::hypot(t.x - desde.x, t.y - desde.y);
    const int pasos = std::max(1, static_cast<int>(std::ceil(largo / (cuadricula * 0.45))));
    for (int k = 1; k <= pasos; ++k) {
        const double f = static_cast<double>(k) / pasos;
        tocar_en(dedo, t, desde.x + (t.x - desde.x) * f, desde.y + (t.y - desde.y) * f);
    }
}

void contr_editor2::tocar_en(int dedo, const engine::Touch& t, double x, double y) {
    Globales& g = globales(*game);
    const engine::Vec2 p = room->screen_to_room(x, y);
    const double arriba = room->view.y, z = g.zoom;
    const bool en_banda = p.y > arriba + 85 * z && p.y < arriba + 528 * z;
    bool sobre_opciones = false;
    room->each<cambiar_opciones>([&](cambiar_opciones& c) {
        auto s = c.shape();
        sobre_opciones = sobre_opciones || (s && engine::contains(*s, p.x, p.y));
    });
    const bool mostrados = g.visible_opciones == 1;
    const bool puede = g.jugabilidad == 1 && !panel_abierto(*room);
    // The tour lets the finger place at its step 2 and delete at its step 4, off its OK button.
    const bool en_ok = sobre_ok(*room, t);
    const bool borra = puede || (g.paso_tutorial == 4 && !en_ok);
    const bool pone = puede || (g.paso_tutorial == 2 && !en_ok);

    if (borra && g.destruir == 1) {
        if (mostrados ? en_banda && !sobre_opciones : !sobre_opciones) {
            // The first thing found under the finger; with the controls hidden, a hidden control
            // found first shields whatever lies under it.
            engine::Instance* i = room->collision_point(p.x, p.y, engine::any_kind, this);
            if (i && (mostrados || i->visible) && es_pieza(*i)) quitar(*i, dedo);
        }
    }
    if (pone && g.editor == 1 && g.destruir == 0) {
        X = std::floor(p.x / cuadricula) * cuadricula;
        Y = std::floor(p.y / cuadricula) * cuadricula;
        if (mostrados ? en_banda : !sobre_opciones) crear_obj_editor(dedo);
    }
}

void contr_editor2::crear_obj_editor(int dedo) {
    const Globales& g = globales(*game);
    if (g.sel_objeto < 0 || g.sel_objeto >= 28) return;
    const engine::KindInfo* k = paleta_[static_cast<size_t>(g.sel_objeto)];
    if (!k) return;
    if (k->code == marcador && room->count(marcador) >= marcadores_maximos) return;
    const engine::PaletteEntry& e = *k->traits.palette;
    auto p = std::make_shared<PiezaEditor>();
    p->pieza = {k->code, X + e.dx, Y + e.dy};
    p->clave = siguiente_clave_++;
    engine::Instance* hecha = recrear(*p);
    if (!hecha) return;  // one of its kind stands there already
    piezas_[hecha->id] = p;
    if (dedo >= 0 && dedo < engine::touch_count) trazos_[static_cast<size_t>(dedo)].push_back({true, std::move(p)});
}

engine::Instance* contr_editor2::recrear(PiezaEditor& p) {
    // What still stands for it stays; what the piece makes now joins it.
    std::erase_if(p.hechas, [&](engine::Handle h) { return !room->exists(h); });
    const size_t desde = room->instances().size();
    engine::Instance* i = room->create(p.pieza.code, p.pieza.x, p.pieza.y);
    if (!i || i->destroyed) i = nullptr;
    anotar(p, desde);
    return i;
}

void contr_editor2::anotar(PiezaEditor& p, size_t desde) {
    const auto& todas = room->instances();
    bool primera = true;
    for (size_t i = desde; i < todas.size(); ++i) {
        engine::Instance& inst = *todas[i];
        if (!es_pieza(inst)) continue;
        p.hechas.push_back(inst.handle);
        if (primera) {
            primera = false;
            continue;  // the piece itself: its record is `p`, set by the caller
        }
        // Made along with it (a rotating laser's base): a piece of its own, right after it in the order.
        auto c = std::make_shared<PiezaEditor>();
        c->pieza = {inst.code, inst.x, inst.y};
        c->clave = p.clave + 0.001 * static_cast<double>(p.hechas.size());
        c->hechas.push_back(inst.handle);
        piezas_[inst.id] = std::move(c);
    }
}

std::shared_ptr<PiezaEditor> contr_editor2::pieza_de(const engine::Instance& i) {
    auto it = piezas_.find(i.id);
    if (it != piezas_.end()) return it->second;
    auto p = std::make_shared<PiezaEditor>();
    p->pieza = {i.code, i.x, i.y};
    p->clave = siguiente_clave_++;
    p->hechas.push_back(i.handle);
    piezas_[i.id] = p;
    return p;
}

void contr_editor2::quitar(engine::Instance& i, int dedo) {
    std::shared_ptr<PiezaEditor> p = pieza_de(i);
    std::erase(p->hechas, i.handle);
    room->destroy(i);
    if (dedo >= 0 && dedo < engine::touch_count) trazos_[static_cast<size_t>(dedo)].push_back({false, std::move(p)});
}

void contr_editor2::cerrar_trazos() {
    for (TrazoEditor& t : trazos_) {
        historial_.agregar(std::move(t));
        t.clear();
    }
}

void contr_editor2::volver_a_crear(const std::shared_ptr<PiezaEditor>& p) {
    if (engine::Instance* i = recrear(*p)) piezas_[i->id] = p;
}

void contr_editor2::quitar_todas(const std::vector<engine::Handle>& hs) {
    for (engine::Handle h : hs) room->destroy(h);
}

void contr_editor2::deshacer() {
    cerrar_trazos();
    historial_.deshacer([this](const auto& p) { volver_a_crear(p); }, [this](const auto& hs) { quitar_todas(hs); });
}

void contr_editor2::rehacer() {
    cerrar_trazos();
    historial_.rehacer([this](const auto& p) { volver_a_crear(p); }, [this](const auto& hs) { quitar_todas(hs); });
}

std::vector<level::Piece> contr_editor2::piezas_en_orden() const {
    struct Con {
        double clave;
        level::Piece p;
    };
    std::vector<Con> todas;
    double sin_clave = 1e15;  // a piece the editor did not make or load goes after the rest, as made
    for (const engine::Instance* i : room->instances()) {
        if (!es_pieza(*i)) continue;
        // A piece is written where it was made: its body's place has been through the physics
        // world's single precision, and nothing moves while editing.
        auto it = piezas_.find(i->id);
        if (it != piezas_.end()) todas.push_back({it->second->clave, it->second->pieza});
        else todas.push_back({sin_clave++, {i->code, i->x, i->y}});
    }
    std::stable_sort(todas.begin(), todas.end(), [](const Con& a, const Con& b) { return a.clave < b.clave; });
    std::vector<level::Piece> out;
    out.reserve(todas.size());
    for (const Con& c : todas) out.push_back(c.p);
    return out;
}

void contr_editor2::pedir_guardar() {
    if (dialogo_guardar_ >= 0) return;
    const Globales& g = globales(*game);
    if (room->count(marcador) < 2) {
        mostrar_mensaje(*game, Texto::dos_marcadores_guardar);
        return;
    }
    guardar_nivel_ = piezas_en_orden();
    dialogo_guardar_ = game->dialogs.get_string(texto(*game, Texto::pedir_nombre_nivel),
                                                texto(*game, Texto::nombre_nivel_defecto) + std::to_string(g.ir_nivel));
}

void contr_editor2::on_async(const engine::AsyncReply& r) {
    if (r.source != engine::AsyncReply::Source::dialog || r.handle != dialogo_guardar_ || dialogo_guardar_ < 0) return;
    dialogo_guardar_ = -1;
    Globales& g = globales(*game);
    std::vector<level::Piece> lista = std::move(guardar_nivel_);
    guardar_nivel_.clear();
    if (r.status != 1) {
        mostrar_mensaje(*game, Texto::nivel_no_guardado);
        return;
    }
    if (g.ir_nivel < 1 || g.ir_nivel > cantidad_slots) return;
    const std::string nombre = limpiar_nombre(r.text);
    const std::string texto_nivel = level::write_pieces(lista);
    if (!guardar_slot(game->workdir(), g.ir_nivel, nombre, g.fondo, texto_nivel)) {
        // The working directory refused the file: the slot is as it was, and the player is told.
        mostrar_mensaje(*game, Texto::nivel_no_guardado);
        return;
    }
    g.str = texto_nivel;
    g.nombre_nivel[g.ir_nivel - 1] = nombre;
    mostrar_mensaje(*game, Texto::nivel_guardado);
}

void contr_editor2::teclas() {
    Globales& g = globales(*game);
    const engine::InputState& in = game->input;
    if (g.jugabilidad != 1 || g.paso_tutorial != 0) return;
    const bool ctrl = in.key_held(engine::key::ctrl);
    if (ctrl) {
        if (in.key_pressed('Z')) in.key_held(engine::key::shift) ? rehacer() : deshacer();
        if (in.key_pressed('Y')) rehacer();
        if (in.key_pressed('S')) pedir_guardar();
        return;
    }
    if (in.key_held(engine::key::up)) mover_vista(90);
    if (in.key_held(engine::key::left)) mover_vista(180);
    if (in.key_held(engine::key::down)) mover_vista(270);
    if (in.key_held(engine::key::right)) mover_vista(0);
    if (in.key_held(engine::key::plus)) paso_zoom(-1);
    if (in.key_held(engine::key::minus)) paso_zoom(1);
    // A notch of the wheel is three frames of a zoom button: away from the player closes in.
    for (int n = 0; n < 3 * std::abs(in.wheel); ++n) paso_zoom(in.wheel > 0 ? -1 : 1);
}

void contr_editor2::on_draw() {
    if (en_sala != 1) return;
    if (globales(*game).editor != 1) {
        dibujar_juego();
        return;
    }
    engine::Color color{0, 255, 255};
    switch (globales(*game).fondo) {
        case 2: color = {0, 255, 0}; break;
        case 3: color = {255, 0, 255}; break;
        case 4: color = {255, 160, 64}; break;
        default: break;
    }
    engine::Canvas& c = game->canvas();
    const double w = room->width(), h = room->height();
    const int columnas = static_cast<int>(std::ceil(w / cuadricula)), filas = static_cast<int>(std::ceil(h / cuadricula));
    for (int n = 0; n <= columnas; ++n) c.line(n * cuadricula, 0, n * cuadricula, h, 1, color, 0.75);
    for (int n = 0; n <= filas; ++n) c.line(0, n * cuadricula, w, n * cuadricula, 1, color, 0.75);
}
