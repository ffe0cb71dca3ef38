// The recording audio backend: what tests read of it, and that a long run keeps it small.
#include <gtest/gtest.h>

#include "engine/audio.h"

namespace {

TEST(RecordingAudio, KeepsTheLatestEventsAndCountsEveryPlay) {
    engine::RecordingAudio a;
    a.set_capacity(3);
    engine::SoundHandle first = a.play("golpe", false);
    a.play("golpe", false);
    engine::SoundHandle loop = a.play("fuego", true);
    a.stop(loop);
    a.stop_all();
    ASSERT_EQ(a.events().size(), 3u) << "only the latest three are kept";
    EXPECT_EQ(a.events().front().what, "loop") << "the oldest dropped out first";
    EXPECT_EQ(a.events().back().what, "stop_all");
    EXPECT_EQ(a.plays("golpe"), 2) << "plays are counted beyond what is kept";
    EXPECT_EQ(a.plays("fuego"), 1);
    EXPECT_EQ(a.plays("nada"), 0);
    EXPECT_FALSE(a.playing(first));
    a.clear();
    EXPECT_TRUE(a.events().empty());
    EXPECT_EQ(a.plays("golpe"), 0);
}

TEST(RecordingAudio, AMillionSoundsKeepNoMoreThanItsCapacity) {
    engine::RecordingAudio a;
    for (int i = 0; i < 1000000; ++i) a.play(i % 2 ? "golpe" : "salto", false);
    EXPECT_EQ(a.events().size(), engine::RecordingAudio::default_capacity);
    EXPECT_EQ(a.plays("golpe"), 500000);
    EXPECT_EQ(a.recorded(), 1000000u);
    EXPECT_EQ(a.events().back().handle, 1000000) << "the newest is there";
}

}  // namespace
