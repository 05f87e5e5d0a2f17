#include "modes/dungeons/horde_dungeon_manager.h"

#include "boot/scenes/scene_manager.h"
#include "core/managers/manager_definition.h"
#include "core/managers/managers.h"
#include "core/managers/unbuilt.h"
#include "core/time/server_time_manager.h"
#include "core/time/time_manager.h"

namespace cb {

namespace {
constexpr const char* kFeature = "horde dungeon";
const ManagerRegistration<HordeDungeonManager> kRow("HordeDungeonManager");
}  // namespace

engine::Task<> HordeDungeonManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    co_await RankingService().InitializeAsync();
    co_await BaseManager::InitializeAsync();
}

void HordeDungeonManager::OnDestroy() {
    if (_rankingService) _rankingService->Destroy();
    BaseManager::OnDestroy();
}

int32_t HordeDungeonManager::GetSecondsUntilNextFriday() const {
    auto clock = Managers::Find<ServerTimeManager>();
    if (!clock) return 0;
    return DateTimeUtils::GetSecondsUntilNextFriday(clock->NowUnscaled());
}

HordeRankingService& HordeDungeonManager::RankingService() {
    if (!_rankingService) _rankingService = engine::Ref<HordeRankingService>(new HordeRankingService());
    return *_rankingService;
}

const HordeTierRewardDataSO* HordeDungeonManager::GetRankRewardData(ETierType tier, int32_t grade) {
    return RankingService().GetRankRewardData(tier, grade);
}
std::map<ECurrencyType, int32_t> HordeDungeonManager::GetRankRewards(ETierType tier, int32_t grade) {
    return RankingService().GetRankRewards(tier, grade);
}
const HordeRankRewardDataSO* HordeDungeonManager::GetRankRewardData(int32_t rank) {
    return RankingService().GetRankRewardData(rank);
}
std::map<ECurrencyType, int32_t> HordeDungeonManager::GetRankRewards(int32_t rank) {
    return RankingService().GetRankRewards(rank);
}
int32_t HordeDungeonManager::GetRewardIconId(ETierType tier) {
    return RankingService().GetRewardIconId(tier);
}
int32_t HordeDungeonManager::GetMinClearPoint(ETierType tier, int32_t grade) {
    return RankingService().GetMinClearPoint(tier, grade);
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
