// The synthesised sounds and music: present, clean, unclipped, loopable, deterministic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "art/art.h"

namespace {

struct Stats {
    int peak = 0;
    double mean = 0;
    long near_full = 0;
};

Stats stats(const art::Sound& s) {
    Stats st;
    double sum = 0;
    for (int16_t v : s.samples) {
        st.peak = std::max(st.peak, std::abs(static_cast<int>(v)));
        sum += v;
        st.near_full += std::abs(static_cast<int>(v)) >= 32000;
    }
    st.mean = s.samples.empty() ? 0 : sum / s.samples.size();
    return st;
}

double seconds(const art::Sound& s) { return static_cast<double>(s.samples.size()) / art::Sound::sample_rate; }

/// Root mean square of samples [from, to), in full-scale units.
double rms(const art::Sound& s, size_t from, size_t to) {
    double e = 0;
    for (size_t i = from; i < to; ++i) e += static_cast<double>(s.samples[i]) * s.samples[i];
    return std::sqrt(e / std::max<size_t>(1, to - from)) / 32768.0;
}

struct SoundCase {
    const char* name;
    double min_s, max_s;
    bool loops;
};

art::Sound make(const SoundCase& c) {
    std::string n = c.name;
    if (n.rfind("music", 0) == 0) return art::music_track(n.back() - '0');
    return art::synth_sound(n);
}

class EverySound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(EverySound, IsCleanAndAtAGoodLevel) {
    const SoundCase& c = GetParam();
    art::Sound s = make(c);
    ASSERT_FALSE(s.samples.empty()) << c.name;
    EXPECT_GE(seconds(s), c.min_s);
    EXPECT_LE(seconds(s), c.max_s);
    Stats st = stats(s);
    EXPECT_EQ(st.near_full, 0) << "clipped";
    EXPECT_GT(st.peak, 32768 * 0.3) << "too quiet";
    EXPECT_LT(std::fabs(st.mean), 0.01 * 32768) << "DC offset";
    // both ends are quiet, so starting, stopping and looping make no click
    EXPECT_LT(std::abs(s.samples.front()), 300) << "starts with a click";
    EXPECT_LT(std::abs(s.samples.back()), 300) << "ends with a click";
    if (c.loops) {
        EXPECT_LT(std::abs(s.samples.back() - s.samples.front()), 300) << "the loop seam jumps";
        size_t tail = std::min<size_t>(s.samples.size() / 20, 441);
        EXPECT_LT(rms(s, s.samples.size() - tail, s.samples.size()), 0.05) << "the loop ends loud, so it seams";
    }
}

TEST_P(EverySound, IsTheSameEveryTime) {
    EXPECT_EQ(make(GetParam()).samples, make(GetParam()).samples);
}

INSTANTIATE_TEST_SUITE_P(Art, EverySound,
                         ::testing::Values(SoundCase{"correr", 0.3, 0.8, true}, SoundCase{"saltar", 0.1, 0.6, false},
                                           SoundCase{"morir", 0.5, 2.0, false}, SoundCase{"boton", 0.03, 0.3, false},
                                           SoundCase{"boton2", 0.03, 0.3, false}, SoundCase{"golpear", 0.08, 0.5, false},
                                           SoundCase{"agarrar_objetos", 0.2, 1.0, false},
                                           SoundCase{"music0", 16, 32, true}, SoundCase{"music1", 16, 32, true},
                                           SoundCase{"music2", 16, 32, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Sounds, NamesListEverySoundOnce) {
    const auto& names = art::sound_names();
    std::set<std::string> seen(names.begin(), names.end());
    EXPECT_EQ(seen.size(), names.size());
    for (const char* n : {"correr", "saltar", "morir", "boton", "boton2", "golpear", "agarrar_objetos"})
        EXPECT_TRUE(seen.count(n)) << n;
    for (const std::string& n : names) EXPECT_FALSE(art::synth_sound(n).samples.empty()) << n;
    EXPECT_TRUE(art::synth_sound("no_such_sound").samples.empty());
}

TEST(Sounds, RunningLoopHasTwoFootsteps) {
    art::Sound s = art::synth_sound("correr");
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
        for (size_t at = 0; at + w <= s.samples.size(); at += w)
            ASSERT_GT(rms(s, at, at + w), 0.01) << "track " << i << " is silent at " << at / double(art::Sound::sample_rate) << " s";
        for (size_t j = i + 1; j < tracks.size(); ++j) EXPECT_NE(tracks[i].samples, tracks[j].samples);
    }
    EXPECT_TRUE(art::music_track(-1).samples.empty());
    EXPECT_TRUE(art::music_track(art::music_track_count).samples.empty());
}

}  // namespace
