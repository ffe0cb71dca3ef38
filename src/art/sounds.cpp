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

// Builds short sound effects in code by layering synth voices on a Track and turning the result
// into a Sound. A recipe opens a Track of fixed length, adds voices made by voice() at chosen
// start times, directly or through helpers such as swish() and shot(), and ends in synth::finish.
// Some loops first pass through synth::fold_loop or synth::middle_third, which must run before
// finish because they work on the Track. The recipes share no state. recipes() ties names to these
// functions, sound_names() lists the keys in table order, and synth_sound() runs the one asked
// for, so nothing is synthesised before that.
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
    // Both layers start at the same moment, and the seed reaches only the noise: two steps with
    // different seeds share the thump but differ in the scuff.
    t.add(at, 0.01f, voice(Wave::Sine, 130, 55, {0.002f, 0.07f, 0, 0.02f}, 0.9f));
    t.add(at, 0.01f, voice(Wave::Noise, 0, 0, {0.001f, 0.05f, 0, 0.02f}, 0.5f, 2200, 700, seed));
}

Sound correr() {  // two steps in a loop whose ends are both silent
    Track t(0.5f);
    // The steps lie 0.25 s apart in a 0.5 s track, so when it repeats the next one falls at 0.504
    // s and the pace stays even across the seam. Changing the track length means moving the second
    // step too.
    footstep(t, 0.004f, 3);
    footstep(t, 0.254f, 4);
    return synth::finish(t, 0.6f);
}

Sound saltar() {
    Track t(0.32f);
    Voice v = voice(Wave::Square, 190, 640, {0.004f, 0.2f, 0, 0.06f}, 0.5f, 5000);
    // duty and sweep are not among voice()'s parameters, so they are set on the returned Voice,
    // before add() is given it.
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
    // The three events are placed by hand: the hit at 0, the wail from 0.08 s and the landing at
    // 0.74 s, after the wail's 0.52 s have run out at 0.6 s.
    t.add(0.08f, 0.52f, wail);
    t.add(0.74f, 0.02f, voice(Wave::Sine, 110, 40, {0.001f, 0.18f, 0, 0.05f}, 0.9f));
    t.add(0.74f, 0.02f, voice(Wave::Noise, 0, 0, {0.001f, 0.1f, 0, 0.04f}, 0.5f, 1500, 400, 22));
    return synth::finish(t, 0.75f);
}

Sound boton() {
    Track t(0.09f);
    t.add(0, 0.01f, voice(Wave::Square, 1250, 1000, {0.001f, 0.045f, 0, 0.02f}, 0.5f, 6000));
    // The 0 is cutoff_end's default, spelled out because the seed comes after it in the parameter
    // list.
    t.add(0, 0.004f, voice(Wave::Noise, 0, 0, {0.0005f, 0.006f, 0, 0.004f}, 0.3f, 8000, 0, 5));
    return synth::finish(t, 0.55f);
}

Sound boton2() {  // a lower, falling double click
    Track t(0.16f);
    t.add(0, 0.01f, voice(Wave::Square, 760, 700, {0.001f, 0.04f, 0, 0.02f}, 0.5f, 5000));
    // The second click starts at 520 Hz, below the 700 Hz where the first one ends, so the pair
    // falls as a whole as well as within each click.
    t.add(0.065f, 0.01f, voice(Wave::Square, 520, 470, {0.001f, 0.05f, 0, 0.02f}, 0.5f, 5000));
    return synth::finish(t, 0.55f);
}

Sound golpear() {
    Track t(0.24f);
    t.add(0, 0.01f, voice(Wave::Noise, 0, 0, {0.0008f, 0.06f, 0, 0.03f}, 0.9f, 3500, 700, 31));
    t.add(0, 0.02f, voice(Wave::Sine, 190, 55, {0.001f, 0.14f, 0, 0.04f}, 1.0f));
    // The square starts at 95 Hz, an octave under the sine's 190 Hz, and at a quarter of its gain,
    // so it thickens the blow without taking it over.
    t.add(0, 0.01f, voice(Wave::Square, 95, 60, {0.001f, 0.05f, 0, 0.02f}, 0.25f, 1200));
    return synth::finish(t, 0.75f);
}

Sound agarrar_objetos() {  // a rising major arpeggio with a sparkle
    Track t(0.55f);
    // MIDI note numbers: the steps of 4, 3 and 5 semitones spell a major triad closed by its
    // octave (88 + 12 = 100). The loop bound of 4 must follow the array's length.
    const float notes[] = {88, 92, 95, 100};
    for (int i = 0; i < 4; ++i) {
        float at = i * 0.06f;
        t.add(at, 0.05f, voice(Wave::Triangle, synth::midi_hz(notes[i]), synth::midi_hz(notes[i]), {0.002f, 0.2f, 0, 0.08f}, 0.7f));
        // Subtracting 12 semitones puts the quiet square an octave under the triangle; its narrow
        // duty makes it thin and bright.
        Voice sq = voice(Wave::Square, synth::midi_hz(notes[i] - 12), synth::midi_hz(notes[i] - 12), {0.002f, 0.12f, 0, 0.05f}, 0.18f, 4000);
        sq.duty = 0.125f;
        t.add(at, 0.04f, sq);
    }
    return synth::finish(t, 0.6f);
}

/// A swish of air: band-limited noise whose brightness rises and falls.
void swish(Track& t, float at, float len, float lo, float hi, float gain, uint32_t seed) {
    // The times are fractions of len, so a swish keeps its shape at any length: len 0.12 gives
    // 0.048 s for add() and 0.042, 0.06 and 0.024 s in the envelope. lo and hi become the start
    // and end cutoffs.
    t.add(at, len * 0.4f, voice(Wave::Noise, 0, 0, {len * 0.35f, len * 0.5f, 0, len * 0.2f}, gain, lo, hi, seed));
}

/// A gunshot: a bright crack, a low thump and a falling tail.
void shot(Track& t, float at, float size, uint32_t seed) {
    // size stretches both layers and raises the thump's gain, while pitches, cutoffs and the
    // crack's gain stay fixed. Size 0.3 gives the crack 0.08 and 0.07 s in its envelope and the
    // thump a gain of 0.72; size 1 gives 0.15 s, 0.14 s and 1.0.
    t.add(at, 0.005f, voice(Wave::Noise, 0, 0, {0.0005f, 0.05f + 0.1f * size, 0, 0.04f + 0.1f * size}, 0.9f, 7000, 600, seed));
    t.add(at, 0.01f, voice(Wave::Sine, 170, 40, {0.001f, 0.08f + 0.12f * size, 0, 0.03f}, 0.6f + 0.4f * size));
}

Sound acuchillar() {
    Track t(0.2f);
    swish(t, 0, 0.12f, 2500, 7000, 0.8f, 41);
    t.add(0.06f, 0.01f, voice(Wave::Square, 2400, 2300, {0.001f, 0.04f, 0, 0.02f}, 0.12f, 6000));
    return synth::finish(t, 0.6f);
}

Sound daga() {
    Track t(0.16f);
    swish(t, 0, 0.1f, 3500, 9000, 0.8f, 42);
    return synth::finish(t, 0.55f);
}

Sound espada() {
    Track t(0.4f);
    swish(t, 0, 0.22f, 1200, 6000, 0.8f, 43);
    t.add(0.1f, 0.01f, voice(Wave::Triangle, 1760, 1740, {0.001f, 0.25f, 0, 0.05f}, 0.15f));
    return synth::finish(t, 0.6f);
}

Sound machete() {
    Track t(0.32f);
    swish(t, 0, 0.18f, 800, 4000, 0.8f, 44);
    t.add(0.15f, 0.01f, voice(Wave::Sine, 220, 90, {0.001f, 0.1f, 0, 0.03f}, 0.5f));
    return synth::finish(t, 0.6f);
}

Sound espada_luz() {  // the glowing blade's humming swing
    Track t(0.5f);
    // Two saws 3.5 Hz apart beat against each other, which makes the hum throb. Both end at 1.5
    // times their start, 165 and 170.25 Hz, so the beat quickens to 5.25 Hz during the swing.
    for (float f : {110.f, 113.5f})
        t.add(0, 0.3f, voice(Wave::Saw, f, f * 1.5f, {0.05f, 0.3f, 0.4f, 0.12f}, 0.4f, 500, 2500));
    swish(t, 0.02f, 0.3f, 600, 2500, 0.3f, 45);
    return synth::finish(t, 0.6f);
}

Sound disparar_pistola() {
    Track t(0.3f);
    shot(t, 0, 0.3f, 51);
    return synth::finish(t, 0.75f);
}

Sound disparar_metralleta() {  // a loop of four shots
    Track t(0.4f);
    // Shots start at 0.002, 0.102, 0.202 and 0.302 s; a repeat of the 0.4 s track brings the next
    // at 0.402 s, so the rate holds across the seam. The small size keeps the shots short enough
    // for that spacing, and the seeds 52 to 55 vary their noise.
    for (int i = 0; i < 4; ++i) shot(t, 0.002f + i * 0.1f, 0.05f, 52u + i);
    return synth::finish(t, 0.7f);
}

Sound disparar_escopeta() {
    Track t(0.6f);
    shot(t, 0, 1, 56);
    // A darker, longer noise under the full-size shot supplies the boom; its own seed keeps it
    // from repeating the crack's noise.
    t.add(0, 0.02f, voice(Wave::Noise, 0, 0, {0.001f, 0.3f, 0, 0.1f}, 0.5f, 1500, 200, 57));
    return synth::finish(t, 0.8f);
}

Sound disparar_magnum() {
    Track t(0.55f);
    shot(t, 0, 0.8f, 58);
    t.add(0.02f, 0.01f, voice(Wave::Noise, 0, 0, {0.01f, 0.35f, 0, 0.1f}, 0.25f, 900, 300, 59));
    return synth::finish(t, 0.8f);
}

Sound disparar_lanzallama() {  // a steady roar, folded into a seamless loop
    Track t(1.0f);
    for (int i = 0; i < 6; ++i)
        t.add(i * 0.15f, 0.2f, voice(Wave::Noise, 0, 0, {0.08f, 0.1f, 0.8f, 0.08f}, 0.6f, 700 + 300 * (i % 3), 1400, 61u + i));
    // The bursts start 0.15 s apart and are given 0.2 s, so they overlap into one roar, with
    // starting cutoffs cycling through 700, 1000 and 1300. The fold comes after all of them are
    // added, so that it covers the last burst too.
    synth::fold_loop(t, 0.2f);
    return synth::finish(t, 0.6f);
}

Sound disparar_misil() {
    Track t(0.7f);
    t.add(0, 0.01f, voice(Wave::Sine, 120, 50, {0.001f, 0.12f, 0, 0.03f}, 0.7f));
    t.add(0, 0.35f, voice(Wave::Noise, 0, 0, {0.03f, 0.3f, 0.5f, 0.25f}, 0.7f, 600, 4000, 71));
    return synth::finish(t, 0.7f);
}

Sound disparar_flecha() {  // the string's twang
    Track t(0.35f);
    t.add(0, 0.01f, voice(Wave::Triangle, 330, 300, {0.001f, 0.25f, 0, 0.05f}, 0.8f));
    // The square runs from 165 to 150 Hz, exactly half the triangle's 330 to 300 Hz, so the two
    // stay an octave apart at both ends of the fall.
    t.add(0, 0.01f, voice(Wave::Square, 165, 150, {0.001f, 0.08f, 0, 0.03f}, 0.15f, 2000));
    swish(t, 0.01f, 0.12f, 3000, 6000, 0.25f, 72);
    return synth::finish(t, 0.6f);
}

Sound laser() {  // a steady beating buzz; every tone fits whole cycles into the 0.5 s loop
    Track t(1.5f);
    // In 0.5 s the tones make 110, 111 and 221 cycles, and the 2 Hz beat between the first two
    // completes once. A new frequency must be a multiple of 2 Hz to keep the loop free of a jump.
    // The highest tone gets half the gain.
    for (float f : {220.f, 222.f, 442.f}) t.add(0, 1.5f, voice(Wave::Square, f, f, {0.02f, 0.1f, 1, 0.02f}, f > 300 ? 0.2f : 0.4f, 2500));
    synth::middle_third(t);
    return synth::finish(t, 0.5f);
}

Sound tela_arana() {  // a quick sticky thwip
    Track t(0.25f);
    t.add(0, 0.02f, voice(Wave::Noise, 0, 0, {0.002f, 0.12f, 0, 0.04f}, 0.8f, 8000, 1200, 73));
    t.add(0, 0.02f, voice(Wave::Sine, 900, 250, {0.001f, 0.1f, 0, 0.03f}, 0.4f));
    return synth::finish(t, 0.6f);
}

Sound misil_ironman() {
    Track t(0.55f);
    t.add(0, 0.25f, voice(Wave::Noise, 0, 0, {0.01f, 0.3f, 0.4f, 0.2f}, 0.7f, 1500, 5000, 74));
    Voice whine = voice(Wave::Saw, 500, 1400, {0.01f, 0.3f, 0.3f, 0.15f}, 0.15f, 3000);
    t.add(0, 0.3f, whine);
    return synth::finish(t, 0.65f);
}

Sound explosion() {
    Track t(1.2f);
    t.add(0, 0.05f, voice(Wave::Noise, 0, 0, {0.002f, 0.9f, 0, 0.2f}, 1.0f, 3500, 150, 81));
    t.add(0, 0.05f, voice(Wave::Sine, 80, 28, {0.002f, 0.7f, 0, 0.1f}, 0.9f));
    for (int i = 0; i < 6; ++i)  // crackle
        t.add(0.08f + i * 0.09f, 0.005f, voice(Wave::Noise, 0, 0, {0.001f, 0.03f, 0, 0.02f}, 0.3f, 6000, 0, 82u + i));
    return synth::finish(t, 0.85f);
}

Sound cierra() {  // a saw's buzz and whine, looped over 0.6 s
    Track t(1.8f);
    // The 0.6 s loop holds 57 cycles of 95 Hz and 1140 of 1900 Hz, whole numbers in both cases, so
    // these two tones meet themselves at the seam.
    t.add(0, 1.8f, voice(Wave::Square, 95, 95, {0.02f, 0.1f, 1, 0.02f}, 0.4f, 1200));
    t.add(0, 1.8f, voice(Wave::Saw, 1900, 1900, {0.02f, 0.1f, 1, 0.02f}, 0.12f, 4000));
    t.add(0, 1.8f, voice(Wave::Noise, 0, 0, {0.02f, 0.1f, 1, 0.02f}, 0.1f, 5000, 0, 91));
    synth::middle_third(t);
    return synth::finish(t, 0.5f);
}

Sound cuchilla_girando() {  // swish after swish of a spinning blade, looped
    Track t(1.5f);
    // Four swishes fall in each 0.5 s third, and i % 4 gives the thirds the same four seeds. A
    // tail crossing 1.0 s therefore matches the one that crossed 0.5 s, which lets the middle
    // third repeat.
    for (int i = 0; i < 12; ++i) swish(t, i * 0.125f, 0.16f, 1500, 5000, 0.7f, 92u + i % 4);
    synth::middle_third(t);
    return synth::finish(t, 0.5f);
}

/// A ball's rolling rumble, with a bump every half loop.
Sound rumble(float len, float cutoff, float bump_hz, uint32_t seed) {
    // The extra 0.2 s equals the amount given to fold_loop, so the two must change together. The
    // bumps sit at 0.2 and 0.7 of len: for len 0.8 that is 0.16 and 0.56 s, with the repeat 0.4 s
    // later again.
    Track t(len + 0.2f);
    t.add(0, len + 0.1f, voice(Wave::Noise, 0, 0, {0.05f, 0.1f, 1, 0.05f}, 0.8f, cutoff, 0, seed));
    for (int i = 0; i < 2; ++i)
        t.add((i + 0.4f) * len / 2, 0.01f, voice(Wave::Sine, bump_hz, bump_hz * 0.6f, {0.002f, 0.12f, 0, 0.03f}, 0.6f));
    synth::fold_loop(t, 0.2f);
    return synth::finish(t, 0.5f);
}

const std::vector<std::pair<std::string, std::function<Sound()>>>& recipes() {
    // The table is built on the first call and kept. Its order is the order of sound_names(), and
    // its keys are what callers must pass, even where a key differs from its function's name. The
    // two ball entries wrap rumble() in lambdas because it needs arguments.
    static const std::vector<std::pair<std::string, std::function<Sound()>>> table{
        {"correr", correr}, {"saltar", saltar},   {"morir", morir},
        {"boton", boton},   {"boton2", boton2},   {"golpear", golpear},
        {"agarrar_objetos", agarrar_objetos},
        {"acuchillar", acuchillar},
        {"daga", daga},
        {"espada", espada},
        {"machete", machete},
        {"espada_starwars", espada_luz},
        {"disparar_pistola", disparar_pistola},
        {"disparar_metralleta", disparar_metralleta},
        {"disparar_lanzallama", disparar_lanzallama},
        {"disparar_escopeta", disparar_escopeta},
        {"disparar_magnum", disparar_magnum},
        {"disparar_misil", disparar_misil},
        {"disparar_flecha", disparar_flecha},
        {"laser", laser},
        {"tela_arana", tela_arana},
        {"misil_ironman", misil_ironman},
        {"explosion", explosion},
        {"cierra", cierra},
        {"cuchilla_girando", cuchilla_girando},
        {"bola_grande", [] { return rumble(0.8f, 160, 60, 95); }},
        {"bola_chica", [] { return rumble(0.5f, 420, 110, 96); }},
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

// Matches the name exactly, by linear search, and synthesises anew at each call, so a caller that
// plays a sound often should keep the result. An unknown name gives a default-constructed Sound.
Sound synth_sound(std::string_view name) {
    for (const auto& r : recipes())
        if (r.first == name) return r.second();
    return {};
}

}  // namespace art
