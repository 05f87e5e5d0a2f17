// The card table as the Stormcaller, the Gale, the Shade and the Drifter meet it: every effect of
// their cards reaches a rule of their processor, and none of the kinds that a processor reports as
// applied while changing nothing is offered.
#include <gtest/gtest.h>

#include <set>

#include "battle/units/effects/card_effect_processor.h"
#include "engine/assets/assets.h"
#include "engine/device/atomic_file.h"
#include "engine/records/record_json.h"
#include "engine/values/enum_names.h"

namespace cb::testing {
namespace {

struct TableCard {
    int32_t cardID = 0;
    int32_t targetUnit = 0;
    std::vector<std::string> effectTypes;
    FIELDS(cardID, targetUnit, effectTypes)
};
struct TableCards {
    std::vector<TableCard> datas;
    FIELDS(datas)
};

TEST(StormWindStarCardsTest, CardsCarryOnlyKindsThatChangeTheirUnit) {
    auto root = engine::Assets::FindRoot();
    ASSERT_TRUE(root.has_value());
    const TableCards table = engine::ReadJsonText<TableCards>(
        engine::ReadWholeFile(*root / "tables" / "cards" / "CardData.json").value_or(""));
    const std::map<EUnitType, std::set<ECardEffectType>> idle = {
        {EUnitType::Templer,
         {ECardEffectType::CommonDecreaseCooltime, ECardEffectType::TemplerIncreaseStormSpeed,
          ECardEffectType::TemplerModifyMiniLightningDamage}},
        {EUnitType::Ninja, {ECardEffectType::NinjaPlaceFloatingMineOnAttack}},
        {EUnitType::AirMan, {ECardEffectType::CommonDecreaseCooltime}},
        {EUnitType::Vessel, {ECardEffectType::VesselIncreaseSmallVesselDamage}},
    };
    int checked = 0;
    for (const TableCard& card : table.datas) {
        const auto unit = static_cast<EUnitType>(card.targetUnit);
        auto found = idle.find(unit);
        if (found == idle.end()) continue;
        ICardEffectProcessor* processor = CardEffectProcessorFactory::GetProcessor(unit);
        ASSERT_NE(processor, nullptr);
        for (const std::string& name : card.effectTypes) {
            auto type = engine::ParseEnum<ECardEffectType>(name);
            ASSERT_TRUE(type.has_value()) << card.cardID << " " << name;
            EXPECT_TRUE(processor->SupportsEffect(*type)) << card.cardID << " " << name;
            EXPECT_FALSE(found->second.contains(*type)) << card.cardID << " " << name;
            ++checked;
        }
    }
    EXPECT_GT(checked, 30);
}

}  // namespace
}  // namespace cb::testing
