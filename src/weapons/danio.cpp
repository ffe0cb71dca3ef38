// Damage rows, victims and the blow's ring.
#include "weapons/danio.h"

#include <algorithm>
#include <cmath>

#include "fighters/personaje.h"
#include "weapons/efecto_anillo.h"

double danio_para(const FilaDanio& f, const personaje& victima) {
    const FichaEstilo* e = victima.ficha();
    switch (e ? e->columna : ColumnaDanio::normal) {
        case ColumnaDanio::acorazado: return f.acorazado;
        case ColumnaDanio::blindado: return f.blindado;
        case ColumnaDanio::protegido: return f.protegido;
        case ColumnaDanio::normal: break;
    }
    return f.normal;
}

const FilaDanio& fila_golpes(const Tuning& t, int tipo) {
    switch (std::clamp(tipo, 0, 3)) {
        case 1: return t.danio_cuchillo;
        case 2: return t.danio_golpes_luchador;
        case 3: return t.danio_golpes_boxeador;
        default: return t.danio_golpes;
    }
}

const FilaDanio& fila_espada(const Tuning& t, int tipo) {
    return std::clamp(tipo, 1, 2) == 2 ? t.danio_machete : t.danio_espada;
}

personaje* victima_de(const engine::Instance& golpe, engine::Handle creador) {
    auto area = golpe.shape();
    if (!area) return nullptr;
    personaje* encontrada = nullptr;
    golpe.room->each<personaje>([&](personaje& p) {
        // The walk goes on after a find, so later fighters are skipped here.
        if (encontrada || p.handle == creador) return;
        auto cuerpo = p.shape();
        if (cuerpo && engine::overlaps(*area, *cuerpo)) encontrada = &p;
    });
    return encontrada;
}

void anillo_blanco(engine::Room& room, double x, double y, double tamano) {
    if (auto* a = room.create<efecto_anillo>(x, y)) a->tamano = tamano;
}

double angulo_mirando(double a, int mirada) {
    if (mirada >= 0) return a;
    // 30 becomes 150; 270 gives -90, as fmod keeps the sign, and the next line makes it 270.
    double m = std::fmod(180.0 - a, 360.0);
    return m < 0 ? m + 360.0 : m;
}
