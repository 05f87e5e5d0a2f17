#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/audio/synth.h"

using engine::kAudioSampleRate;
using engine::SynthesizeRecipe;

namespace {

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

float LargestStep(const std::vector<float>& s) {
    float step = 0;
    for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
    return step;
}

// FNV-1a over the samples' bits: two clips hash alike only when every sample is the same float.
uint64_t SampleHash(const std::vector<float>& s) {
    uint64_t hash = 1469598103934665603ull;
    for (float v : s) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

TEST(Synth, ErrorsNameTheLine) {
    struct Case {
        const char* recipe;
        const char* error;
    };
    const Case cases[] = {
        {"", "line 1: the recipe is empty"},
        {"noise\n", "line 1: a recipe starts with 'sound' or 'music'"},
        {"sound\n# a comment\nvoice hum\n", "line 3: unknown wave 'hum'"},
        {"sound\nvoice sine freq loud\n", "line 2: 'loud' is not a number"},
        {"sound\nvoice sine\n  attack\n", "line 2: 'attack' needs a number"},
        {"sound\nlength 0.1\n", "line 1: a sound needs at least one voice"},
        {"music\npattern C4\n", "line 2: pattern before any track"},
        {"music\ntrack sine\n  pattern C4 H9\n", "line 2: 'H9' is not a note"},
        {"sound\nvoice sine flavour 3\n", "line 2: unknown setting 'flavour'"},
        // Before the sound's start the note would be written outside the clip.
        {"sound\nlength 0.2\nvoice sine at -0.1\n", "line 3: at must not be below 0"},
        // A step shorter than a sample leaves a loop of no samples to wrap into.
        {"music\ntempo 1e9\ntrack sine pattern C4\n", "line 1: a step must last at least one sample"},
        // Lengths past any clip's would overflow the sample counts or fail to allocate.
        {"sound\nlength 1e30\nvoice sine\n", "line 2: a sound lasts at most 300 seconds"},
        {"sound\nvoice sine\nvoice saw at 200 dur 200\n", "line 3: a sound lasts at most 300 seconds"},
        {"sound\nlength 1\nvoice sine dur 1e12\n", "line 3: a time is over the longest clip"},
        {"music\nbars 1e30\ntrack sine pattern C4\n", "line 2: the loop lasts over 300 seconds"},
        {"music\nsteps 1000\n\nbars 1e6\ntrack sine pattern C4\n", "line 4: the loop lasts over 300 seconds"},
        {"music\ntempo 0.001\ntrack sine pattern C4\n", "line 1: the loop lasts over 300 seconds"},
        // Settings past a float's range would leave infinities or NaNs in the clip.
        {"sound\ngain 1e30\nvoice sine gain 1e30\n", "line 1: the samples grow past what a float holds"},
        {"sound\nvoice sine vibrato 5 1e6\n", "line 1: the samples grow past what a float holds"},
        // A tail this long would wrap round the loop for hours.
        {"music\ntrack sine release 1e9 pattern C4\n", "line 2: a time is over the longest clip"},
        // Tails each shorter than the longest clip, but 160 of them, each wrapping round the loop
        // fifty times: minutes of work.
        {"music\ntempo 600\nsteps 4\nbars 10\ntrack sine release 200 pattern C4\n",
         "line 5: the loop's notes sound for over 3000 seconds together"},
    };
    for (const auto& c : cases) {
        auto result = SynthesizeRecipe(c.recipe, "x");
        EXPECT_FALSE(result.clip) << c.recipe;
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << c.recipe << " gave: " << result.error;
    }
}

TEST(Synth, SoundsStartAndEndSoftlyAndNeverClip) {
    auto result = SynthesizeRecipe(R"(sound
length 0.2
voice square freq 300 to 150 gain 3 attack 0 release 0   # far too loud, with hard edges
voice noise gain 2 at 0.05 dur 0.1
)",
                                   "Boom");
    ASSERT_TRUE(result.clip) << result.error;
    const auto& s = result.clip->samples;
    EXPECT_NEAR(result.clip->Length(), 0.2, 1.0 / kAudioSampleRate * 2);
    EXPECT_LE(Peak(s), 0.95f + 1e-6f);
    // Minimum attack and release keep the first and last samples near silence.
    EXPECT_LT(std::abs(s.front()), 0.05f);
    EXPECT_LT(std::abs(s.back()), 0.05f);
    EXPECT_EQ(result.clip->name, "Boom");
}

TEST(Synth, MusicLoopsWithoutAClick) {
    auto result = SynthesizeRecipe(R"(music
tempo 120
steps 2
bars 1
track sine gain 0.4 release 0.3
  pattern C4 - E4 G4 | C5 - - -      # the last note rings past the end of the loop
track triangle gain 0.2 pattern C3 . G2 .
)",
                                   "Loop");
    ASSERT_TRUE(result.clip) << result.error;
    const auto& s = result.clip->samples;
    EXPECT_TRUE(result.clip->seamlessLoop);
    EXPECT_EQ(s.size(), size_t(kAudioSampleRate * 2));  // one bar of four beats at 120 bpm
    // The seam from the last sample back to the first is no larger than any step inside the loop.
    EXPECT_LE(std::abs(s.front() - s.back()), LargestStep(s) + 1e-6f);
}

// The samples of each kind of note, taken from the synthesiser as first written: a faster
// synthesiser must make the same floats (a steady note, a sweep with a filter and noise, vibrato,
// and a loop whose last note wraps to its start).
TEST(Synth, MakesTheSameSamplesAsEver) {
    struct Case {
        const char* recipe;
        size_t samples;
        uint64_t hash;
    };
    const Case cases[] = {
        {"sound\nlength 0.2\nvoice sine freq 660 gain 0.5 attack 0.01 release 0.05\n", 9601,
         0x2806a65d80784d7bull},
        {"sound\nlength 0.3\nvoice square freq 300 to 150 gain 0.4 lowpass 2000\n"
         "voice noise gain 0.1 dur 0.05\n",
         14401, 0x9d49b2bc237b9685ull},
        {"sound\nlength 0.25\nvoice saw freq 220 gain 0.3 vibrato 6 0.5 release 0.1\n", 12001,
         0x0e813ea7d449ea1eull},
        {"music\ntempo 120\nsteps 2\nbars 1\ntrack sine gain 0.4 release 0.3\n"
         "  pattern C4 - E4 G4 | C5 - - -\n"
         "track triangle gain 0.2 pattern C3 . G2 .\n",
         96000, 0xe417388f21997cd4ull},
        // A sweep to its own frequency, a voice of no length, one that starts on the last sample.
        {"sound\nlength 0.2\nvoice triangle freq 300 to 300 gain 0.4 vibrato 5 0.3\n"
         "voice sine dur 0 freq 500 to 900\nvoice saw at 0.2 freq 100\n",
         9601, 0x0ea52791cfc62cceull},
        // A release five times the loop: the tail wraps round the loop again and again.
        {"music\ntempo 240\nsteps 1\nbars 1\ntrack square freq 200 to 200 gain 0.3 release 2.5\n"
         "  pattern C4 . . x\n",
         48000, 0xbbd47ab6cb723e01ull},
        // Swept notes in a loop, the held one wrapping.
        {"music\ntempo 150\nsteps 2\nbars 1\ntrack saw freq 200 to 400 gain 0.2 pattern x - . x - - - -\n",
         76800, 0xe6b75d0dcc4a0731ull},
    };
    for (const Case& c : cases) {
        auto result = SynthesizeRecipe(c.recipe, "Same");
        ASSERT_TRUE(result.clip) << result.error;
        EXPECT_EQ(result.clip->samples.size(), c.samples) << c.recipe;
        EXPECT_EQ(SampleHash(result.clip->samples), c.hash) << c.recipe;
    }
}
