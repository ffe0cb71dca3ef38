// The synthesiser's voice renderer: band-limited steps for square and saw, two-pole low-pass, linear ADSR.
#include "art/synth.h"

#include <algorithm>
#include <cmath>

namespace art::synth {

namespace {

// Turns note descriptions into 16-bit sound by way of a shared float buffer. Track::add renders
// one voice sample by sample (oscillator, low-pass, envelope, gain) and sums it into the buffer,
// so overlapping notes mix in whatever order they are added. The loop helpers then shorten the
// finished mix. finish comes last, because its scale depends on the loudest sample of the whole
// buffer.
constexpr double kTwoPi = 6.283185307179586;

/// Smooths the jump of a square or saw wave at phase 0 (polynomial band-limited step).
double blep(double t, double dt) {
    // Just after the jump the correction climbs from -1 at t = 0 to 0 at t = dt. Just before it,
    // it climbs from 0 to 1. A saw subtracts this, so both sides of its jump meet at 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

float envelope(const Env& e, double t, double hold) {
    double level;
    // The strict comparisons skip a stage of zero length, so its division by zero is not reached.
    if (t < e.attack)
        level = t / e.attack;
    else if (t < e.attack + e.decay)
        level = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
    else
        level = e.sustain;
    if (t > hold) {  // release from wherever the level stood when the key was let go
        // A key released early fades from a partial level: attack 0.1 and hold 0.05 give 0.5, not
        // the sustain level.
        double at_hold = hold < e.attack ? hold / e.attack
                         : hold < e.attack + e.decay ? 1 - (1 - e.sustain) * (hold - e.attack) / e.decay
                                                     : e.sustain;
        level = e.release > 0 ? at_hold * std::max(0.0, 1 - (t - hold) / e.release) : 0;
    }
    return static_cast<float>(level);
}

}  // namespace

float midi_hz(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }

void Track::add(float at, float hold, const Voice& v) {
    size_t start = static_cast<size_t>(std::max(0.f, at) * kRate + 0.5f);
    if (start >= s.size()) return;
    size_t n = static_cast<size_t>((hold + v.env.release) * kRate) + 1;
    n = std::min(n, s.size() - start);
    const size_t fade = std::min<size_t>(n, kRate / 200);  // 5 ms fade where the buffer cuts the note
    // Recomputes the untrimmed length, since n has already been limited to the buffer.
    bool cut = start + static_cast<size_t>((hold + v.env.release) * kRate) + 1 > s.size();

    double sweep = v.sweep > 0 ? v.sweep : hold + v.env.release;
    double ratio = std::pow(static_cast<double>(v.f1) / v.f0, 1.0 / (sweep * kRate));  // per-sample glide
    size_t sweep_n = static_cast<size_t>(sweep * kRate);
    double f = v.f0, phase = 0;
    uint32_t noise = v.seed * 747796405u + 2891336453u;
    float held = 0;
    double lp1 = 0, lp2 = 0;
    // Spread over the trimmed n, so a cut note still completes its cutoff glide.
    double c_ratio = v.cutoff > 0 && v.cutoff_end > 0 ? std::pow(static_cast<double>(v.cutoff_end) / v.cutoff, 1.0 / n) : 1;
    double cutoff = v.cutoff;

    for (size_t i = 0; i < n; ++i) {
        double dt = f / kRate;
        double x = 0;
        switch (v.wave) {
            case Wave::Sine: x = std::sin(kTwoPi * phase); break;
            case Wave::Triangle: x = 4 * std::fabs(phase - 0.5) - 1; break;
            case Wave::Saw: x = 2 * phase - 1 - blep(phase, dt); break;
            case Wave::Square: {
                x = phase < v.duty ? 1 : -1;
                x += blep(phase, dt);
                double p2 = phase - v.duty;
                // Wraps the distance from the falling edge into 0..1, as blep expects.
                if (p2 < 0) p2 += 1;
                x -= blep(p2, dt);
                // With duty 0.25 the mean is -0.5, so the levels become 1.5 and -0.5.
                x -= 2 * v.duty - 1;  // keeps narrow pulses free of DC
                break;
            }
            case Wave::Noise: {
                // Draws a new value when this step completes a cycle and holds it in between, so f
                // sets the noise's pitch.
                if (v.f0 <= 0 || phase + dt >= 1 || i == 0) {
                    noise ^= noise << 13;
                    noise ^= noise >> 17;
                    noise ^= noise << 5;
                    held = (noise >> 8) * (2.f / 16777216.f) - 1.f;
                }
                x = held;
                break;
            }
        }
        phase += dt;
        if (phase >= 1) phase -= std::floor(phase);
        if (i < sweep_n) f *= ratio;

        if (cutoff > 0) {
            double k = 1 - std::exp(-kTwoPi * std::min(cutoff, 18000.0) / kRate);
            lp1 += k * (x - lp1);
            lp2 += k * (lp1 - lp2);
            x = lp2;
            cutoff *= c_ratio;
        }
        float e = envelope(v.env, static_cast<double>(i) / kRate, hold);
        // Falls from 1 at i = n - fade to 1/fade on the last sample.
        if (cut && i + fade >= n) e *= static_cast<float>(n - i) / fade;
        s[start + i] += static_cast<float>(x) * e * v.gain;
    }
}

void fold_loop(Track& t, float overlap) {
    // At most half the buffer, so the head and tail being blended never overlap.
    size_t f = std::min(t.s.size() / 2, static_cast<size_t>(overlap * kRate));
    size_t keep = t.s.size() - f;
    for (size_t i = 0; i < f; ++i) {
        double a = 1.5707963267948966 * i / f;
        // At i = 0 the result is exactly s[keep], the sample that originally followed the new last
        // one, which hides the seam.
        t.s[i] = static_cast<float>(t.s[i] * std::sin(a) + t.s[keep + i] * std::cos(a));
    }
    t.s.resize(keep);
}

void middle_third(Track& t) {
    size_t n = t.s.size() / 3;
    t.s.erase(t.s.begin(), t.s.begin() + static_cast<std::ptrdiff_t>(n));
    // Drops the last third and any remainder: 301 samples leave 100 to 199.
    t.s.resize(n);
}

Sound finish(const Track& t, float peak) {
    float m = 0;
    for (float x : t.s) m = std::max(m, std::fabs(x));
    Sound out;
    out.samples.resize(t.s.size());
    // A silent or empty track gets factor 0 instead of a division by zero.
    float k = m > 0 ? peak * 32767.f / m : 0;
    for (size_t i = 0; i < t.s.size(); ++i)
        out.samples[i] = static_cast<int16_t>(std::lround(std::clamp(t.s[i] * k, -32767.f, 32767.f)));
    return out;
}

}  // namespace art::synth
