#include "modes/dungeons/horde_dungeon_manager.h"

#include "boot/scenes/scene_manager.h"
#include "core/managers/managers.h"
#include "core/managers/unbuilt.h"

namespace cb {

namespace {
constexpr const char* kFeature = "horde dungeon";
}

bool HordeDungeonManager::IsHordeDungeonNow() {
    auto scenes = Managers::Find<SceneManager>();
    return scenes && IsHordeDungeonStage(scenes->CurrentGameMode, scenes->SelectedStageID);
}

int32_t HordeDungeonManager::CurrentStageID() const {
    UNBUILT(kFeature);
    return 0;
}
ETierType HordeDungeonManager::GetHighestAchievedTier() const {
    UNBUILT(kFeature);
    return ETierType::None;
}
void HordeDungeonManager::OnEnemyKilled() { UNBUILT(kFeature); }
bool HordeDungeonManager::IsBuffSystemInitialized() const {
    UNBUILT(kFeature);
    return false;
}
bool HordeDungeonManager::IsBuffActive(int32_t) const {
    UNBUILT(kFeature);
    return false;
}
bool HordeDungeonManager::IsBuffActive(HordeBuffEffectType) const {
    UNBUILT(kFeature);
    return false;
}
std::optional<HordeDailyBuff> HordeDungeonManager::GetActiveBuffByEffectType(HordeBuffEffectType) const {
    UNBUILT(kFeature);
    return std::nullopt;
}
int32_t HordeDungeonManager::GetBuffValueByEffectType(HordeBuffEffectType) const {
    UNBUILT(kFeature);
    return 0;
}
int32_t HordeDungeonManager::GetPromotionCooldownReduction(EUnitType) const {
    UNBUILT(kFeature);
    return 0;
}
int32_t HordeDungeonManager::GetOtherUnitsCardSelectionTotal(EUnitType) const {
    UNBUILT(kFeature);
    return 0;
}
int32_t HordeDungeonManager::GetAttackCountDamageBonus(EUnitType) const {
    UNBUILT(kFeature);
    return 0;
}
int32_t HordeDungeonManager::GetKillCountDamageBonus() const {
    UNBUILT(kFeature);
    return 0;
}
int32_t HordeDungeonManager::GetLevelUpDamageBonus() const {
    UNBUILT(kFeature);
    return 0;
}
int32_t HordeDungeonManager::GetHealthMaintainDamageBonus() const {
    UNBUILT(kFeature);
    return 0;
}
int32_t HordeDungeonManager::GetCriticalHitDamageBonus(EUnitType) const {
    UNBUILT(kFeature);
    return 0;
}
bool HordeDungeonManager::IsHealthMaintainBuffActivated() const {
    UNBUILT(kFeature);
    return false;
}
bool HordeDungeonManager::IsUnitInOverlappingRace(EUnitType) const {
    UNBUILT(kFeature);
    return false;
}
bool HordeDungeonManager::IsUnitInMiddleSlots(EUnitType) const {
    UNBUILT(kFeature);
    return false;
}
void HordeDungeonManager::OnCriticalHit(EUnitType) { UNBUILT(kFeature); }
int32_t HordeDungeonManager::ConsumeCriticalHitStacks(EUnitType) {
    UNBUILT(kFeature);
    return 0;
}
void HordeDungeonManager::OnUnitAttack(EUnitType) { UNBUILT(kFeature); }

std::vector<const HordeDailyBuff*> HordeDungeonManager::CurrentDailyBuffs() const {
    UNBUILT(kFeature);
    return {};
}
bool HordeDungeonManager::IsStagePlayableToday(int32_t) const {
    UNBUILT(kFeature);
    return false;
}
bool HordeDungeonManager::CheckIfNewScoreRecord(int32_t, int32_t) const {
    UNBUILT(kFeature);
    return false;
}
bool HordeDungeonManager::UpdateStageScore(int32_t, int32_t) {
    UNBUILT(kFeature);
    return false;
}
void HordeDungeonManager::MarkPlayedThisWeek() { UNBUILT(kFeature); }

int32_t HordeDungeonManager::CurrentChallenges() const {
    UNBUILT(kFeature);
    return 0;
}
bool HordeDungeonManager::IsLobbyVisitedToday() const {
    UNBUILT(kFeature);
    return true;
}

engine::Task<> HordeDungeonManager::TryEnterHordeLobbyAsync() {
    UNBUILT(kFeature);
    return engine::Task<>::Completed();
}

}  // namespace cb
