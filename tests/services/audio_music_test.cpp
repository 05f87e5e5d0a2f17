#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/tasks/scheduler.h"
#include "services/audio/audio_manager.h"
#include "services/audio/audio_utils.h"
#include "services_fixture.h"

namespace cb {
namespace {

class AudioMusicTest : public testing::ServicesTest {
protected:
    AudioMusicTest() {
        // As in a driven run, a task step waits for the worker, which makes a track not made ahead.
        engine::Scheduler::SetDeterministic(true);
        audio = root_->CreateManager<AudioManager>(120, false);
        audio->InitializeAsync().Forget();
        Frames(6);
        music = audio->MusicSource();
    }
    void Play(std::string key, float volume = 1) {
        audio->PlayBGMAsync(std::move(key), true, volume).Forget();
    }
    std::string Track() const { return music->Clip() ? music->Clip()->name : ""; }

    AudioManager* audio = nullptr;
    engine::AudioSource* music = nullptr;
};

TEST_F(AudioMusicTest, CrossFadesHalfOutHalfInAndARepeatChangesNothing) {
    Play("title_bgm");
    Frames(1);
    EXPECT_EQ(Track(), "title_bgm");
    EXPECT_FLOAT_EQ(music->Volume(), 0.8f);  // nothing played: at once, at full volume
    Play("lobby_bgm");
    Seconds(0.25);
    EXPECT_EQ(Track(), "title_bgm");
    EXPECT_GT(music->Volume(), 0.f);
    EXPECT_LT(music->Volume(), 0.8f);
    Seconds(0.3);
    EXPECT_EQ(Track(), "lobby_bgm");
    Seconds(0.6);
    EXPECT_FLOAT_EQ(music->Volume(), 0.8f);
    EXPECT_EQ(audio->CurrentBGMFileName(), "lobby_bgm");
    double position = music->Time();
    music->SetVolume(0.5f);
    Play("lobby_bgm");
    Frames(1);
    EXPECT_FLOAT_EQ(music->Volume(), 0.5f);
    EXPECT_GT(music->Time(), position);
}

TEST_F(AudioMusicTest, TheLatestRequestWinsDuringACrossFade) {
    Play("lobby_bgm");
    Frames(1);
    Play("game_bgm");
    Seconds(0.2);
    Play("lobby_bgm");  // back before the lobby track even faded out
    Seconds(2);
    EXPECT_EQ(Track(), "lobby_bgm");
    EXPECT_FLOAT_EQ(music->Volume(), 0.8f);
    EXPECT_TRUE(music->IsPlaying());
}

// A track that no screen made ahead is made on the worker; what is asked for meanwhile has the say.
TEST_F(AudioMusicTest, ATrackStillBeingMadeGivesWayToALaterAskOrAStop) {
    Play("lobby_bgm");
    Seconds(1);
    Play("game_bgm");
    Play("lobby_bgm");  // back at once: the lobby's track, playing, goes on
    Seconds(2);
    EXPECT_EQ(Track(), "lobby_bgm");
    EXPECT_FLOAT_EQ(music->Volume(), 0.8f);
    Play("boss_bgm");
    audio->StopMusicAsync(false).Forget();
    Seconds(2);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(audio->CurrentBGMFileName(), "");
}

TEST_F(AudioMusicTest, AStartDuringAFadeOutStopKeepsTheNewTrack) {
    Play("lobby_bgm");
    Frames(1);
    audio->StopMusicAsync(true).Forget();
    Seconds(0.4);
    audio->PlayBGMAsync("boss_bgm", false).Forget();  // at once, while the stop still waits on its fade
    Seconds(2);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(Track(), "boss_bgm");
    EXPECT_EQ(audio->CurrentBGMFileName(), "boss_bgm");
}

TEST_F(AudioMusicTest, AFadedStopTakesASecondAndLeavesTheBaseVolume) {
    EXPECT_EQ(audio->CurrentBGMFileName(), "");
    audio->StopMusicAsync(true).Forget();  // nothing plays: nothing changes
    Play("game_bgm");
    Frames(1);
    audio->StopMusicAsync(true).Forget();
    Seconds(0.8);
    EXPECT_TRUE(music->IsPlaying());
    Seconds(0.4);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->Volume(), 0.8f);
    EXPECT_EQ(audio->CurrentBGMFileName(), "");
}

TEST_F(AudioMusicTest, PauseDucksOnRealTimeAndResumeReturnsToTheBase) {
    Play("game_bgm", 0.7f);
    Frames(1);
    EXPECT_FLOAT_EQ(music->Volume(), 0.8f * 0.7f);
    // The pause screen stops the clock first, then says so.
    engine::Time::SetScale(0);
    EventManager::Dispatch(GameEventType::GamePause, SimpleEventData{});
    Seconds(0.6);
    EXPECT_NEAR(music->Volume(), 0.24f, 0.001f);
    engine::Time::SetScale(1);
    EventManager::Dispatch(GameEventType::GameResume, SimpleEventData{});
    Seconds(0.6);
    EXPECT_NEAR(music->Volume(), 0.8f, 0.001f);
}

TEST_F(AudioMusicTest, ATemporaryTrackRemembersTheOneItReplaced) {
    Play("lobby_bgm");
    Frames(1);
    AudioUtils::SaveAndPlayBGM("lobby_bgm");
    EXPECT_EQ(AudioUtils::SavedBGMFileName(), "");
    AudioUtils::SaveAndPlayBGM("EventBGM", true, 0.7f);
    EXPECT_EQ(AudioUtils::SavedBGMFileName(), "lobby_bgm");
    Seconds(1.2);
    EXPECT_EQ(Track(), "EventBGM");
    AudioUtils::RestoreSavedBGM();
    Seconds(1.2);
    EXPECT_EQ(Track(), "lobby_bgm");
    AudioUtils::RestoreSavedBGM();
    Seconds(1.2);
    EXPECT_EQ(Track(), "lobby_bgm");
}

TEST_F(AudioMusicTest, ABusRequestPlaysAtFullVolumeAndAnOutputChangeResumesInPlace) {
    AudioPlayData data("title_bgm", 0.3f);
    EventManager::Dispatch(GameEventType::PlayBGM, data);
    Frames(1);
    EXPECT_FLOAT_EQ(music->Volume(), 0.8f);
    Seconds(1);
    double at = music->Time();
    audio->OnAudioConfigurationChanged(true);
    music->Stop();
    Seconds(0.3);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_GE(music->Time(), at);  // from where it was, not from the start
    EXPECT_LT(music->Time(), at + 0.35);
}

}  // namespace
}  // namespace cb
