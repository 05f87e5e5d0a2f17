// The hero skin skills' texts say what the units do: every row with a skill names a text of its own
// unit, and the counts the texts write are the counts the units and their skill settings hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "battle/units/airman/airman_controller.h"
#include "battle/units/carrier/carrier_controller.h"
#include "battle/units/drfrost/drfrost_controller.h"
#include "battle/units/marauder/marauder_controller.h"
#include "battle/units/ninja/ninja_controller.h"
#include "battle/units/thor/thor_controller.h"
#include "battle/units/turret/turret_controller.h"
#include "battle/units/vessel/vessel_controller.h"
#include "engine/assets/string_table.h"
#include "engine/records/json.h"

namespace cb {
namespace {

namespace fs = std::filesystem;

fs::path Assets() {
    for (fs::path dir = fs::current_path(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::exists(dir / "CMakeLists.txt") && fs::is_directory(dir / "assets/text"))
            return dir / "assets";
        if (dir == dir.parent_path()) break;
    }
    return {};
}

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

engine::StringTable SkinTexts() {
    engine::StringTable table;
    std::vector<engine::ContentFault> faults;
    table.Parse(Read(Assets() / "text/skins.txt"), "skins.txt", faults);
    EXPECT_TRUE(faults.empty());
    return table;
}

int ConfigCount(const std::string& file, const std::string& field) {
    const engine::Json config = engine::Json::Parse(Read(Assets() / "tables" / file));
    const engine::Json* value = config.Find(field);
    return value && value->IsNumber() ? static_cast<int>(value->AsInt()) : -1;
}

TEST(HeroSkinSkillTexts, EveryRowWithASkillNamesItsUnitsOwnText) {
    const engine::StringTable texts = SkinTexts();
    int rows = 0;
    for (const auto& file : fs::directory_iterator(Assets() / "tables/skins/hero")) {
        const engine::Json row = engine::Json::Parse(Read(file.path()));
        const std::string key = row.Find("skillDescription")->AsString();
        if (row.Find("skinSkillCategoryType")->AsInt() == 0) {
            EXPECT_EQ(key, "") << file.path();
            continue;
        }
        ++rows;
        const engine::StringTable::Entry* entry = texts.FindEntry(key);
        ASSERT_NE(entry, nullptr) << file.path() << " names " << key;
        for (const std::string& text : entry->texts) {
            EXPECT_NE(text.find("{0}"), std::string::npos) << key << ": " << text;  // the unit
            EXPECT_NE(text.find("{1}"), std::string::npos) << key << ": " << text;  // the skill's value
        }
    }
    EXPECT_GT(rows, 0);
}

// The counts that a text writes out, beside where the battle takes them from.
TEST(HeroSkinSkillTexts, TheirCountsAreTheUnitsOwn) {
    const engine::StringTable texts = SkinTexts();
    struct Case {
        const char* key;
        int count;
        const char* englishPart;  // with %d for the count
    };
    const Case cases[] = {
        {"hero_skin_skill_turret_1", TurretController::kMultiAttackEvery, "every %dth attack"},
        {"hero_skin_skill_drfrost_1", DrFrostController::kMultiAttackEvery, "every %dth blizzard"},
        {"hero_skin_skill_marauder_1", MarauderController::SkinMultiAttackTrigger, "every %dth attack"},
        {"hero_skin_skill_marauder_2",
         ConfigCount("units/MarauderGigaMineConfig.json", "_requiredAttackCount"), "every %d shells"},
        {"hero_skin_skill_dragoon_2", ConfigCount("units/DragoonPenetratingLaserConfig.json", "_hitRequired"),
         "every %d laser hits"},
        {"hero_skin_skill_vessel_1", VesselController::kMultiAttackEvery, "every %dth launch"},
        {"hero_skin_skill_vessel_2",
         ConfigCount("skins/SkinSkillEffectConfig.json", "_vesselRadiationFieldHitThreshold"),
         "every %d vessel hits"},
        {"hero_skin_skill_carrier_1", CarrierController::kSkinBonusEvery, "every %dth launch"},
        {"hero_skin_skill_carrier_bombing",
         ConfigCount("skins/CarrierBombingFormationConfig.json", "_hitThreshold"),
         "every %d interceptor hits"},
        {"hero_skin_skill_ninja_2", NinjaController::REFLECTIVE_SHURIKEN_HIT_REQUIRED, "every %d hits"},
        {"hero_skin_skill_thor_1", ThorController::kMultiAttackEvery, "every %dth attack"},
        {"hero_skin_skill_thor_2", ConfigCount("skins/ThorPulseCircleConfig.json", "_hitRequired"),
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
