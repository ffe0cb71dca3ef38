// The SDL_mixer backend on the dummy audio driver: handles, loops, stopping by handle, name and all, muting.
#include <SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "art/art.h"
#include "sdl_fixture.h"

namespace {

// Plays real sounds through an SdlAudio that is opened for each test and closed after it, so no
// channel or handle carries over. SetUp starts the runtime's audio before opening the mixer and
// sorts the sound names: those starting with musica are left out, the rest become the effects the
// tests play. The tests hold on to the handles that play returns and ask playing about them after
// each kind of stop. Most play loops, because a looping sound cannot end by itself between
// starting it and asking.
class AudioTest : public sdl_test::SdlTest {
protected:
    void SetUp() override {
        std::string error;
        // The runtime's audio has to be up before the mixer opens on it. Both steps report through
        // the same error string.
        ASSERT_TRUE(runtime().start_audio(error)) << error;
        audio = sdl::SdlAudio::open(error);
        ASSERT_TRUE(audio) << "the dummy audio driver should open: " << error;
        for (const std::string& n : art::sound_names())
            if (n.rfind("musica", 0) != 0) effects.push_back(n);
        // Several tests play effects[0] and effects[1] side by side, so fewer than two would send
        // them past the end of the list.
        ASSERT_GE(effects.size(), 2u) << "the art has fewer than two sound effects";
    }
    void TearDown() override { audio.reset(); }

    std::unique_ptr<sdl::SdlAudio> audio;
    std::vector<std::string> effects;
};

TEST_F(AudioTest, UnknownNamesPlayNothing) {
    // -1 is the answer for no sound, and the calls below have to accept it as a handle too.
    EXPECT_EQ(audio->play("no_such_sound", false), -1);
    EXPECT_EQ(audio->play("", true), -1);
    EXPECT_FALSE(audio->playing(-1));
    audio->stop(-1);  // harmless
    audio->stop_sound("no_such_sound");
}

TEST_F(AudioTest, LoopsPlayUntilStopped) {
    const engine::SoundHandle h = audio->play(effects[0], true);
    ASSERT_GE(h, 0);
    EXPECT_TRUE(audio->playing(h));
    audio->stop(h);
    EXPECT_FALSE(audio->playing(h));
}

TEST_F(AudioTest, MusicTracksPlayByName) {
    // Tracks are numbered from 1 up to and including music_track_count, so 0 and the count plus
    // one are the nearest names that must be refused.
    for (int n = 1; n <= art::music_track_count; ++n) {
        const std::string name = "musica" + std::to_string(n);
        const engine::SoundHandle h = audio->play(name, true);
        EXPECT_GE(h, 0) << name << " is not a sound";
        EXPECT_TRUE(audio->playing(h)) << name;
        // Stopping by name has to end the very sound that the handle stands for. It also leaves
        // the next track a free mixer.
        audio->stop_sound(name);
        EXPECT_FALSE(audio->playing(h)) << name;
    }
    EXPECT_EQ(audio->play("musica0", true), -1);
    EXPECT_EQ(audio->play("musica" + std::to_string(art::music_track_count + 1), true), -1);
}

TEST_F(AudioTest, StaleHandlesDoNotReachAReusedChannel) {
    const engine::SoundHandle old = audio->play(effects[0], true);
    ASSERT_GE(old, 0);
    audio->stop(old);
    const engine::SoundHandle fresh = audio->play(effects[1], true);  // the freed channel comes back
    ASSERT_GE(fresh, 0);
    // A handle stands for one playing of a sound, not for the channel it runs on. If the two were
    // the same number, whoever still held the old one could stop a stranger's sound.
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(audio->playing(old)) << "an old handle reports the channel's new sound";
    audio->stop(old);
    EXPECT_TRUE(audio->playing(fresh)) << "an old handle stopped the channel's new sound";
}

TEST_F(AudioTest, StopSoundStopsEveryInstanceOfThatNameOnly) {
    const engine::SoundHandle a1 = audio->play(effects[0], true);
    const engine::SoundHandle a2 = audio->play(effects[0], true);
    const engine::SoundHandle b = audio->play(effects[1], true);
    ASSERT_TRUE(audio->playing(a1) && audio->playing(a2) && audio->playing(b));
    // Two loops of one name and one of another are running, so this shows both halves of the rule:
    // both copies end and the other sound goes on until stop_all.
    audio->stop_sound(effects[0]);
    EXPECT_FALSE(audio->playing(a1));
    EXPECT_FALSE(audio->playing(a2));
    EXPECT_TRUE(audio->playing(b));
    audio->stop_all();
    EXPECT_FALSE(audio->playing(b));
}

TEST_F(AudioTest, EveryChannelBusyGivesNoHandle) {
    std::vector<engine::SoundHandle> handles;
    // Asks for more loops than there are channels. None of them ends, so the later calls find
    // every channel taken and return a negative handle.
    for (int i = 0; i < 64; ++i) handles.push_back(audio->play(effects[0], true));
    int given = 0;
    for (engine::SoundHandle h : handles) given += h >= 0;
    EXPECT_GE(given, 16) << "too few voices for a brawl";
    EXPECT_LT(given, 64) << "more voices than channels";
    for (engine::SoundHandle h : handles) {
        if (h >= 0) {
            // Running out must not cut off an earlier sound to make room: every handle that was
            // given still plays.
            EXPECT_TRUE(audio->playing(h));
        }
    }
}

TEST_F(AudioTest, EverySoundNameHasASound) {
    for (const std::string& n : art::sound_names()) {
        const engine::SoundHandle h = audio->play(n, false);
        EXPECT_GE(h, 0) << n;
        // Frees the channel at once, so a long list of names cannot run out of channels and fail
        // for that reason.
        audio->stop(h);
    }
}

TEST_F(AudioTest, MutingSilencesTheMixerWhileSoundsPlayOn) {
    EXPECT_FALSE(audio->muted());
    const engine::SoundHandle h = audio->play(effects[0], true);
    audio->set_muted(true);
    EXPECT_TRUE(audio->muted());
    // An argument of -1 asks for the master volume without changing it.
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    EXPECT_TRUE(audio->playing(h)) << "muting stopped a sound";
    // Muting turns the master volume down and leaves the channels alone, so a sound started now is
    // already running when the mute ends.
    EXPECT_GE(audio->play(effects[1], false), 0) << "a muted mixer still starts sounds";
    audio->set_muted(false);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
}

TEST_F(AudioTest, AMixerClosedWhileMutedLeavesTheNextOneAudible) {
    audio->set_muted(true);
    // The master volume belongs to the library, not to this object, so the 0 would outlive the
    // closed mixer if nothing put it back.
    audio.reset();
    std::string error;
    audio = sdl::SdlAudio::open(error);
    ASSERT_TRUE(audio) << error;
    EXPECT_FALSE(audio->muted());
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
}

// A sound device that does not exist makes the sound library print its own complaints, as a machine
// without a sound card does. Run in a fresh process, whose audio starts on that device.
TEST(AudioQuiet, ANoSoundDeviceFailureIsTheCallersOneLine) {
    // The threadsafe style starts the test program anew for the child. The environment set there
    // stays out of this process, and no audio is open yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 when open fails, as it should, and with 3 if a device opened after
    // all. The matcher then reads the child's error output, where the library's own lines would
    // appear.
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "alsa", 1);
            setenv("AUDIODEV", "korbo_no_such_device", 1);
            sdl::SdlRuntime runtime;
            std::string error;
            auto audio = sdl::SdlAudio::open(error);
            std::exit(audio ? 3 : 0);
        },
        ::testing::ExitedWithCode(0), ::testing::Not(::testing::HasSubstr("ALSA lib")));
}

}  // namespace
