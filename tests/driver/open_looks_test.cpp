#include "driver/open_looks.h"

#include <gtest/gtest.h>

#include <string>

namespace driver {
namespace {

constexpr const char* kList =
    "# A comment, and a blank line.\n"
    "\n"
    "guild/lobby.play crowd overlap  the members walk freely\n"
    "shops/packs.play packs small-type the pack's ribbon\n"
    "ja:* * cut-text not yet played clean in Japanese\n";

// A kept fault spares its own kind in its own shot of its own script, wherever the script is run
// from and in every language; the same kind in another shot or script, and another kind in its
// shot, still fail. A language's line spares its kind in every shot shown in that language alone.
TEST(OpenLooksTest, SparesOnlyItsKindInItsShotOfItsScript) {
    std::string error;
    const OpenLooks looks = OpenLooks::Parse(kList, &error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(looks.Entries().size(), 3u);
    EXPECT_EQ(looks.Entries()[0].reason, "the members walk freely");
    const std::string overlap = "overlap: Stage/Walk/A/Name overlaps the text Stage/Walk/B/Name";
    EXPECT_TRUE(looks.Spares("tests/scenarios/guild/lobby.play", "crowd", "ko", overlap));
    EXPECT_TRUE(looks.Spares("guild/lobby.play", "crowd", "en", overlap));
    EXPECT_FALSE(looks.Spares("tests/scenarios/guild/lobby.play", "raid", "en", overlap));
    EXPECT_FALSE(looks.Spares("tests/scenarios/other/lobby.play", "crowd", "en", overlap));
    EXPECT_FALSE(
        looks.Spares("tests/scenarios/guild/lobby.play", "crowd", "en", "small type: Stage/Title at 30.0"));
    EXPECT_FALSE(looks.Spares("tests/scenarios/guild/lobby.play", "crowd", "en", "overlapping: Stage/Title"));
    const std::string cut = "cut text: Shop/Name runs out of its sides";
    EXPECT_TRUE(looks.Spares("tests/scenarios/shops/gold.play", "gold_rows", "ja", cut));
    EXPECT_FALSE(looks.Spares("tests/scenarios/shops/gold.play", "gold_rows", "ko", cut));
    EXPECT_FALSE(looks.Spares("tests/scenarios/shops/gold.play", "gold_rows", "ja", overlap));
}

// A line of an unknown kind, one that gives no reason, and one for every script or shot in every
// language are refused by their number.
TEST(OpenLooksTest, RefusesALineWithoutAKnownKindOrAReason) {
    for (const char* line :
         {"guild/lobby.play crowd overlaps the members walk\n", "guild/lobby.play crowd overlap\n",
          "guild/lobby.play\n", "* * overlap every shot\n", "guild/lobby.play * overlap every shot\n"}) {
        std::string error;
        const OpenLooks looks = OpenLooks::Parse(std::string("# first\n") + line, &error);
        EXPECT_TRUE(error.starts_with("line 2 is not")) << line << error;
        EXPECT_TRUE(looks.Entries().empty()) << line;
    }
}

}  // namespace
}  // namespace driver
