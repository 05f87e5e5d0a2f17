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

bool UnitLinks::HasCurrentBunker() {
    auto bases = Managers::Find<BaseSystemManager>();
    return bases && bases->CurrentBase();
}
bool UnitLinks::IsBunkerActive() {
    auto bases = Managers::Find<BaseSystemManager>();
    return bases && bases->IsBaseActive();
}
engine::Vec2 UnitLinks::BunkerPosition() {
    auto bases = Managers::Find<BaseSystemManager>();
    return bases ? bases->BasePosition() : engine::Vec2{};
}
float UnitLinks::BunkerHealthRatio() {
    auto bases = Managers::Find<BaseSystemManager>();
    if (!bases || !bases->CurrentBase()) return 1;
    const float max = BattleNeighbours::BunkerMaxHealth(bases->CurrentBase());
    return max > 0 ? BattleNeighbours::BunkerHealth(bases->CurrentBase()) / max : 1;
}

bool UnitLinks::HasCardService() { return static_cast<bool>(Managers::Find<CardManager>()); }
int32_t UnitLinks::AcquiredCardCount() {
    auto cards = Managers::Find<CardManager>();
    return cards ? cards->AcquiredCardCount() : 0;
}
void UnitLinks::ApplyVanguardSeasonCardsToUnit(UnitController* unit) {
    if (auto cards = Managers::Find<CardManager>())
        cards->ApplyVanguardSeasonCardsToUnit(engine::Ref<UnitController>(unit));
}

}  // namespace cb
