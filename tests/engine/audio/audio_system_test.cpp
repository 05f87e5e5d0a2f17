/*
 * Checks voices, their clock and the group mixer without needing a sound card: calls to Advance
 * stand in for a device and leave a block of samples that tests can read. Voices are reached
 * through handles, and each test makes its own system, so no voice carries over. The longest test
 * mixes the same voices with a plain reference loop and compares the blocks bit for bit. The last
 * one covers the mixer's text format alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"

using namespace engine;

namespace {

AudioClipPtr Tone(double seconds, float level = 0.5f) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tone";
    clip->samples.assign(size_t(seconds * kAudioSampleRate), level);
    return clip;
}

constexpr double kFrame = 1.0 / 60;

}  // namespace

// ALSA's own failures go to the debug log, not the terminal: on a machine without a sound card (this
// kind of machine, and the CI's) its driver printed eight lines of errors at every launch. Where a
// card answers, the device opens and there is nothing to print either way.
TEST(AudioSystem, OpeningTheSoundDeviceWritesNoneOfAlsasOwnLinesToTheTerminal) {
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    // Copies the value, because the setenv below may invalidate what getenv returned. Afterwards
    // the pointer serves only to tell set from unset.
    const std::string before = chosen ? chosen : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    // Capture begins before the system is built and ends after it is destroyed, so lines written
    // during either count too.
    testing::internal::CaptureStderr();
    {
        AudioSystem audio;
        audio.OpenDevice();
        audio.CloseDevice();
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    // An unset variable is removed again, not set to an empty string, which would be a different
    // state for later tests.
    if (chosen)
        setenv("SDL_AUDIODRIVER", before.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
}

TEST(AudioSystem, AHandleDiesWithItsVoiceAndStaysDeadWhenTheSlotIsReused) {
    AudioSystem audio;
    VoiceHandle first = audio.CreateVoice();
    audio.SetClip(first, Tone(1));
    audio.DestroyVoice(first);
    VoiceHandle second = audio.CreateVoice();
    // The test depends on the slot being reused: with equal indices, the old handle can only be
    // refused by something besides its index.
    EXPECT_EQ(second.index, first.index);
    EXPECT_FALSE(audio.IsValid(first));
    audio.Play(first);  // ignored, and must not start the new owner's voice
    audio.SetClip(second, Tone(1));
    EXPECT_FALSE(audio.IsPlaying(second));
    EXPECT_EQ(audio.Clip(first), nullptr);
    EXPECT_FALSE(VoiceHandle{});
}

TEST(AudioSystem, PlaybackFollowsTheEngineClockWithoutADevice) {
    AudioSystem audio;
    VoiceHandle v = audio.CreateVoice();
    audio.SetClip(v, Tone(0.5));
    audio.Play(v);
    for (int i = 0; i < 6; ++i) audio.Advance(kFrame);
    // Six frames of 1/60 s make 0.1 s.
    EXPECT_NEAR(audio.Time(v), 0.1, 1e-3);

    audio.Pause(v);
    for (int i = 0; i < 30; ++i) audio.Advance(kFrame);
    EXPECT_TRUE(audio.IsPaused(v));
    EXPECT_NEAR(audio.Time(v), 0.1, 1e-3);

    audio.UnPause(v);
    // At double pitch six frames cover 0.2 s of the clip, taking the time from 0.1 to 0.3.
    audio.SetPitch(v, 2);
    for (int i = 0; i < 6; ++i) audio.Advance(kFrame);
    EXPECT_NEAR(audio.Time(v), 0.3, 1e-3);

    // Twelve frames at double pitch would add 0.4 s to 0.3, past the clip's 0.5.
    for (int i = 0; i < 12; ++i) audio.Advance(kFrame);  // runs off the end
    EXPECT_FALSE(audio.IsPlaying(v));
    audio.UnPause(v);  // a finished voice does not come back
    EXPECT_FALSE(audio.IsPlaying(v));
}

TEST(AudioSystem, LoopsWrapAndSeekingClampsToTheClip) {
    AudioSystem audio;
    VoiceHandle v = audio.CreateVoice();
    audio.SetClip(v, Tone(0.25));
    audio.SetLoop(v, true);
    audio.Play(v);
    for (int i = 0; i < 60; ++i) audio.Advance(kFrame);
    EXPECT_TRUE(audio.IsPlaying(v));
    EXPECT_NEAR(audio.Time(v), 0.0, 1e-3);  // exactly four times round
    // Seeking clamps to the full length, 0.25, even on a looping voice; it does not wrap.
    audio.SetTime(v, 99);
    EXPECT_NEAR(audio.Time(v), 0.25, 1e-6);
    audio.SetTime(v, -1);
    EXPECT_EQ(audio.Time(v), 0.0);
}

TEST(AudioSystem, TheListenerPauseHoldsAllButMarkedVoices) {
    AudioSystem audio;
    VoiceHandle held = audio.CreateVoice(), free = audio.CreateVoice();
    for (auto v : {held, free}) {
        audio.SetClip(v, Tone(1));
        audio.Play(v);
    }
    audio.SetIgnoreListenerPause(free, true);
    audio.SetListenerPause(true);
    for (int i = 0; i < 6; ++i) audio.Advance(kFrame);
    // An exact zero: the voice was told to play before the pause, yet must not move at all.
    EXPECT_EQ(audio.Time(held), 0.0);
    EXPECT_NEAR(audio.Time(free), 0.1, 1e-3);
}

TEST(AudioSystem, GroupVolumeComesFromTheMixerAndLoudMixesBendInsteadOfClipping) {
    auto parsed = AudioMixer::Parse(
        "mixer\ngroup Master param MasterVolume\ngroup SFX parent Master param SFXVolume\n", "Main");
    ASSERT_TRUE(parsed.mixer) << parsed.error;
    AudioSystem audio;
    audio.SetMixer(parsed.mixer);
    int sfx = parsed.mixer->FindGroup("SFX");
    std::vector<VoiceHandle> voices;
    // At full gain ten voices of 0.9 would sum to 9, so samples below 1 can only come from the mix
    // being bent.
    for (int i = 0; i < 10; ++i) {
        voices.push_back(audio.CreateVoice());
        audio.SetClip(voices.back(), Tone(1, 0.9f));
        audio.SetGroup(voices.back(), sfx);
        audio.Play(voices.back());
    }
    audio.Advance(kFrame);
    for (float s : audio.LastBlock()) ASSERT_LT(s, 1.0f);

    // The lowest setting is true silence, not just very quiet, and reaches the SFX voices through
    // their parent group.
    parsed.mixer->SetFloat("MasterVolume", AudioMixer::kMinDecibels);
    audio.Advance(kFrame);
    for (float s : audio.LastBlock()) ASSERT_EQ(s, 0.0f);
}

// Voices at the clip's own speed are mixed in runs: every sample must come out as the plain
// step gives it, bit for bit, across a loop's wraps, a clip's end in mid-block and a voice started
// between two samples, beside a voice at another pitch.
TEST(AudioSystem, VoicesAtTheClipsOwnSpeedMixAsThePlainStepGivesThem) {
    // One voice of the reference mix. The types matter to a bitwise comparison: a float position,
    // for one, would round differently from a double.
    struct Plain {
        std::vector<float> samples;
        float gain, pitch;
        bool loop;
        double position = 0;
        bool playing = true;
    };
    // The fixed seed gives the same samples on each run, so a failure can be repeated.
    std::mt19937 random(7);
    // The volumes below add up to 3.5, so the mix stays within 0.7. The reference has no step that
    // bends loud mixes, so louder samples could make the two differ.
    std::uniform_real_distribution<float> level(-0.2f, 0.2f);
    auto clip = [&](size_t length) {
        auto made = std::make_shared<AudioClip>();
        // One sample in 97 is negative zero, which equals 0 as a float but has other bits.
        for (size_t i = 0; i < length; ++i) made->samples.push_back(i % 97 == 5 ? -0.0f : level(random));
        return made;
    };
    struct Case {
        size_t length;
        float volume, pitch;
        bool loop;
        double startSample;
    };
    // A frame is about 800 samples. The 301 loop wraps several times within one, the 2500 clip
    // ends inside the fourth, 1.5 starts between two samples, and 89 starts on the last sample of
    // 90.
    const Case cases[] = {{301, 0.7f, 1, true, 0},
                          {2500, 0.9f, 1, false, 0},
                          {777, 0.5f, 1, true, 1.5},
                          {640, 0.8f, 1.5f, true, 0},
                          {90, 0.6f, 1, true, 89}};
    AudioSystem audio;
    std::vector<Plain> plain;
    for (const Case& c : cases) {
        AudioClipPtr made = clip(c.length);
        VoiceHandle v = audio.CreateVoice();
        audio.SetClip(v, made);
        audio.SetVolume(v, c.volume);
        audio.SetPitch(v, c.pitch);
        audio.SetLoop(v, c.loop);
        audio.Play(v);
        audio.SetTime(v, c.startSample / kAudioSampleRate);
        // The start takes the same trip through seconds as the value given to SetTime, since
        // dividing and multiplying again need not return the same double.
        plain.push_back(
            {made->samples, c.volume, c.pitch, c.loop, c.startSample / kAudioSampleRate * kAudioSampleRate});
    }
    for (int frame = 0; frame < 8; ++frame) {
        audio.Advance(kFrame);
        std::vector<float> expected(audio.LastBlock().size(), 0.f);
        // Voices are added in the order they were created; float sums depend on order, so another
        // one could change the last bits.
        for (Plain& p : plain)
            for (size_t i = 0; i < expected.size() && p.playing; ++i) {
                const auto& src = p.samples;
                size_t at = size_t(p.position);
                float frac = float(p.position - double(at));
                // A loop blends its last sample towards its first, while a clip that ends blends
                // towards silence.
                float next = at + 1 < src.size() ? src[at + 1] : (p.loop ? src[0] : 0.f);
                expected[i] += (src[at] + (next - src[at]) * frac) * p.gain;
                p.position += p.pitch;
                if (p.position < double(src.size())) continue;
                // Wrapping keeps the fraction: at pitch 1.5 the 640 loop steps from 639 to 640.5
                // and goes on at 0.5, not 0.
                if (p.loop)
                    p.position = std::fmod(p.position, double(src.size()));
                else
                    p.playing = false;
            }
        ASSERT_EQ(expected.size(), audio.LastBlock().size());
        ASSERT_EQ(std::memcmp(expected.data(), audio.LastBlock().data(), expected.size() * sizeof(float)), 0)
            << "frame " << frame;
    }
}

TEST(AudioMixer, ParsesATreeAndReportsFaultsByLine) {
    auto parsed = AudioMixer::Parse(R"(mixer
group Master param MasterVolume
group Music parent Master param MusicVolume
group UI parent Master
)",
                                    "Main");
    ASSERT_TRUE(parsed.mixer) << parsed.error;
    auto& m = *parsed.mixer;
    // This is about -6 dB, a gain of one half; Master halves it again, which gives Music 0.25.
    EXPECT_TRUE(m.SetFloat("MusicVolume", 20 * std::log10(0.5f)));
    EXPECT_TRUE(m.SetFloat("MasterVolume", 20 * std::log10(0.5f)));
    EXPECT_NEAR(m.GroupGain(m.FindGroup("Music")), 0.25f, 1e-4f);
    EXPECT_TRUE(m.SetFloat("UI", 200));  // a group without a named parameter exposes its own name
    float db = 0;
    EXPECT_TRUE(m.GetFloat("UI", db));
    // A value out of range is accepted and clamped, so 200 reads back as the maximum.
    EXPECT_EQ(db, AudioMixer::kMaxDecibels);
    EXPECT_FALSE(m.SetFloat("Nope", 0));
    EXPECT_EQ(m.FindMatchingGroups("M"), (std::vector<int>{0, 1}));

    EXPECT_EQ(AudioMixer::Parse("mixer\ngroup A parent B\n", "x").error,
              "line 2: parent 'B' is not declared above");
    EXPECT_EQ(AudioMixer::Parse("mixer\ngroup A\ngroup A\n", "x").error,
              "line 3: group 'A' is declared twice");
    EXPECT_EQ(AudioMixer::Parse("group A\n", "x").error, "line 1: a mixer file starts with 'mixer'");
}
