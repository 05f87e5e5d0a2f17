#include "engine/audio/clip_preparation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/synth.h"
#include "engine/log/log.h"
#include "support/scratch_folder.h"
#include "support/test_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMusic =
    "music\ntempo 132\nsteps 2\nbars 4\ntrack saw gain 0.3 release 0.4\n  pattern C3 - E3 G3 | C4 . B3 -\n"
    "track noise gain 0.05 lowpass 3000 pattern x . x x\n";
constexpr const char* kOtherMusic = "music\ntempo 90\nsteps 1\nbars 2\ntrack sine gain 0.4 pattern C4 E4\n";

// A content folder of its own with recipes under audio/BGM.
class ClipPreparationTest : public ::testing::Test {
protected:
    ClipPreparationTest() { fs::create_directories(root_ / "audio/BGM"); }
    void Write(const std::string& name, const std::string& recipe) {
        cb::testing::WriteTestFile(root_ / "audio/BGM" / (name + ".synth"), recipe);
    }

    cb::testing::ScratchFolder root_{"clips"};
};

// What a load made ahead gives is what a load of the recipe as it then reads makes itself: the
// same samples when it is unchanged, the new recipe's when it changed meanwhile.
TEST_F(ClipPreparationTest, AClipMadeAheadIsTheClipItsLoadWouldMake) {
    Write("piece", kMusic);
    Write("changed", kMusic);
    Assets assets(root_.Path());
    PrepareClip(assets, "audio/BGM/piece");
    PrepareClip(assets, "audio/BGM/changed");
    PrepareClip(assets, "audio/BGM/piece");  // asked twice: made once, taken once
    Write("changed", kOtherMusic);
    for (const auto& [name, recipe] : {std::pair{"piece", kMusic}, std::pair{"changed", kOtherMusic}}) {
        auto clip = assets.Load<AudioClip>(std::string("audio/BGM/") + name);
        SynthResult made = SynthesizeRecipe(recipe, name);
        ASSERT_TRUE(clip && made.clip) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_TRUE(clip->seamlessLoop);
        EXPECT_EQ(clip->samples, made.clip->samples) << name;
    }
    // Once loaded it is the kept clip; preparing it again makes nothing new.
    auto kept = assets.Load<AudioClip>("audio/BGM/piece");
    PrepareClip(assets, "audio/BGM/piece");
    assets.ClearCache();
    auto again = assets.Load<AudioClip>("audio/BGM/piece");
    ASSERT_TRUE(again);
    EXPECT_NE(again, kept);
    EXPECT_EQ(again->samples, kept->samples);
}

// A broken recipe made ahead is reported by its load, at its line, as an unprepared one is; a
// path with no recipe prepares nothing and its load reports it missing.
TEST_F(ClipPreparationTest, FaultsAreReportedByTheLoadAsEver) {
    Write("broken", "music\ntempo 100\ntrack sine pattern C4 Q9\n");
    Assets assets(root_.Path());
    std::vector<std::string> errors;
    int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    PrepareClip(assets, "audio/BGM/broken");
    PrepareClip(assets, "audio/BGM/absent");
    EXPECT_TRUE(errors.empty()) << "preparing reports nothing";
    EXPECT_FALSE(assets.Load<AudioClip>("audio/BGM/broken"));
    EXPECT_FALSE(assets.Load<AudioClip>("audio/BGM/absent"));
    Log::RemoveSink(sink);
    auto logged = [&](std::string_view what) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& line) { return line.find(what) != std::string::npos; });
    };
    EXPECT_TRUE(logged("broken.synth:3: 'Q9' is not a note")) << ::testing::PrintToString(errors);
    EXPECT_TRUE(logged("missing asset \"audio/BGM/absent\"")) << ::testing::PrintToString(errors);
}

}  // namespace
}  // namespace engine
