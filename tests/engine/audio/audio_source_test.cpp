/*
 * Checks the audio component inside a scene: playback moved on by the frame loop, and a voice
 * whose life follows its node. The fixture owns the audio system, and the frame fixture it derives
 * from runs the frames.
 */
#include <gtest/gtest.h>

#include "engine/app/frame_fixture.h"
#include "engine/app/time.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/node.h"

namespace engine {
namespace {

class AudioSourceTest : public testing::FrameTest {
protected:
    AudioSystem audio_;

    // A constant level is enough, as these tests look at state and time, not at the sound.
    static AudioClipPtr Tone(double seconds) {
        auto clip = std::make_shared<AudioClip>();
        clip->samples.assign(size_t(seconds * kAudioSampleRate), 0.25f);
        return clip;
    }
};

TEST_F(AudioSourceTest, PlaysOnRealTimeThroughTheFrameLoopEvenWhenTheGameIsStopped) {
    Node* node = Node::Create("Music Source");
    auto* source = node->AddComponent<AudioSource>();
    source->SetClip(Tone(2));
    source->SetLoop(true);
    Frames(1);
    source->Play();
    // With game time stopped, 30 frames must still move playback by about half a second. The scale
    // is static, so it is put back before the checks.
    Time::SetScale(0);
    Frames(30);
    Time::SetScale(1);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.5, 0.02);
}

TEST_F(AudioSourceTest, DisablingStopsAndDestroyingFreesTheVoice) {
    Node* node = Node::Create("SFX Source 00");
    auto* source = node->AddComponent<AudioSource>();
    source->SetClip(Tone(1));
    Frames(1);
    source->Play();
    node->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    node->SetActive(true);

    // Taken before the node is destroyed, since the handle can still be asked about once the
    // component is gone.
    VoiceHandle voice = source->Voice();
    Node* copy = node->Clone();
    auto* copied = copy->GetComponent<AudioSource>();
    EXPECT_NE(copied->Voice(), voice);
    EXPECT_EQ(copied->Clip(), source->Clip());
    EXPECT_FALSE(copied->IsPlaying());

    node->Destroy();
    Frames(1);
    EXPECT_FALSE(audio_.IsValid(voice));
    EXPECT_TRUE(audio_.IsValid(copied->Voice()));
}

}  // namespace
}  // namespace engine
