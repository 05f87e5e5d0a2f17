// A count that can be one reads right at one in English: the relic chances listed "1 shards", and
// a mail's, a membership's and the relic vault's counts came down to "1 days left" and "Legendary
// in 1 draws". Their texts name what is counted before the number.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"

namespace cb::testing {
namespace {

TEST(ShippedCounts, ACountThatCanBeOneIsNotFollowedByAPluralInEnglish) {
    engine::Assets assets(*engine::Assets::FindRoot());
    engine::StringTable texts;
    ASSERT_TRUE(texts.LoadFolder(assets, "text").empty());
    // Each shows a count of one at some point: a mail's last day, a membership's, the draw before
    // the Legendary, one mail claimed, a draw of one shard, an item's first star, a critter skill
    // whose table gives it one, and the training's goals of one login, hero upgrade and doubled
    // reward.
    const char* keys[] = {"expires_in_days",
                          "mail_expire_days",
                          "membership_remaining_days",
                          "relic_gacha_legendary_guarantee",
                          "mail_received_count",
                          "relic_gacha_chance_amount",
                          "Probability_Equipment_Effect",
                          "minion_skill_desc_10014",
                          "newbie_mission_login",
                          "newbie_mission_hero",
                          "newbie_mission_double"};
    const std::regex pluralAfterOne(R"(\b1 [A-Za-z]+s\b)");
    for (const char* key : keys) {
        const std::string* text = texts.Find(key, "en");
        ASSERT_NE(text, nullptr) << key;
        const std::string atOne = std::regex_replace(*text, std::regex(R"(\{0\})"), "1");
        EXPECT_FALSE(std::regex_search(atOne, pluralAfterOne)) << key << ": " << atOne;
    }
}

}  // namespace
}  // namespace cb::testing
