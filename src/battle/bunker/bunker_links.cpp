/*
 * Forwards the bunker's requests to other battle services and turns a missing service into a
 * harmless answer: an empty list, false, no value or no action. Chip reads share one filtered
 * visitor; one path collects the matches into a vector, the other adds them up directly. The class
 * holds no state, so each call looks its service up again and a service that appears later is
 * picked up.
 */
#include "battle/bunker/bunker_links.h"

#include "battle/enemies/battle_links.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_controller.h"
#include "core/managers/managers.h"
#include "meta/chips/chip_effect_manager.h"
#include "services/analytics/analytics_event_logger.h"
#include "tutorial/tutorial_manager.h"

namespace cb {

namespace {
// Calls visit with each global chip effect of one kind, in the chip service's order.
template <typename Visit>
void VisitGlobalChipEffects(int32_t effectType, Visit visit) {
    if (auto chips = Managers::Find<ChipEffectManager>())
        for (const AppliedChipEffect& effect : chips->GlobalChipEffects())
            if (static_cast<int32_t>(effect.effectType) == effectType)
                visit(BunkerLinks::ChipEffect{effect.effectValue, effect.subEffectValue});
}
}  // namespace

std::vector<BunkerLinks::ChipEffect> BunkerLinks::GlobalChipEffects(int32_t effectType) {
    std::vector<ChipEffect> list;
    VisitGlobalChipEffects(effectType, [&](const ChipEffect& effect) { list.push_back(effect); });
    return list;
}

bool BunkerLinks::HasDamageCalculator() { return BattleLinks::HasDamageCalculator(); }
float BunkerLinks::BaseAttackPower() { return BattleLinks::BaseAttackPower(); }
void BunkerLinks::ShowDefenseText(const std::string& key, engine::Vec2 position) {
    BattleLinks::ShowDefenseText(key, position);
}
void BunkerLinks::AccelerateAllUnitCooldowns(float percent) {
    // The units are copied into handles before the first cooldown is changed, and each handle is
    // tested right before its use. A unit that disappears because of an earlier one in the list is
    // then skipped.
    auto slots = Managers::Find<UnitSpawnManager>();
    if (!slots) return;
    std::vector<engine::Ref<UnitController>> units;
    for (UnitController* unit : slots->GetAllSpawnedUnits()) units.emplace_back(unit);
    for (auto& unit : units)
        if (unit && unit->IsAlive()) unit->AccelerateCooldown(percent);
}

bool BunkerLinks::IsPunchKingRunInProgress() { return BattleModes::Of(GameModeType::PunchKing).IsInGame(); }
// An empty result means no buff, which a caller can tell apart from a buff of 0. The number stays
// in percent: a buff value of 15 comes back as 15.0, not 0.15.
std::optional<float> BunkerLinks::HordeBunkerHealthPercent() {
    const BattleMode& horde = BattleModes::Of(GameModeType::Horde);
    if (!horde.IsBuffSystemInitialized()) return std::nullopt;
    std::optional<int32_t> buff = horde.ActiveBuffValue(HordeBuffEffectType::BunkerHealthPercent);
    if (!buff) return std::nullopt;
    return static_cast<float>(*buff);
}
// The key is taken by value because the coroutine keeps its own parameters across the wait, when a
// caller's string could be gone.
engine::Task<bool> BunkerLinks::ShowTutorialTextAsync(std::string key) {
    auto tutorial = Managers::Find<TutorialManager>();
    if (!tutorial) co_return false;
    co_await tutorial->ShowExtraTextAsync(std::move(key));
    co_return true;
}
void BunkerLinks::LogTutorialStep(std::string eventName) {
    AnalyticsEventLogger::LogEvent(std::move(eventName));
}

namespace bunker_chips {
// Summed where they stand: the bunker's health asks for its chips' sum every frame.
Sums Sum(int32_t effectType) {
    // Starts at zero, so no match gives {0, 0}. Effects of (10, 1) and (5, 2) give {15, 3}.
    Sums sums;
    VisitGlobalChipEffects(effectType, [&](const BunkerLinks::ChipEffect& effect) {
        sums.value += effect.effectValue;
        sums.sub += effect.subEffectValue;
    });
    return sums;
}
}  // namespace bunker_chips

}  // namespace cb
