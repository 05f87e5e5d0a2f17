// A place the player meets on several screens is called by one name in each language.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"

namespace cb::testing {
namespace {

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Each place has its name text, and the texts that speak of it say the same word: the Japanese
// tab took 迷宮 where ダンジョン did not fit it while the screen it opened still read ダンジョン, the
// Chinese title read 地下城 under a 地城 tab, and the horde was 獸潮 on the list and 群襲 on the road.
TEST(ShippedTexts, EveryTextThatNamesADungeonCallsItAsItsOwnNameDoes) {
    engine::Assets assets(*engine::Assets::FindRoot());
    engine::StringTable texts;
    ASSERT_TRUE(texts.LoadFolder(assets, "text").empty());
    const struct {
        const char* name;
        std::vector<const char*> naming;
    } places[] = {
        {"tab_dungeon",
         {"dungeon_select_title", "contents_continue_dungeon", "dungeon_lucky", "route_Luck",
          "currency_desc_LuckyDungeonEntrance", "route_swarm", "contents_continue_horde"}},
        {"dungeon_lucky", {"route_Luck", "currency_desc_LuckyDungeonEntrance"}},
        {"dungeon_horde", {"route_swarm", "contents_continue_horde", "profile_unlock_hordetierunlocked"}},
    };
    for (const auto& place : places)
        for (std::string_view language : engine::kTextLanguages) {
            const std::string* name = texts.Find(place.name, language);
            ASSERT_NE(name, nullptr) << place.name << " " << language;
            for (const char* key : place.naming) {
                const std::string* text = texts.Find(key, language);
                ASSERT_NE(text, nullptr) << key << " " << language;
                EXPECT_NE(Lowered(*text).find(Lowered(*name)), std::string::npos)
                    << key << " " << language << ": " << *text << " (" << place.name << " reads " << *name
                    << ")";
            }
        }
}

}  // namespace
}  // namespace cb::testing
