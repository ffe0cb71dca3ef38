// What the player's attack routines and the computer's share: the attack's sound and its handle,
// the existence test of the volumes, flames and projectiles the fighter keeps, and keeping one in place.
#pragma once

#include <string_view>

#include "engine/audio.h"
#include "engine/room.h"

struct personaje;

/// A fighter's field holding the handle of a looping weapon sound (`&personaje::son_pistola`).
using Asa = engine::SoundHandle personaje::*;

/// The attack sound, once per attack or per shot: `contr_sonido_atacar` says whether it started.
/// A looping one is kept in the handle `asa`.
void sonido_de_ataque(personaje& p, std::string_view nombre, bool bucle = false, Asa asa = nullptr);

/// Stops the sound kept in a handle, and clears the handle.
void callar(personaje& p, Asa asa);

/// The instance a field names when it is of kind T, else null.
template <typename T>
T* de_tipo(engine::Room& r, engine::Handle h) {
    engine::Instance* i = r.get(h);
    return i && i->code == T::code_of ? static_cast<T*>(i) : nullptr;
}

/// The volume, flame or blade a fighter keeps in a field (`&personaje::espada`): moved to `at` while
/// it exists, else made there, told its creator, given what `al_crear` sets and kept in the field.
/// Null when the room cannot make it.
template <typename T, typename P, typename F>
T* mantenido(P& p, engine::Handle P::*campo, engine::Vec2 at, F&& al_crear) {
    engine::Room& r = *p.room;
    if (T* t = de_tipo<T>(r, p.*campo)) {
        t->move_to(at.x, at.y);
        return t;
    }
    T* t = r.create<T>(at.x, at.y);
    if (!t) return nullptr;
    t->id_creador = p.handle;
    al_crear(*t);
    p.*campo = t->handle;
    return t;
}
