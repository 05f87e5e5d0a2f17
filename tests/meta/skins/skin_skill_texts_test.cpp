// The hero skin skills' texts say what the units do: every row with a skill names a text of its own
// unit, and the counts the texts write are the counts the units and their skill settings hold.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "battle/units/airman/airman_controller.h"
#include "battle/units/carrier/carrier_bombing_formation_config_so.h"
#include "battle/units/carrier/carrier_controller.h"
#include "battle/units/dragoon/penetrating_laser_controller.h"
#include "battle/units/drfrost/drfrost_controller.h"
#include "battle/units/marauder/marauder_controller.h"
#include "battle/units/ninja/ninja_controller.h"
#include "battle/units/thor/thor_controller.h"
#include "battle/units/thor/thor_pulse_circle_config.h"
#include "battle/units/turret/turret_controller.h"
#include "battle/units/vessel/vessel_controller.h"
#include "core/assets/resource_manager.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/assets.h"
#include "engine/records/json.h"
#include "meta/skins/skin_skill_effect_config_so.h"
#include "support/game_texts.h"

namespace cb {
namespace {

// The Bruiser's own setting: its template names no other.
constexpr std::string_view kGigaMineConfigPath = "SOs/SO/Marauder/GigaMineConfig";

engine::Assets& GameAssets() { return *engine::Assets::Current(); }

engine::Json Table(std::string_view path) {
    return engine::Json::Parse(GameAssets().Load<engine::TextAsset>(path)->text);
}

// A count of a skill setting, read from where the game finds that setting's path.
int ConfigCount(std::string_view gamePath, std::string_view field) {
    const engine::Json config = Table(ResourceManager::ResolvePath(gamePath));
    const engine::Json* value = config.Find(field);
    return value && value->IsNumber() ? static_cast<int>(value->AsInt()) : -1;
}

TEST(HeroSkinSkillTexts, EveryRowWithASkillNamesItsUnitsOwnText) {
    const engine::StringTable texts = testing::GameTexts();
    int rows = 0;
    for (const auto& [path, file] : GameAssets().LoadFolder<engine::TextAsset>("tables/skins/hero")) {
        const engine::Json row = engine::Json::Parse(file->text);
        const std::string key = row.Find("skillDescription")->AsString();
        if (row.Find("skinSkillCategoryType")->AsInt() == 0) {
            EXPECT_EQ(key, "") << path;
            continue;
        }
        ++rows;
        const engine::StringTable::Entry* entry = texts.FindEntry(key);
        ASSERT_NE(entry, nullptr) << path << " names " << key;
        for (const std::string& text : entry->texts) {
            EXPECT_NE(text.find("{0}"), std::string::npos) << key << ": " << text;  // the unit
            EXPECT_NE(text.find("{1}"), std::string::npos) << key << ": " << text;  // the skill's value
            // A value that ends the text keeps to the words before it (a no-break space), so that a
            // wrapped text never ends on a lone "1".
            const size_t value = text.find("{1}");
            if (value != std::string::npos && value > 0 && text.find(' ', value) == std::string::npos)
                EXPECT_NE(text[value - 1], ' ') << key << ": a line may break before the value: " << text;
        }
    }
    EXPECT_GT(rows, 0);
}

// The counts that a text writes out, beside where the battle takes them from.
TEST(HeroSkinSkillTexts, TheirCountsAreTheUnitsOwn) {
    const engine::StringTable texts = testing::GameTexts();
    struct Case {
        const char* key;
        int count;
        const char* englishPart;  // with %d for the count
    };
    const Case cases[] = {
        {"hero_skin_skill_turret_1", TurretController::kMultiAttackEvery, "every %dth attack"},
        {"hero_skin_skill_drfrost_1", DrFrostController::kMultiAttackEvery, "every %dth blizzard"},
        {"hero_skin_skill_marauder_1", MarauderController::SkinMultiAttackTrigger, "every %dth attack"},
        {"hero_skin_skill_marauder_2", ConfigCount(kGigaMineConfigPath, "_requiredAttackCount"),
         "every %d shells"},
        {"hero_skin_skill_dragoon_2", ConfigCount(PenetratingLaserController::kConfigPath, "_hitRequired"),
         "every %d laser hits"},
        {"hero_skin_skill_vessel_1", VesselController::kMultiAttackEvery, "every %dth launch"},
        {"hero_skin_skill_vessel_2",
         ConfigCount(SkinSkillEffectConfigSO::kPath, "_vesselRadiationFieldHitThreshold"),
         "every %d vessel hits"},
        {"hero_skin_skill_carrier_1", CarrierController::kSkinBonusEvery, "every %dth launch"},
        {"hero_skin_skill_carrier_bombing",
         ConfigCount(CarrierBombingFormationConfigSO::kPath, "_hitThreshold"), "every %d interceptor hits"},
        {"hero_skin_skill_ninja_2", NinjaController::REFLECTIVE_SHURIKEN_HIT_REQUIRED, "every %d hits"},
        {"hero_skin_skill_thor_1", ThorController::kMultiAttackEvery, "every %dth attack"},
        {"hero_skin_skill_thor_2", ConfigCount(ThorPulseCircleConfigSO::kPath, "_hitRequired"),
         "every %d hammer hits"},
        {"hero_skin_skill_airman_1", AirManController::kAttacksPerMultiAttack, "every %dth attack"},
    };
    for (const Case& c : cases) {
        const std::string* english = texts.Find(c.key, "en");
        ASSERT_NE(english, nullptr) << c.key;
        char part[64];
        std::snprintf(part, sizeof part, c.englishPart, c.count);
        EXPECT_NE(english->find(part), std::string::npos)
            << c.key << " \"" << *english << "\" lacks \"" << part << '"';
    }
}

}  // namespace
}  // namespace cb
