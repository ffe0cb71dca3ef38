// Damage rows, victims and the blow's ring.
#include "weapons/danio.h"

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

personaje* victima_de(const engine::Instance& golpe, engine::Handle creador) {
    auto area = golpe.shape();
    if (!area) return nullptr;
    personaje* encontrada = nullptr;
    golpe.room->each<personaje>([&](personaje& p) {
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
    double m = std::fmod(180.0 - a, 360.0);
    return m < 0 ? m + 360.0 : m;
}
