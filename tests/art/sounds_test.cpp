// The synthesised sounds and music: present, clean, unclipped, loopable, deterministic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "art/art.h"

namespace {

// Synthesises every sound in one table and judges its raw 16-bit samples for length, level,
// offset, quiet ends and a smooth loop seam. make() turns a table name into samples, stats() and
// rms() measure them, and the case's Kind decides which end and seam checks apply. Further tests
// hold the table against the library's own list of names, so that neither can drift from the
// other, and look closely at the running loop and the music. Sounds are synthesised anew in each
// test and nothing is shared but the constant table.
struct Stats {
    int peak = 0;
    double mean = 0;
    long near_full = 0;
};

Stats stats(const art::Sound& s) {
    Stats st;
    double sum = 0;
    for (int16_t v : s.samples) {
        // Widened to int first, so that -32768 has the magnitude 32768, which 16 bits cannot hold.
        st.peak = std::max(st.peak, std::abs(static_cast<int>(v)));
        sum += v;
        // The limit lies a little below 32767, so peaks flattened just short of full scale count
        // too.
        st.near_full += std::abs(static_cast<int>(v)) >= 32000;
    }
    // An empty sound gets mean 0 instead of a division of zero by zero.
    st.mean = s.samples.empty() ? 0 : sum / s.samples.size();
    return st;
}

double seconds(const art::Sound& s) { return static_cast<double>(s.samples.size()) / art::Sound::sample_rate; }

/// Root mean square of samples [from, to), in full-scale units.
double rms(const art::Sound& s, size_t from, size_t to) {
    // Squares are summed in double because a loud stretch would soon overflow an integer. The
    // divisor is at least 1, so an empty range gives 0. A constant 16384 gives 0.5.
    double e = 0;
    for (size_t i = from; i < to; ++i) e += static_cast<double>(s.samples[i]) * s.samples[i];
    return std::sqrt(e / std::max<size_t>(1, to - from)) / 32768.0;
}

/// One-shots start and end in silence; quiet loops too, and their ends meet; running loops (a
/// roar, a buzz) never fall silent, so only their seam must be continuous.
enum Kind { OneShot, QuietLoop, Loop };

struct SoundCase {
    const char* name;
    double min_s, max_s;
    Kind kind;
};

art::Sound make(const SoundCase& c) {
    std::string n = c.name;
    // The last character is the track number, so "music2" asks for track 2. This works for single
    // digits only; a "music10" would ask for track 0.
    if (n.rfind("music", 0) == 0) return art::music_track(n.back() - '0');
    return art::synth_sound(n);
}

class EverySound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(EverySound, IsCleanAndAtAGoodLevel) {
    const SoundCase& c = GetParam();
    art::Sound s = make(c);
    // Stops the test here, because front(), back() and the seam check below need samples.
    ASSERT_FALSE(s.samples.empty()) << c.name;
    EXPECT_GE(seconds(s), c.min_s);
    EXPECT_LE(seconds(s), c.max_s);
    Stats st = stats(s);
    EXPECT_EQ(st.near_full, 0) << "clipped";
    // 30 percent of full scale, a magnitude of about 9830.
    EXPECT_GT(st.peak, 32768 * 0.3) << "too quiet";
    EXPECT_LT(std::fabs(st.mean), 0.01 * 32768) << "DC offset";
    const auto& v = s.samples;
    if (c.kind != Loop) {  // both ends are quiet, so starting and stopping make no click
        EXPECT_LT(std::abs(v.front()), 300) << "starts with a click";
        EXPECT_LT(std::abs(v.back()), 300) << "ends with a click";
    }
    // A QuietLoop passes through this block as well as the one above; a Loop skips the one above
    // because it may start and end loud.
    if (c.kind != OneShot) {
        // the jump from the last sample to the first is no bigger than the sound's own steps
        double step = 0;
        for (size_t i = 1; i < v.size(); ++i) step += std::abs(v[i] - v[i - 1]);
        // The mean step sets the scale: a sound that moves 200 per sample on average may jump by
        // less than 900 at the seam. The constant 100 keeps very smooth sounds from failing on a
        // tiny jump.
        step /= static_cast<double>(v.size() - 1);
        EXPECT_LT(std::abs(v.back() - v.front()), 4 * step + 100) << "the loop seam jumps";
    }
    if (c.kind == Loop) {
        size_t w = v.size() / 10;
        // Compares the first tenth with the last. The limits 0.4 and 2.5 are reciprocals, so a
        // rise and a fall in loudness are judged alike.
        double ratio = rms(s, 0, w) / rms(s, v.size() - w, v.size());
        EXPECT_GT(ratio, 0.4) << "the loop fades in";
        EXPECT_LT(ratio, 2.5) << "the loop fades out";
    }
}

TEST_P(EverySound, IsTheSameEveryTime) {
    // Two separate calls must agree, so noise may not come from an unseeded generator or from
    // state left by the previous call.
    EXPECT_EQ(make(GetParam()).samples, make(GetParam()).samples);
}

// Lengths are inclusive limits in seconds. Names also become test names, so they must be unique
// and made of letters, digits and underscores.
const SoundCase kSounds[] = {SoundCase{"correr", 0.3, 0.8, QuietLoop}, SoundCase{"saltar", 0.1, 0.6, OneShot},
                      SoundCase{"morir", 0.5, 2.0, OneShot}, SoundCase{"boton", 0.03, 0.3, OneShot},
                      SoundCase{"boton2", 0.03, 0.3, OneShot}, SoundCase{"golpear", 0.08, 0.5, OneShot},
                      SoundCase{"agarrar_objetos", 0.2, 1.0, OneShot}, SoundCase{"acuchillar", 0.05, 0.5, OneShot},
                      SoundCase{"daga", 0.05, 0.5, OneShot}, SoundCase{"espada", 0.1, 0.6, OneShot},
                      SoundCase{"machete", 0.1, 0.6, OneShot}, SoundCase{"espada_starwars", 0.2, 0.8, OneShot},
                      SoundCase{"disparar_pistola", 0.1, 0.6, OneShot},
                      SoundCase{"disparar_metralleta", 0.2, 1.0, QuietLoop},
                      SoundCase{"disparar_lanzallama", 0.4, 2.0, Loop},
                      SoundCase{"disparar_escopeta", 0.2, 1.0, OneShot},
                      SoundCase{"disparar_magnum", 0.2, 1.0, OneShot}, SoundCase{"disparar_misil", 0.2, 1.0, OneShot},
                      SoundCase{"disparar_flecha", 0.1, 0.6, OneShot}, SoundCase{"laser", 0.3, 1.5, Loop},
                      SoundCase{"tela_arana", 0.1, 0.5, OneShot}, SoundCase{"misil_ironman", 0.2, 1.0, OneShot},
                      SoundCase{"explosion", 0.5, 2.0, OneShot}, SoundCase{"cierra", 0.3, 1.5, Loop},
                      SoundCase{"cuchilla_girando", 0.3, 1.5, Loop}, SoundCase{"bola_grande", 0.3, 1.5, Loop},
                      SoundCase{"bola_chica", 0.3, 1.5, Loop}, SoundCase{"music0", 16, 32, QuietLoop},
                      SoundCase{"music1", 16, 32, QuietLoop}, SoundCase{"music2", 16, 32, QuietLoop}};

/// A case reads as its name in test listings and failures.
void PrintTo(const SoundCase& c, std::ostream* os) { *os << std::string(c.name); }

INSTANTIATE_TEST_SUITE_P(Art, EverySound, ::testing::ValuesIn(kSounds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Sounds, EveryNameHasItsCheck) {
    // a sound added to the list without a case above would go unchecked
    std::set<std::string> checked;
    for (const SoundCase& c : kSounds) checked.insert(c.name);
    for (const std::string& n : art::sound_names()) EXPECT_TRUE(checked.count(n)) << n << " has no case";
    // The loop above finds library names without a case; the equal counts find the reverse, a case
    // whose sound has left the library.
    EXPECT_EQ(checked.size(), art::sound_names().size() + art::music_track_count);
}

TEST(Sounds, NamesListEverySoundOnce) {
    const auto& names = art::sound_names();
    std::set<std::string> seen(names.begin(), names.end());
    EXPECT_EQ(seen.size(), names.size());
    for (const char* n : {"correr", "saltar", "morir", "boton", "boton2", "golpear", "agarrar_objetos"})
        EXPECT_TRUE(seen.count(n)) << n;
    for (const std::string& n : names) EXPECT_FALSE(art::synth_sound(n).samples.empty()) << n;
    EXPECT_TRUE(art::synth_sound("no_such_sound").samples.empty());
}

/// The starts of the bursts of a sound: windows of 10 ms whose level rises above half the loudest
/// window's after having fallen below a tenth of it, as seconds from the start.
std::vector<double> bursts(const art::Sound& s) {
    const size_t w = art::Sound::sample_rate / 100;
    std::vector<double> level;
    for (size_t at = 0; at + w <= s.samples.size(); at += w) level.push_back(rms(s, at, at + w));
    double top = level.empty() ? 0 : *std::max_element(level.begin(), level.end());
    std::vector<double> starts;
    bool quiet = true;
    for (size_t i = 0; i < level.size(); ++i) {
        if (quiet && level[i] > top / 2) {
            starts.push_back(static_cast<double>(i * w) / art::Sound::sample_rate);
            quiet = false;
        } else if (!quiet && level[i] < top / 10) {
            quiet = true;
        }
    }
    return starts;
}

TEST(Sounds, RunningLoopHasTwoFootstepsAQuarterSecondApart) {
    art::Sound s = art::synth_sound("correr");
    std::vector<double> pasos = bursts(s);
    ASSERT_EQ(pasos.size(), 2u) << "a running loop is two steps with silence around each, not a hum";
    EXPECT_NEAR(pasos[1] - pasos[0], 0.25, 0.03) << "the steps fall evenly in the half-second loop";
    size_t half = s.samples.size() / 2;
    double a = rms(s, 0, half), b = rms(s, half, s.samples.size());
    EXPECT_GT(a, 0.02);
    EXPECT_GT(b, 0.02);
    EXPECT_NEAR(a / b, 1, 0.5) << "the two steps should weigh alike";
}

TEST(Music, TracksDifferAndNeverFallSilent) {
    std::vector<art::Sound> tracks;
    for (int n = 0; n < art::music_track_count; ++n) tracks.push_back(art::music_track(n));
    for (size_t i = 0; i < tracks.size(); ++i) {
        const art::Sound& s = tracks[i];
        size_t w = art::Sound::sample_rate / 4;
        // Walks in quarter-second windows; a remainder shorter than one window is not measured.
        for (size_t at = 0; at + w <= s.samples.size(); at += w)
            ASSERT_GT(rms(s, at, at + w), 0.01) << "track " << i << " is silent at " << at / double(art::Sound::sample_rate) << " s";
        for (size_t j = i + 1; j < tracks.size(); ++j) EXPECT_NE(tracks[i].samples, tracks[j].samples);
    }
    // The valid tracks run from 0 to the count less one, so these two calls lie just outside
    // either end and must give an empty sound.
    EXPECT_TRUE(art::music_track(-1).samples.empty());
    EXPECT_TRUE(art::music_track(art::music_track_count).samples.empty());
}

}  // namespace
