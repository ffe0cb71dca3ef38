// The three fight loops: sixteen bars each of drums, bass, a chord arpeggio and a lead, written as step patterns.
#include <string>
#include <vector>

#include "art/synth.h"

namespace art {

namespace {

using synth::Env;
using synth::Track;
using synth::Voice;
using synth::Wave;

constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

/// A loop. Lead bars are eight eighth notes: a scale degree (0-9, then a, b, c above), '-' holds the
/// previous note, '.' rests. Drum and bass bars are sixteen sixteenth steps; bass 'r' root, 'o' octave,
/// 'f' fifth.
struct Song {
    float bpm;
    int root;                   ///< MIDI note of the key's tonic, bass octave
    std::vector<int> chords;    ///< scale degree of each bar's chord, repeated over the bars
    std::vector<std::string> lead;  ///< one string per bar
    std::string kick, snare, hat, bass;
    Wave lead_wave;
    float lead_duty;
    float lead_cutoff;
};

int degree_semitones(int d) { return kMinor[d % 7] + 12 * (d / 7); }

int lead_degree(char c) { return c >= 'a' ? 10 + (c - 'a') : c - '0'; }

void drums(Track& t, const Song& s, int bar, float bar_at, float step) {
    bool fill = bar % 4 == 3;
    for (int i = 0; i < 16; ++i) {
        float at = bar_at + i * step;
        if (s.kick[i] == 'x') {
            t.add(at, 0.02f, Voice{Wave::Sine, 150, 42, 0.09f, 0.5f, {0.001f, 0.2f, 0, 0.03f}, 1.0f, 0, 0, 1});
            t.add(at, 0.003f, Voice{Wave::Noise, 0, 0, 0, 0.5f, {0.0005f, 0.01f, 0, 0.005f}, 0.25f, 5000, 0, 7u + i});
        }
        bool snare = s.snare[i] == 'x' || (fill && i >= 12 && (i % 2 == 0 || i == 15));
        if (snare) {
            uint32_t seed = 100u + static_cast<uint32_t>(bar * 16 + i);
            t.add(at, 0.01f, Voice{Wave::Noise, 0, 0, 0, 0.5f, {0.001f, 0.13f, 0, 0.04f}, 0.55f, 7000, 2500, seed});
            t.add(at, 0.01f, Voice{Wave::Triangle, 200, 150, 0.05f, 0.5f, {0.001f, 0.08f, 0, 0.02f}, 0.45f, 0, 0, 1});
        }
        if (s.hat[i] != '.') {
            float g = s.hat[i] == 'X' ? 0.2f : 0.12f;
            uint32_t seed = 500u + static_cast<uint32_t>(bar * 16 + i);
            t.add(at, 0.005f, Voice{Wave::Noise, 0, 0, 0, 0.5f, {0.0005f, 0.035f, 0, 0.01f}, g, 0, 0, seed});
        }
    }
}

void bass_and_arp(Track& t, const Song& s, int bar, float bar_at, float step) {
    int chord = s.chords[bar % s.chords.size()];
    int root = s.root + degree_semitones(chord);
    for (int i = 0; i < 16; ++i) {
        char c = s.bass[i];
        if (c == '.') continue;
        int note = root + (c == 'o' ? 12 : c == 'f' ? 7 : 0);
        float f = synth::midi_hz(static_cast<float>(note));
        t.add(bar_at + i * step, step * 1.5f, Voice{Wave::Saw, f, f, 0, 0.5f, {0.003f, 0.12f, 0.55f, 0.03f}, 0.42f, 900, 500, 1});
    }
    // chord tones an octave above the lead's register floor, one per sixteenth, quietly
    const int tones[4] = {0, 2, 4, 7};
    for (int i = 0; i < 16; ++i) {
        int d = chord + tones[i % 4];
        float f = synth::midi_hz(static_cast<float>(s.root + 24 + degree_semitones(d)));
        Voice v{Wave::Square, f, f, 0, 0.125f, {0.002f, 0.06f, 0, 0.02f}, 0.09f, 5000, 2000, 1};
        t.add(bar_at + i * step, step * 0.5f, v);
    }
}

void lead(Track& t, const Song& s, int bar, float bar_at, float step) {
    const std::string& line = s.lead[bar % s.lead.size()];
    for (int i = 0; i < 8; ++i) {
        char c = line[i];
        if (c == '.' || c == '-') continue;
        int len = 1;
        while (i + len < 8 && line[i + len] == '-') ++len;
        float f = synth::midi_hz(static_cast<float>(s.root + 24 + degree_semitones(lead_degree(c))));
        Voice v{s.lead_wave, f, f, 0, s.lead_duty, {0.005f, 0.12f, 0.6f, 0.06f}, 0.3f, s.lead_cutoff, s.lead_cutoff * 0.6f, 1};
        t.add(bar_at + i * 2 * step, len * 2 * step - 0.02f, v);
        // a quiet echo a dotted eighth later fills the gaps
        Voice echo = v;
        echo.gain = 0.1f;
        t.add(bar_at + i * 2 * step + 3 * step, len * 2 * step - 0.02f, echo);
    }
}

Sound render(const Song& s) {
    const int bars = 16;
    float step = 60.f / s.bpm / 4;
    Track t(bars * 16 * step);
    for (int bar = 0; bar < bars; ++bar) {
        float at = bar * 16 * step;
        drums(t, s, bar, at, step);
        bass_and_arp(t, s, bar, at, step);
        lead(t, s, bar, at, step);
    }
    return synth::finish(t, 0.5f);
}

const Song& song(int n) {
    static const Song songs[3] = {
        {150, 45, {0, 5, 2, 6},
         {"0.2.4.7-", "5-4-2.0.", "2.4.6.7.", "6-5-4---", "0.2.4.7-", "9-7-5.4.", "4.6.7.9.", "8-7-6---",
          "7.7.9.7.", "5.5.7.5.", "4.4.6.4.", "6.7.8.9-", "0.2.4.7-", "5-4-2.0.", "2.4.6.4.", "2-1-0---"},
         "x.....x.x...x...", "....x.......x...", "X.x.X.x.X.x.X.x.", "r.r.o.r.r.r.o.f.", Wave::Square, 0.25f, 6000},
        {138, 40, {0, 3, 5, 4},
         {"0..2..4.", "3-2-0...", "5..4..2.", "4-----..", "0..2..4.", "7-5-4...", "5..7..9.", "8-7-4---",
          "9.9.7.9.", "a-9-7...", "7.7.5.7.", "8-9-b---", "7..5..4.", "3-2-0...", "2..3..4.", "1---0---"},
         "x..x..x...x..x..", "....x.......x...", ".x.X.x.X.x.X.x.X", "r..r..o.r..r..f.", Wave::Saw, 0.5f, 3200},
        {164, 38, {0, 5, 6, 4},
         {"0.0.2.3.", "4.3.2.0.", "0.0.2.3.", "4-6-7---", "7.7.6.4.", "5.4.3.2.", "3.3.4.5.", "4-----..",
          "7.9.7.5.", "4.5.4.2.", "3.4.3.1.", "2-4-6---", "7.7.6.4.", "5.4.3.2.", "3.4.5.6.", "7---0---"},
         "x...x...x...x...", "....x.......x..x", "XxxxXxxxXxxxXxxx", "r.r.o.r.r.r.o.r.", Wave::Square, 0.5f, 4500},
    };
    return songs[n];
}

}  // namespace

Sound music_track(int n) {
    if (n < 0 || n >= music_track_count) return {};
    return render(song(n));
}

}  // namespace art
