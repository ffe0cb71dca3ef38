// The game's sound effects, each a few synth voices; names as the game plays them.
#include <functional>
#include <utility>

#include "art/synth.h"

namespace art {

namespace {

using synth::Env;
using synth::Track;
using synth::Voice;
using synth::Wave;

Voice voice(Wave w, float f0, float f1, Env e, float gain, float cutoff = 0, float cutoff_end = 0, uint32_t seed = 1) {
    Voice v;
    v.wave = w;
    v.f0 = f0;
    v.f1 = f1;
    v.env = e;
    v.gain = gain;
    v.cutoff = cutoff;
    v.cutoff_end = cutoff_end;
    v.seed = seed;
    return v;
}

/// A soft footfall: a low thump and a scuff of filtered noise.
void footstep(Track& t, float at, uint32_t seed) {
    t.add(at, 0.01f, voice(Wave::Sine, 130, 55, {0.002f, 0.07f, 0, 0.02f}, 0.9f));
    t.add(at, 0.01f, voice(Wave::Noise, 0, 0, {0.001f, 0.05f, 0, 0.02f}, 0.5f, 2200, 700, seed));
}

Sound correr() {  // two steps in a loop whose ends are both silent
    Track t(0.5f);
    footstep(t, 0.004f, 3);
    footstep(t, 0.254f, 4);
    return synth::finish(t, 0.6f);
}

Sound saltar() {
    Track t(0.32f);
    Voice v = voice(Wave::Square, 190, 640, {0.004f, 0.2f, 0, 0.06f}, 0.5f, 5000);
    v.duty = 0.25f;
    v.sweep = 0.16f;
    t.add(0, 0.2f, v);
    t.add(0, 0.12f, voice(Wave::Noise, 0, 0, {0.02f, 0.12f, 0, 0.05f}, 0.25f, 700, 4000, 9));
    return synth::finish(t, 0.7f);
}

Sound morir() {  // the hit, a falling wail, the body landing
    Track t(1.05f);
    t.add(0, 0.02f, voice(Wave::Noise, 0, 0, {0.001f, 0.14f, 0, 0.05f}, 0.8f, 4000, 900, 21));
    t.add(0, 0.05f, voice(Wave::Sine, 160, 45, {0.001f, 0.25f, 0, 0.05f}, 1.0f));
    Voice wail = voice(Wave::Saw, 620, 90, {0.02f, 0.5f, 0.3f, 0.12f}, 0.35f, 2600, 500);
    t.add(0.08f, 0.52f, wail);
    t.add(0.74f, 0.02f, voice(Wave::Sine, 110, 40, {0.001f, 0.18f, 0, 0.05f}, 0.9f));
    t.add(0.74f, 0.02f, voice(Wave::Noise, 0, 0, {0.001f, 0.1f, 0, 0.04f}, 0.5f, 1500, 400, 22));
    return synth::finish(t, 0.75f);
}

Sound boton() {
    Track t(0.09f);
    t.add(0, 0.01f, voice(Wave::Square, 1250, 1000, {0.001f, 0.045f, 0, 0.02f}, 0.5f, 6000));
    t.add(0, 0.004f, voice(Wave::Noise, 0, 0, {0.0005f, 0.006f, 0, 0.004f}, 0.3f, 8000, 0, 5));
    return synth::finish(t, 0.55f);
}

Sound boton2() {  // a lower, falling double click
    Track t(0.16f);
    t.add(0, 0.01f, voice(Wave::Square, 760, 700, {0.001f, 0.04f, 0, 0.02f}, 0.5f, 5000));
    t.add(0.065f, 0.01f, voice(Wave::Square, 520, 470, {0.001f, 0.05f, 0, 0.02f}, 0.5f, 5000));
    return synth::finish(t, 0.55f);
}

Sound golpear() {
    Track t(0.24f);
    t.add(0, 0.01f, voice(Wave::Noise, 0, 0, {0.0008f, 0.06f, 0, 0.03f}, 0.9f, 3500, 700, 31));
    t.add(0, 0.02f, voice(Wave::Sine, 190, 55, {0.001f, 0.14f, 0, 0.04f}, 1.0f));
    t.add(0, 0.01f, voice(Wave::Square, 95, 60, {0.001f, 0.05f, 0, 0.02f}, 0.25f, 1200));
    return synth::finish(t, 0.75f);
}

Sound agarrar_objetos() {  // a rising major arpeggio with a sparkle
    Track t(0.55f);
    const float notes[] = {88, 92, 95, 100};
    for (int i = 0; i < 4; ++i) {
        float at = i * 0.06f;
        t.add(at, 0.05f, voice(Wave::Triangle, synth::midi_hz(notes[i]), synth::midi_hz(notes[i]), {0.002f, 0.2f, 0, 0.08f}, 0.7f));
        Voice sq = voice(Wave::Square, synth::midi_hz(notes[i] - 12), synth::midi_hz(notes[i] - 12), {0.002f, 0.12f, 0, 0.05f}, 0.18f, 4000);
        sq.duty = 0.125f;
        t.add(at, 0.04f, sq);
    }
    return synth::finish(t, 0.6f);
}

const std::vector<std::pair<std::string, std::function<Sound()>>>& recipes() {
    static const std::vector<std::pair<std::string, std::function<Sound()>>> table{
        {"correr", correr}, {"saltar", saltar},   {"morir", morir},
        {"boton", boton},   {"boton2", boton2},   {"golpear", golpear},
        {"agarrar_objetos", agarrar_objetos},
    };
    return table;
}

}  // namespace

const std::vector<std::string>& sound_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& r : recipes()) v.push_back(r.first);
        return v;
    }();
    return names;
}

Sound synth_sound(std::string_view name) {
    for (const auto& r : recipes())
        if (r.first == name) return r.second();
    return {};
}

}  // namespace art
