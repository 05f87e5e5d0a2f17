/*
 * Builds the shipped synth recipes and parses the shipped mixer, so a mistake in a content file
 * fails the test run. The audio folder is found from the working directory, and a failed recipe is
 * named with the synthesiser's own error.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/synth.h"
#include "engine/device/atomic_file.h"

namespace fs = std::filesystem;

namespace {
// Tests run inside the build folder: the shipped recipes are in the source tree above it.
fs::path AudioAssets() {
    // The filesystem root is its own parent, so without that check the walk would never end.
    for (fs::path dir = fs::current_path(); !dir.empty() && dir != dir.parent_path();
         dir = dir.parent_path()) {
        if (fs::exists(dir / "CMakeLists.txt") && fs::is_directory(dir / "assets/audio"))
            return dir / "assets/audio";
    }
    return {};
}

// An unreadable file becomes empty text, which the synthesiser refuses, so it still fails the
// test.
std::string Read(const fs::path& p) { return engine::ReadWholeFile(p).value_or(""); }
}  // namespace

TEST(ShippedAudio, EveryRecipeAndTheMixerBuild) {
    fs::path root = AudioAssets();
    ASSERT_FALSE(root.empty());
    int recipes = 0;
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".synth") continue;
        auto result = engine::SynthesizeRecipe(Read(entry.path()), entry.path().stem().string());
        EXPECT_TRUE(result.clip) << entry.path().filename() << ": " << result.error;
        ++recipes;
    }
    // Keeps the test from passing when the folder holds no recipes at all.
    EXPECT_GT(recipes, 0);
    auto mixer = engine::AudioMixer::Parse(Read(root / "Mixers/MainAudioMixer.mixer"), "MainAudioMixer");
    ASSERT_TRUE(mixer.mixer) << mixer.error;
    for (const char* group : {"Master", "Music", "SFX", "UI", "Voice"})
        EXPECT_GE(mixer.mixer->FindGroup(group), 0);
}
