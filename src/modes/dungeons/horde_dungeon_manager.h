// The horde dungeon. Built so far: the weekly reset's countdown and the ranking service with its
// reward tables, which the ranking boards read; the rest is what the battle calls.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "boot/scenes/game_mode_type.h"
#include "core/data/shared_enums.h"
#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "engine/values/enum_names.h"
#include "modes/dungeons/horde_ranking_service.h"

namespace cb {

// The daily buffs' effects that the battle reads; each value is stable.
// clang-format off
CB_ENUM(HordeBuffEffectType, int32_t, None = 0, HeroBasicDamage = 1, TurretRangeDamage = 2, ZeusCooldown = 3, ZeusWidth = 4, SnowmanWidth = 5, ApostleBounceCount = 8, CarrierFighter = 9, NinjaBasicDamage = 10, ThorChargeTime = 11, AirmanAttraction = 12, IgniteDuration = 13, ParalysisDuration = 14, SlowDuration = 15, HumanTypeCooldown = 16, MachineTypeCooldown = 17, AncientTypeCooldown = 18, AlienTypeCooldown = 19, NatureTypeCooldown = 20, HeroZeusBounceCount = 22, ZeusDragonDuration = 23, ZeusSnowmanWidth = 24, ThorAirmanDamageRange = 25, TurretCarrierProjectile = 26, BattleshieldAirmanSpeed = 27, BattleshieldSnowmanDuration = 28, HeroCarrierProjectile = 29, TurretGorillaDamageRange = 30, NonOverlapTypeCooldown = 31, OverlapTypeBasicDamage = 32, EdgeUnitsCooldown = 33, MiddleUnitsBasicDamage = 34, CardSelectionDamageBonus = 35, CardSelectionRestriction = 36, BunkerHealthPercent = 37, PromotionCooldownReduction = 38, BunkerHealthLossPowerBonus = 39, DeploySlotReduction = 40, PromotionCardProbability = 41, ChainCardProbability = 42, ComboCardProbability = 43, LeastUsedUnitCardProbability = 44, GlobalCriticalRate = 45, AttackCountDamageBonus = 46, KillCountDamageBonus = 47, LevelUpDamageBonus = 48, HealthMaintainDamageBonus = 49, CriticalHitDamageBonus = 50)
// clang-format on

// One of the day's active buffs.
struct HordeDailyBuff {
    int32_t buffId = 0;
    int32_t currentValue = 0;
    int32_t GetCurrentValue() const { return currentValue; }
};

class HordeDungeonManager : public BaseManager {
public:
    engine::Task<> InitializeAsync() override;

    // Whole seconds to the next Friday 00:00 UTC on the server clock, the weekly reset; 0 without
    // a server clock.
    int32_t GetSecondsUntilNextFriday() const;
    HordeRankingService& RankingService();
    const HordeTierRewardDataSO* GetRankRewardData(ETierType tier, int32_t grade);
    std::map<ECurrencyType, int32_t> GetRankRewards(ETierType tier, int32_t grade);
    const HordeRankRewardDataSO* GetRankRewardData(int32_t rank);
    std::map<ECurrencyType, int32_t> GetRankRewards(int32_t rank);
    int32_t GetRewardIconId(ETierType tier);
    int32_t GetMinClearPoint(ETierType tier, int32_t grade);

    // Buffs that the hero reads by id.
    static constexpr int32_t kHeroRangeBuffId = 100000;
    static constexpr int32_t kHeroCooldownBuffId = 100015;
    static constexpr int32_t kHeroBounceBuffId = 100021;
    static constexpr int32_t kHeroProjectileBuffId = 100028;

    // The horde dungeon's own stages: the horde mode on a stage of 4000 to 4999. Only there do its
    // daily buffs reach the battle.
    static constexpr int32_t kFirstStageId = 4000;
    static constexpr int32_t kLastStageId = 4999;
    static bool IsHordeDungeonStage(GameModeType mode, int32_t stageId) {
        return mode == GameModeType::Horde && stageId >= kFirstStageId && stageId <= kLastStageId;
    }
    // Whether the scene service's mode and chosen stage are the horde dungeon's; no without a scene
    // service.
    static bool IsHordeDungeonNow();

    int32_t CurrentStageID() const;
    // Today's challenges left.
    int32_t CurrentChallenges() const;
    // The lobby was visited on today's server date (or there is no server clock).
    bool IsLobbyVisitedToday() const;
    // The highest horde tier the player has reached; None while there is none.
    ETierType GetHighestAchievedTier() const;
    void OnEnemyKilled();
    // Asks the server to enter the horde dungeon and opens its lobby, or a maintenance notice.
    engine::Task<> TryEnterHordeLobbyAsync();

    bool IsBuffSystemInitialized() const;
    bool IsBuffActive(int32_t buffId) const;
    bool IsBuffActive(HordeBuffEffectType type) const;
    std::optional<HordeDailyBuff> GetActiveBuffByEffectType(HordeBuffEffectType type) const;
    int32_t GetBuffValueByEffectType(HordeBuffEffectType type) const;
    int32_t GetPromotionCooldownReduction(EUnitType unitType) const;
    int32_t GetOtherUnitsCardSelectionTotal(EUnitType excludeUnitType) const;
    int32_t GetAttackCountDamageBonus(EUnitType unitType) const;
    int32_t GetKillCountDamageBonus() const;
    int32_t GetLevelUpDamageBonus() const;
    int32_t GetHealthMaintainDamageBonus() const;
    int32_t GetCriticalHitDamageBonus(EUnitType unitType) const;
    bool IsHealthMaintainBuffActivated() const;
    bool IsUnitInOverlappingRace(EUnitType unitType) const;
    bool IsUnitInMiddleSlots(EUnitType unitType) const;
    void OnCriticalHit(EUnitType unitType);
    int32_t ConsumeCriticalHitStacks(EUnitType unitType);
    void OnUnitAttack(EUnitType unitType);
    // Today's buffs of the horde theme.
    std::vector<const HordeDailyBuff*> CurrentDailyBuffs() const;
    // Stage id / 100 equals today's theme number.
    bool IsStagePlayableToday(int32_t stageId) const;
    // True only when a high score of the stage exists and is lower than the score.
    bool CheckIfNewScoreRecord(int32_t stageId, int32_t score) const;
    // Stores the score when there is none or it is higher, and saves; whether it stored.
    bool UpdateStageScore(int32_t stageId, int32_t score);
    void MarkPlayedThisWeek();

private:
    void OnDestroy() override;

    engine::Ref<HordeRankingService> _rankingService;
};

}  // namespace cb
