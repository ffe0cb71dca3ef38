// A small synthesiser: oscillators with pitch sweeps, ADSR envelopes and a low-pass, mixed into float buffers.
#pragma once

#include <cstdint>
#include <vector>

#include "art/art.h"

namespace art::synth {

constexpr int kRate = Sound::sample_rate;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

/// Attack, decay and release in seconds; sustain as a level 0..1.
struct Env {
    float attack = 0.002f, decay = 0.1f, sustain = 0, release = 0.02f;
};

/// One note: a wave gliding from f0 to f1 over `sweep` seconds (exponentially), shaped by an envelope.
struct Voice {
    Wave wave = Wave::Square;
    float f0 = 440, f1 = 440;  ///< Hz; for noise, the rate at which it changes (0 = every sample)
    float sweep = 0;           ///< seconds the glide takes; 0 = the whole note
    float duty = 0.5f;         ///< square waves only
    Env env;
    float gain = 1;
    float cutoff = 0, cutoff_end = 0;  ///< low-pass in Hz, gliding over the note; 0 = open
    uint32_t seed = 1;                 ///< noise seed, so every run gives the same samples
};

/// A mono float buffer that voices are added into.
struct Track {
    std::vector<float> s;
    explicit Track(float seconds) : s(static_cast<size_t>(seconds * kRate + 0.5f), 0.f) {}
    /// Adds a note starting at `at` seconds whose key is held for `hold` seconds (then it releases).
    /// A note is cut (with a short fade) at the end of the buffer, so loops end in silence.
    void add(float at, float hold, const Voice& v);
    float seconds() const { return static_cast<float>(s.size()) / kRate; }
};

/// Makes a seamless loop of a continuous noisy sound: the last `overlap` seconds are cross-faded (at
/// equal power) into the start and dropped, so the end runs straight on into the beginning.
void fold_loop(Track& t, float overlap);

/// Keeps the middle third of a track: for steady tones whose every frequency fits a whole number of
/// cycles into one third, this is a loop without seam, past the notes' attacks and cut-offs.
void middle_third(Track& t);

/// Scales the buffer so its peak is `peak` of full scale and converts it to 16-bit samples.
Sound finish(const Track& t, float peak);

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float midi_hz(float note);

}  // namespace art::synth
