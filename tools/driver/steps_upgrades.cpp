// Steps of the upgrades' scenarios: a unit's lobby level as upgrades would leave it, and the hit
// that a unit's level gives it in battle, and the cards that the level lets the offers draw.
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "battle/damage/damage_calculation_manager.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/values/enum_names.h"
#include "meta/upgrades/unit_upgrade_manager.h"

namespace driver {

namespace {

// unit-level TYPE N: the unit's level, as bought.
void UnitLevel(Driver&, const StepArgs& args) {
    auto units = cb::Managers::Find<cb::UnitUpgradeManager>();
    if (!units) throw StepFailed("the unit upgrades are not running");
    auto type = engine::ParseEnum<cb::EUnitType>(args[0]);
    if (!type) throw StepFailed(fmt::format("no unit {}", args[0]));
    cb::UnitUpgradeManager::SavedLevels levels = units->GetUnitLevelsForSave();
    const auto& order = cb::UnitUpgradeManager::SaveOrder();
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == *type) levels[i] = static_cast<int32_t>(ParseNumber(args[1]));
    units->LoadUnitLevels(levels);
}

// unit-hit TYPE remember | unit-hit TYPE rises: the unit has hit in this battle, and the hit that
// its damage starts from (its level's multiplier applied) against the remembered one.
void UnitHit(Driver&, const StepArgs& args) {
    auto type = engine::ParseEnum<cb::EUnitType>(args[0]);
    if (!type) throw StepFailed(fmt::format("no unit {}", args[0]));
    auto damage = cb::Managers::Find<cb::DamageCalculationManager>();
    auto statistics = cb::Managers::Find<cb::GameStatisticsManager>();
    if (!damage || !statistics) throw StepFailed("no battle is running");
    const auto stats = statistics->UnitDamageStatsMap();
    const std::shared_ptr<cb::UnitDamageStats>* record = stats.Find(*type);
    if (!record || !*record || (*record)->AttackCount < 1 || (*record)->TotalDamage <= 0)
        throw StepFailed(fmt::format("the {} has not hit anything in this battle", args[0]));
    const float hit = damage->CalculateBaseDamageOnly(*type, 0, 0, {}, false, false);
    static float remembered = 0;
    if (args[1] == "remember") {
        remembered = hit;
        return;
    }
    if (args[1] != "rises") throw StepFailed("usage: unit-hit TYPE remember|rises");
    if (hit <= remembered)
        throw StepFailed(fmt::format("the {} hits for {}, remembered {}", args[0], hit, remembered));
}

// card-offered CARD yes|no: in this battle, with the card's unit on the field at its top rank and
// the card's parents taken, the offers may draw the card (or may not): what stays is the level gate.
// A placing card is asked of a field without its unit, the only field that may draw it.
void CardOffered(Driver&, const StepArgs& args) {
    constexpr int32_t kTopRank = 99;
    auto cards = cb::CardManager::Find();
    if (!cards) throw StepFailed("no battle is running");
    const cb::CardDataSO* card = cards->GetCardByID(static_cast<int32_t>(ParseNumber(args[0])));
    if (!card) throw StepFailed(fmt::format("no card {}", args[0]));
    std::set<cb::EUnitType> spawned;
    if (card->cardType != cb::ECardType::Spawn) spawned.insert(card->targetUnit);
    const std::map<cb::EUnitType, int32_t> ranks{{card->targetUnit, kTopRank}};
    const std::set<int32_t> acquired(card->parentCardIDs.begin(), card->parentCardIDs.end());
    const auto available = cards->GetAvailableCards({}, &spawned, &ranks, &acquired);
    const bool offered = std::find(available.begin(), available.end(), card) != available.end();
    if (args[1] != "yes" && args[1] != "no") throw StepFailed("usage: card-offered CARD yes|no");
    if (offered != (args[1] == "yes"))
        throw StepFailed(
            fmt::format("card {} is {}among the cards on offer", args[0], offered ? "" : "not "));
}

const StepRegistration kUnitLevel("unit-level", "unit-level TYPE N", 2, 2, &UnitLevel);
const StepRegistration kCardOffered("card-offered", "card-offered CARD yes|no", 2, 2, &CardOffered);
const StepRegistration kUnitHit("unit-hit", "unit-hit TYPE remember|rises", 2, 2, &UnitHit);

}  // namespace

}  // namespace driver
