// A place the player meets on several screens is called by one name in each language.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"

namespace cb::testing {
namespace {

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The tab names the dungeons; the dungeon screen's title, the level road's milestone and each
// dungeon's own name say the same word. The Japanese tab took 迷宮 where ダンジョン did not fit it,
// while the screen it opened still read ダンジョン, and the Chinese title read 地下城 under a 地城 tab.
TEST(ShippedTexts, EveryTextThatNamesTheDungeonsCallsThemAsTheirTabDoes) {
    engine::Assets assets(*engine::Assets::FindRoot());
    engine::StringTable texts;
    ASSERT_TRUE(texts.LoadFolder(assets, "text").empty());
    const char* const naming[] = {"dungeon_select_title",
                                  "contents_continue_dungeon",
                                  "dungeon_lucky",
                                  "route_Luck",
                                  "currency_desc_LuckyDungeonEntrance",
                                  "route_swarm",
                                  "contents_continue_horde"};
    for (std::string_view language : engine::kTextLanguages) {
        const std::string* name = texts.Find("tab_dungeon", language);
        ASSERT_NE(name, nullptr) << language;
        for (const char* key : naming) {
            const std::string* text = texts.Find(key, language);
            ASSERT_NE(text, nullptr) << key << " " << language;
            EXPECT_NE(Lowered(*text).find(Lowered(*name)), std::string::npos)
                << key << " " << language << ": " << *text << " (the tab reads " << *name << ")";
        }
    }
}

}  // namespace
}  // namespace cb::testing
