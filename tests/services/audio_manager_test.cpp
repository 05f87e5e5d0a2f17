/*
 * Runs the audio manager on the fixture's device and steps frames or seconds by hand to see which
 * sounds start, stop or give up their source. Sound effects share a fixed pool of sources, so most
 * tests turn on who holds a source at a given moment; a handle stands for one playback and turns
 * false once its source has moved on to another. A throttle keeps count for each clip, and the
 * game clock's scale holds back the sounds that follow it. AudioUtils is the static way in, which
 * reaches the manager when there is one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "services/audio/audio_manager.h"
#include "services/audio/audio_utils.h"
#include "services_fixture.h"

namespace cb {
namespace {

class AudioManagerTest : public testing::ServicesTest {
protected:
    // Volumes are read from the settings during initialization, so a test that wants stored values
    // must write them before calling this. The check fails if six frames are not enough to finish
    // starting.
    AudioManager* StartAudio() {
        AudioManager* audio = root_->CreateManager<AudioManager>(120, false);
        audio->InitializeAsync().Forget();
        Frames(6);
        EXPECT_TRUE(audio->IsInitialized());
        return audio;
    }
    static float Decibels(const AudioManager* audio, const char* parameter) {
        // 99 is far from any level expected here, so a parameter the mixer did not write stands
        // out in the failure.
        float db = 99;
        audio->Mixer()->GetFloat(parameter, db);
        return db;
    }
    // Full volume gives 0 dB and 0.5 about -6.02 dB. Zero would give minus infinity, which is why
    // silence is compared with -80 directly.
    static float Db(float volume) { return 20 * std::log10(volume); }
    // Takes the result without running a frame, so several calls in a row fall within the same
    // frame.
    SfxHandle Play(AudioManager* audio, std::string key, float volume = 1) {
        auto task = audio->PlayGameSFXAsync(std::move(key), volume);
        return task.Result();
    }
};

TEST_F(AudioManagerTest, StartsWithTheStoredVolumesInMixerAndGroups) {
    device_->Settings().SetFloat("SFXVolume", 0.5f);
    // Only the SFX volume was stored. Music at 0.8, UI at 0.9 and master at full volume are the
    // defaults.
    AudioManager* audio = StartAudio();
    ASSERT_EQ(audio->SfxPool().size(), 15u);
    ASSERT_TRUE(audio->MusicSource());
    EXPECT_FLOAT_EQ(Decibels(audio, "MasterVolume"), 0);
    EXPECT_FLOAT_EQ(Decibels(audio, "MusicVolume"), Db(0.8f));
    EXPECT_FLOAT_EQ(Decibels(audio, "SFXVolume"), Db(0.5f));
    EXPECT_FLOAT_EQ(Decibels(audio, "UIVolume"), Db(0.9f));
    EXPECT_FLOAT_EQ(audio->Group("Music")->baseVolume, 0.8f);
    EXPECT_FLOAT_EQ(audio->Group("SFX")->baseVolume, 0.5f);
    EXPECT_FLOAT_EQ(audio->Group("UI")->baseVolume, 0.9f);

    // Master moves only the mixer; a name outside the table sets a parameter of that name.
    audio->SetGroupVolume("Master", 0.5f);
    EXPECT_NEAR(Decibels(audio, "MasterVolume"), -6.02f, 0.01f);
    audio->SetGroupVolume("Music", 0);
    EXPECT_FLOAT_EQ(Decibels(audio, "MusicVolume"), -80);
    // A volume of zero puts the mixer at its floor of -80 dB, while the group keeps the small
    // minimum instead of zero.
    EXPECT_FLOAT_EQ(audio->Group("Music")->baseVolume, AudioManager::kMinVolume);
    audio->MuteAll(true);
    EXPECT_FLOAT_EQ(Decibels(audio, "MasterVolume"), -80);
    audio->MuteAll(false);
    // Unmuting brings the master to 0 dB, not back to the -6.02 dB set above.
    EXPECT_FLOAT_EQ(Decibels(audio, "MasterVolume"), 0);
}

TEST_F(AudioManagerTest, SavedVolumesSurviveARestart) {
    StartAudio();
    AudioUtils::SetVolume("Music", 0.4f, true);
    AudioUtils::SetVolume("Odd", 0.3f, true);
    // The device is opened again so that the values below come from what was saved, not from
    // memory. "Music" is stored under BGMVolume, while a name outside the table gets "Volume"
    // added to it.
    OpenDevice();
    EXPECT_FLOAT_EQ(device_->Settings().GetFloat("BGMVolume", 0), 0.4f);
    EXPECT_FLOAT_EQ(device_->Settings().GetFloat("OddVolume", 0), 0.3f);
    // The old root goes at once, before a new one is made, and the definitions are set before
    // Managers is added because they apply to the next root created.
    root_->GetNode()->DestroyImmediate();
    Managers::UseDefinitionsForNextRoot(&kNoRows);
    root_ = engine::Node::Create("Managers")->AddComponent<Managers>();
    AudioManager* again = StartAudio();
    EXPECT_FLOAT_EQ(again->Group("Music")->baseVolume, 0.4f);
}

TEST_F(AudioManagerTest, WithoutAManagerNothingSoundsAndNothingIsSaved) {
    AudioUtils::SetVolume("Music", 0.2f, true);
    // Saving was asked for, but without a manager the call ends before it reaches the settings.
    EXPECT_FALSE(device_->Settings().HasKey("BGMVolume"));
    EXPECT_FALSE(AudioUtils::PlaySFX("ButtonClick").Result());
    EXPECT_FALSE(AudioUtils::IsAudioManagerReady());
}

TEST_F(AudioManagerTest, BusRequestsClampAndReachTheManager) {
    AudioManager* audio = StartAudio();
    AudioUtils::RequestPlaySFX("ButtonClick", 2.5f, 0.01f);
    // A volume of 2.5 comes down to 1 and a pitch of 0.01 goes up to 0.1, the lowest allowed.
    EXPECT_FLOAT_EQ(AudioUtils::LastRequest().Volume, 1);
    EXPECT_FLOAT_EQ(AudioUtils::LastRequest().Pitch, 0.1f);
    ASSERT_TRUE(audio->PlaybackInfo("ButtonClick"));
    AudioUtils::PlayButtonClick();
    EXPECT_EQ(AudioUtils::LastRequest().AudioPath, "ButtonClick");
    // The button click varies its pitch a little, so the test can only check the range.
    EXPECT_GE(AudioUtils::LastRequest().Pitch, 0.95f);
    EXPECT_LE(AudioUtils::LastRequest().Pitch, 1.05f);
}

// The first request loads its clip; the next finds it loaded and plays it at once. Both play,
// counted by the same throttle, and a key without a clip plays nothing.
TEST_F(AudioManagerTest, BusRequestsPlayTheirClipLoadedOrNot) {
    AudioManager* audio = StartAudio();
    AudioUtils::RequestPlaySFX("50101LaserStart", 1, 1);
    AudioUtils::RequestPlaySFX("50101LaserStart", 1, 1);
    ASSERT_TRUE(audio->PlaybackInfo("50101LaserStart"));
    EXPECT_EQ(audio->PlaybackInfo("50101LaserStart")->currentCount, 2);
    AudioUtils::RequestPlaySFX("NoSuchSound", 1, 1);
    EXPECT_FALSE(audio->PlaybackInfo("NoSuchSound"));
}

TEST_F(AudioManagerTest, FiveOfOneClipInAFrameGiveFourAndALaterOneCutsTheOldest) {
    AudioManager* audio = StartAudio();
    std::vector<SfxHandle> played;
    // No frame passes between the five calls. Four fill the clip's limit and the fifth gets an
    // empty handle instead of cutting one that has just begun.
    for (int i = 0; i < 5; ++i) played.push_back(Play(audio, "50101LaserStart"));
    EXPECT_TRUE(played[3]);
    EXPECT_FALSE(played[4]);
    Seconds(0.2);
    SfxHandle fifth = Play(audio, "50101LaserStart");
    EXPECT_TRUE(fifth);
    EXPECT_FALSE(played[0].IsPlaying());
    // After the pause the new sound is let in at the cost of the oldest, so the count stays at
    // four instead of rising to five.
    EXPECT_EQ(audio->PlaybackInfo("50101LaserStart")->currentCount, 4);
}

TEST_F(AudioManagerTest, AThrottleRecordForgetsASourceThatMovedOnToAnotherClip) {
    AudioManager* audio = StartAudio();
    std::vector<SfxHandle> phases;
    // Four phase sounds and eleven loops take all fifteen sources.
    for (int i = 0; i < 4; ++i) phases.push_back(Play(audio, "boss5OnPhase"));
    std::vector<SfxHandle> fillers;
    for (int i = 0; i < 11; ++i)
        fillers.push_back(audio->PlaySFXLoopAsync("Audio/SFX/RocketLoop", 100).Result());
    Seconds(0.1);
    // The pool is full: the new sound takes the first phase sound's source, nearest its end.
    SfxHandle other = Play(audio, "13201Charging");
    ASSERT_EQ(other.Get(), phases[0].source.Get());
    Seconds(0.2);
    fillers[0].Stop();  // room in the pool
    // Three phase sounds really play, so a fourth needs no room and cuts none of them.
    EXPECT_TRUE(Play(audio, "boss5OnPhase"));
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(phases[i].IsPlaying()) << i;
    EXPECT_TRUE(other.IsPlaying());
    // The three survivors and the new one make four. Had the record still counted the source that
    // now plays "13201Charging", it would have stood at four already and the new sound would have
    // cut phases[1].
    EXPECT_EQ(audio->PlaybackInfo("boss5OnPhase")->currentCount, 4);
}

TEST_F(AudioManagerTest, AFullPoolCutsTheSoundNearestItsEnd) {
    AudioManager* audio = StartAudio();
    std::vector<SfxHandle> long_ones;
    for (int i = 0; i < 15; ++i)
        long_ones.push_back(audio->PlaySFXLoopAsync("Audio/SFX/RocketLoop", 100).Result());
    Frames(2);
    // The first loop started is the furthest along, so it is the one to go. With 100 seconds each,
    // none of the loops ends by itself during the test.
    SfxHandle cut = long_ones[0];
    SfxHandle extra = Play(audio, "ButtonClick");
    ASSERT_TRUE(extra);
    EXPECT_FALSE(cut);  // its source plays the click now
}

TEST_F(AudioManagerTest, AStoppedGameClockHoldsGameSoundsButNotRealTimeOnes) {
    AudioManager* audio = StartAudio();
    SfxHandle game = audio->PlaySFXLoopAsync("Audio/SFX/RocketLoop", 60).Result();
    SfxHandle real = audio->PlaySFXLoopUnscaledAsync("Audio/SFX/13201MoveLoop", 60).Result();
    Frames(2);
    engine::Time::SetScale(0);
    Frames(2);
    EXPECT_FALSE(game.IsPlaying());
    EXPECT_TRUE(game.Get()->IsPaused());
    EXPECT_TRUE(real.IsPlaying());

    // A held sound keeps its source: clicks take other sources, and a stop by name reaches it.
    for (const char* key : {"ButtonClick", "BottomTab", "Beep", "Draw", "Win", "Fail", "Bonus", "InsertCoin",
                            "Ninja", "TurretHit", "VesselHit", "MarineAttack", "thorhit"})
        EXPECT_TRUE(Play(audio, key)) << key;
    // The two loops and the thirteen clicks add up to exactly fifteen sources. If a paused source
    // counted as free, one of the clicks would have taken it and this handle would be false.
    EXPECT_TRUE(game);
    // Stopped by its clip name while still held. Once the clock runs again the sound must stay
    // silent instead of resuming.
    audio->StopSFXByName("RocketLoop.synth");
    engine::Time::SetScale(1);
    Frames(2);
    EXPECT_FALSE(game.IsPlaying());
}

TEST_F(AudioManagerTest, ATimeScaleCreepingToZeroPausesNothing) {
    AudioManager* audio = StartAudio();
    SfxHandle game = audio->PlaySFXLoopAsync("Audio/SFX/RocketLoop", 60).Result();
    engine::Time::SetScale(0.005f);
    Frames(2);
    // The pause follows the change in scale, not the value zero itself: a drop from 1 to 0 pauses,
    // but the last step from 0.005 is too small to count.
    engine::Time::SetScale(0);
    Frames(2);
    EXPECT_TRUE(game.IsPlaying());
}

TEST_F(AudioManagerTest, ASourceHandedToARealTimeSoundLeavesTheTimeScaleList) {
    AudioManager* audio = StartAudio();
    SfxHandle click = Play(audio, "ButtonClick");
    PooledAudioSource* source = click.Get();
    EXPECT_TRUE(audio->IsTimeScaleAffected(source));
    Seconds(0.3);  // the click has ended, its source keeps the clip
    SfxHandle real = audio->PlayGameSFXUnscaledAsync("RocketLaunch").Result();
    ASSERT_EQ(real.Get(), source);
    // If the source stayed on the list from its time as a click, stopping the clock below would
    // pause the real-time sound that now uses it.
    EXPECT_FALSE(audio->IsTimeScaleAffected(source));
    engine::Time::SetScale(0);
    Frames(2);
    EXPECT_TRUE(real.IsPlaying());
}

TEST_F(AudioManagerTest, ATimedLoopStopsOnlyItsOwnPlayback) {
    AudioManager* audio = StartAudio();
    SfxHandle loop = audio->PlaySFXLoopAsync("Audio/SFX/RocketLoop", 1).Result();
    PooledAudioSource* source = loop.Get();
    loop.Stop();
    Frames(1);
    SfxHandle next = audio->PlaySFXLoopAsync("Audio/SFX/50101LaserLoop", 5).Result();
    ASSERT_EQ(next.Get(), source);
    // The first loop's one second is over by now and the second loop's five are not. At 5.5
    // seconds, after the next wait, the second loop has ended on its own time.
    Seconds(1.5);
    EXPECT_TRUE(next.IsPlaying());  // the first loop's stop did not reach it
    Seconds(4);
    EXPECT_FALSE(next.IsPlaying());
}

TEST_F(AudioManagerTest, AGameTimeLoopStretchesOverAPause) {
    AudioManager* audio = StartAudio();
    SfxHandle loop = audio->PlaySFXLoopAsync("Audio/SFX/RocketLoop", 2).Result();
    Seconds(1);
    engine::Time::SetScale(0);
    Seconds(3);
    engine::Time::SetScale(1);
    Seconds(0.5);
    // Game time stands at 1 + 0.5 = 1.5 of 2 seconds although 4.5 real seconds have gone by.
    // Another 0.7 makes 2.2, past the end.
    EXPECT_TRUE(loop.IsPlaying());
    Seconds(0.7);
    EXPECT_FALSE(loop.IsPlaying());
}

TEST_F(AudioManagerTest, TheTrackerForgetsAClipFiveSecondsAfterItsLastPlay) {
    AudioManager* audio = StartAudio();
    Play(audio, "ButtonClick");
    // Four seconds lie inside the five-second memory and seven lie well past it, so the test does
    // not depend on the exact moment of the cleanup.
    Seconds(4);
    EXPECT_TRUE(audio->PlaybackInfo("ButtonClick"));
    Seconds(3);
    EXPECT_FALSE(audio->PlaybackInfo("ButtonClick"));
}

}  // namespace
}  // namespace cb
