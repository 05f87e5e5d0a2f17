/*
 * Looks up a battle service at the moment of each question and turns its absence into a neutral
 * answer, so that callers need no null checks of their own. Nothing is kept between calls. The
 * bunker and card questions come in pairs: the form without arguments finds the service and hands
 * it to the form that takes a pointer, which holds the rule. A caller that already has the service
 * uses the second form and saves the look-up.
 */
#include "battle/units/unit_links.h"

#include "battle/bunker/progress/bunker_skill_manager.h"
#include "battle/bunker/progress/bunker_skin_manager.h"
#include "battle/bunker/progress/bunker_upgrade_manager.h"
#include "battle/cards/card_manager.h"
#include "battle/flow/battle_neighbours.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/units/unit_controller.h"
#include "core/managers/managers.h"

namespace cb {

float UnitLinks::BunkerSkillHeroDamageBonus() {
    auto skills = Managers::Find<BunkerSkillManager>();
    return skills ? skills->TotalHeroDamageBonus() : 0;
}
float UnitLinks::BunkerSkinAttackIncrease() {
    auto skins = Managers::Find<BunkerSkinManager>();
    return skins ? skins->TotalBunkerSkinAttackIncrease() : 0;
}
int32_t UnitLinks::BunkerUpgradeAttackIncrease() {
    auto upgrades = Managers::Find<BunkerUpgradeManager>();
    return upgrades ? upgrades->TotalBaseAttackIncrease() : 0;
}
int32_t UnitLinks::BunkerUpgradeCriticalDamageIncrease() {
    auto upgrades = Managers::Find<BunkerUpgradeManager>();
    return upgrades ? upgrades->TotalCriticalDamageIncrease() : 0;
}

bool UnitLinks::HasCurrentBunker() { return HasCurrentBunker(Managers::Find<BaseSystemManager>().Get()); }
bool UnitLinks::HasCurrentBunker(const BaseSystemManager* bases) { return bases && bases->CurrentBase(); }
// Asks the service for its own active state, which is a different question from whether a current
// bunker exists.
bool UnitLinks::IsBunkerActive() {
    auto bases = Managers::Find<BaseSystemManager>();
    return bases && bases->IsBaseActive();
}
engine::Vec2 UnitLinks::BunkerPosition() { return BunkerPosition(Managers::Find<BaseSystemManager>().Get()); }
// Without the service the answer is a default Vec2, which looks like any real position;
// HasCurrentBunker tells the two apart.
engine::Vec2 UnitLinks::BunkerPosition(const BaseSystemManager* bases) {
    return bases ? bases->BasePosition() : engine::Vec2{};
}
float UnitLinks::BunkerHealthRatio() { return BunkerHealthRatio(Managers::Find<BaseSystemManager>().Get()); }
// No bunker counts as full health.
float UnitLinks::BunkerHealthRatio(const BaseSystemManager* bases) {
    return CurrentBunkerHealthRatio(bases).value_or(1);
}
// Follows the same rule as BunkerHealthRatio, but asks for the current bunker again at each step.
float UnitLinks::OldBunkerHealthRatio(const BaseSystemManager* bases) {
    if (!bases || !bases->CurrentBase()) return 1;
    const float max = BattleNeighbours::BunkerMaxHealth(bases->CurrentBase());
    return max > 0 ? BattleNeighbours::BunkerHealth(bases->CurrentBase()) / max : 1;
}
// Health 30 of 120 gives 0.25. A maximum of 0 or less gives 1, which avoids the division, while a
// missing bunker gives none. The ratio is not clamped.
std::optional<float> UnitLinks::CurrentBunkerHealthRatio(const BaseSystemManager* bases) {
    const BaseController* bunker = bases ? bases->CurrentBase() : nullptr;
    if (!bunker) return std::nullopt;
    const float max = BattleNeighbours::BunkerMaxHealth(bunker);
    return max > 0 ? BattleNeighbours::BunkerHealth(bunker) / max : 1;
}

// Separates a battle without cards acquired from one without the service, since AcquiredCardCount
// gives 0 for both.
bool UnitLinks::HasCardService() { return static_cast<bool>(Managers::Find<CardManager>()); }
int32_t UnitLinks::AcquiredCardCount() { return AcquiredCardCount(Managers::Find<CardManager>().Get()); }
int32_t UnitLinks::AcquiredCardCount(const CardManager* cards) {
    return cards ? cards->AcquiredCardCount() : 0;
}
void UnitLinks::ApplyVanguardSeasonCardsToUnit(UnitController* unit) {
    if (auto cards = Managers::Find<CardManager>())
        cards->ApplyVanguardSeasonCardsToUnit(engine::Ref<UnitController>(unit));
}

}  // namespace cb
