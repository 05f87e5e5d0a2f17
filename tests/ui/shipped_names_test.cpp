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

engine::StringTable ShippedTexts() {
    engine::Assets assets(*engine::Assets::FindRoot());
    engine::StringTable texts;
    EXPECT_TRUE(texts.LoadFolder(assets, "text").empty());
    return texts;
}

// Every text of `naming` holds the word that the text `name` gives, in each language but `besides`.
void ExpectEachTextSays(const engine::StringTable& texts, const char* name,
                        const std::vector<const char*>& naming,
                        const std::vector<std::string_view>& besides = {}) {
    for (std::string_view language : engine::kTextLanguages) {
        if (std::find(besides.begin(), besides.end(), language) != besides.end()) continue;
        const std::string* word = texts.Find(name, language);
        ASSERT_NE(word, nullptr) << name << " " << language;
        for (const char* key : naming) {
            const std::string* text = texts.Find(key, language);
            ASSERT_NE(text, nullptr) << key << " " << language;
            EXPECT_NE(Lowered(*text).find(Lowered(*word)), std::string::npos)
                << key << " " << language << ": " << *text << " (" << name << " reads " << *word << ")";
        }
    }
}

// Each place has its name text, and the texts that speak of it say the same word: the Japanese
// tab took 迷宮 where ダンジョン did not fit it while the screen it opened still read ダンジョン, the
// Chinese title read 地下城 under a 地城 tab, and the horde was 獸潮 on the list and 群襲 on the road.
TEST(ShippedTexts, EveryTextThatNamesADungeonCallsItAsItsOwnNameDoes) {
    const engine::StringTable texts = ShippedTexts();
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
    for (const auto& place : places) ExpectEachTextSays(texts, place.name, place.naming);
}

// The loadout has one name in each language: the Japanese screen read ロードアウト where the
// equipment button and its toasts read プリセット, the Korean one 로드아웃 beside 프리셋, and the
// Chinese 配置 beside 預設. The name a cleared rename generates says it too, but in English and
// Korean, whose "Preset 2" and "프리셋 2" are the names older versions stored for a loadout left
// unnamed, which the next start clears (a Japanese or Chinese one stays); the Korean paste question
// keeps its own words, which stand in for any language's.
TEST(ShippedTexts, EveryTextThatNamesTheLoadoutCallsItAsItsDefaultNameDoes) {
    const engine::StringTable texts = ShippedTexts();
    ExpectEachTextSays(
        texts, "ui_loadout",
        {"ui_loadout_title", "equipment_way_loadout", "ui_loadout_notdismantle", "ui_loadout_notmerge",
         "loadout_rename_title", "loadout_load_failed", "loadout_copy_success", "loadout_copy_failed"});
    ExpectEachTextSays(texts, "ui_loadout", {"ui_preset"}, {"en", "ko"});
}

// The critters are critters wherever they are named: the lobby's button, the loadout's module and
// the continue list said Minions, 미니언 and ミニオン of the screen titled Critters, 크리터 and
// クリッター. The Korean take-off question keeps its own words, which stand in for any language's.
TEST(ShippedTexts, EveryTextThatNamesTheCrittersCallsThemAsTheirScreenDoes) {
    const engine::StringTable texts = ShippedTexts();
    ExpectEachTextSays(texts, "minion_main_title",
                       {"academy_name", "loadout_module_minion", "contents_continue_minion"});
    ExpectEachTextSays(texts, "minion_main_title", {"loadout_unequip_all_confirm"}, {"ko"});
}

// The elite stages and their enemies are called as the lobby's tab calls them: the Japanese and
// Korean stage names, guide quests and battle banner said 精鋭 and 정예 under a tab, a profile line
// and a clear guide that said エリート and 엘리트 ("最高エリートステージ" over "精鋭 30: 霧氷の冠").
TEST(ShippedTexts, EveryTextThatNamesTheElitesCallsThemAsTheTabDoes) {
    const engine::StringTable texts = ShippedTexts();
    std::vector<std::string> stageNames;
    for (int stage = 3001; stage <= 3030; ++stage)
        stageNames.push_back("stage_name_" + std::to_string(stage));
    std::vector<const char*> naming = {
        "profile_best_elite",      "clear_guide_elite_stage", "route_Elite",
        "contents_continue_elite", "guide_quest_1009",        "guide_quest_1017",
        "newbie_mission_elite",    "patrol_elite_title",      "elite_incoming",
        "daily_quest_kill_elites", "enemy_desc_1101",         "chipeffect_100",
        "equipment_effect_desc_6"};
    for (const std::string& name : stageNames) naming.push_back(name.c_str());
    ExpectEachTextSays(texts, "stage_type_elite", naming);
}

// A button that takes the player to another screen reads one word in each language: the Japanese
// guide quests and notices said 移動する and the Korean 바로가기 beside the training's and the item
// routes' 移動 and 이동.
TEST(ShippedTexts, EveryButtonThatGoesToAScreenSaysOneWord) {
    const engine::StringTable texts = ShippedTexts();
    for (std::string_view language : engine::kTextLanguages) {
        const std::string* word = texts.Find("ui_go", language);
        ASSERT_NE(word, nullptr) << language;
        for (const char* key : {"guide_quest_shortcut", "notice_action", "newbie_training_go"}) {
            const std::string* text = texts.Find(key, language);
            ASSERT_NE(text, nullptr) << key << " " << language;
            EXPECT_EQ(*text, *word) << key << " " << language;
        }
    }
}

}  // namespace
}  // namespace cb::testing
