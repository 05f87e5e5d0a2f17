// The Ark modules: which are owned and switched on, the effects they have in an Ark battle, and
// the bonuses they add to damage, rewards and prices. Only switched-on modules act; a module
// banned after it was switched on still acts (the list shows it off and locked).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "core/data/shared_enums.h"
#include "modes/ark/ark_tables.h"

namespace cb {

struct ArkSaveDataType;
class ArkDataService;
class UnitController;

class ArkModuleService {
public:
    enum class EModuleStatus : int32_t { Owned = 0, NotOwned = 1, Banned = 2 };

    struct Links {
        std::function<ArkSaveDataType*()> getSaveData;
        std::function<void()> save;
        ArkDataService* data = nullptr;
        std::function<int32_t()> getOwnedCardCount;
        std::function<std::vector<UnitController*>()> getAllSpawnedUnits;
        std::function<bool()> getIsArkMode;
    };
    explicit ArkModuleService(Links links) : _links(std::move(links)) {}

    // ---- ownership ----
    void AddModule(int32_t moduleId);
    void ToggleModule(int32_t moduleId);
    bool IsModuleOwned(int32_t moduleId) const;
    bool IsModuleActive(int32_t moduleId) const;
    EModuleStatus GetModuleStatus(int32_t moduleId, const std::function<bool(int32_t)>& isBanned) const;
    std::vector<const ArkModuleDataSO*> GetActiveModulesByType(EModuleType type) const;
    std::vector<const ArkModuleDataSO*> GetAllActiveModules() const;
    float CalculateModuleEffect(EModuleType type, int32_t effectIndex) const;
    float GetModuleEffectValue(int32_t moduleId, int32_t effectIndex) const;

    // ---- battle effects ----
    bool IsPreGameOverParalysisEffectApplied = false;
    bool IsPreGameOverKnockbackEffectApplied = false;
    void ResetRuntimeState();
    void OnArkRevival(bool revived);
    void UpdateTimeBasedModules(float gameElapsedTime);
    int32_t GetStageStartCardSelectionCount() const;
    void CheckResistanceRateCardSelection(float currentResistanceRate);
    void CheckResistanceRateCooldownReset(float currentResistanceRate);
    bool HasPreGameOverParalysisModule() const;
    float GetPreGameOverParalysisDuration() const;
    bool CheckAndApplyPreGameOverParalysis(float maxProgress);
    bool IsPreGameOverParalysisActive() const;
    void SetPreGameOverParalysisEndTime(float endTime) { _preGameOverParalysisEndTime = endTime; }
    bool HasPreGameOverKnockbackModule() const;
    float GetPreGameOverKnockbackPercent() const;
    bool CheckAndApplyPreGameOverKnockback(float maxProgress);
    bool HasPreGameOverRevival() const;
    float GetGameOverRevivalChance() const;
    bool TryGameOverRevival();
    bool CheckAndApplyPreGameOverRevival(float maxProgress);
    float GetPeriodicParalysisDuration() const;
    float GetEnemyHealthReductionPercent() const;
    // Inert in this mode: its stages keep their enemy counts, and nothing gives a start shield.
    float GetNormalEnemyCountReductionPercent() const { return 0; }
    float GetStartBattleShieldAmount(float) const { return 0; }
    void CheckLowHealthCardSelection(float) {}
    void CheckHealthThresholdCooldownReset(float) {}

    // ---- damage bonuses, as fractions ----
    float GetTimeBasedDamageBonus() const;
    float GetLowHealthDamageBonus(float currentHealthPercent) const;
    float GetModuleCountDamageBonus() const;
    float GetLowResistanceRateDamageBonus(float currentResistanceRate) const;
    float GetHighResistanceRateDamageBonus(float currentResistanceRate) const;
    float GetUnitDamageBonus(EUnitType unitType) const;
    float GetProjectileTypeDamageBonus() const;
    float GetFireTypeDamageBonus() const;
    float GetElectricTypeDamageBonus() const;
    float GetIceTypeDamageBonus() const;
    float GetEnergyTypeDamageBonus() const;
    float GetDebuffedTargetModuleDamageBonus() const;
    float GetConstantDamageBonus() const;
    float GetAfterRevivalDamageBonus() const;
    float GetPeriodicDamageBonus() const;

    // ---- economy ----
    float CalculateModuleAttackBonus() const;
    float GetArkGemRewardBonus() const;
    float GetStageRewardDoubleChanceRate() const;
    bool CheckStageRewardDoubleChance() const;
    int32_t GetSpecialGachaCostCap() const;
    int32_t GetGachaGoldBonus() const;
    int32_t GetStatUpgradeGoldCostCap() const;
    float GetNormalGachaExtraCardChanceRate() const;
    bool CheckNormalGachaExtraCardChance() const;
    int32_t GetGachaExtraSlotCount() const;

    // Draws for the modules' chances (survival, double reward, extra card), 0 to 100: the game's
    // random source unless a test or the driver hands one in.
    static inline std::function<float()> drawPercent;

private:
    static float DrawPercent();
    bool InArk() const { return _links.getIsArkMode && _links.getIsArkMode(); }
    // E(index) summed over the active modules of a kind that carry at least `needed` values.
    float SumOf(EModuleType type, size_t index, size_t needed = 0) const;
    float Percent(EModuleType type) const { return SumOf(type, 0) / 100.0f; }
    int32_t LargestRounded(EModuleType type) const;
    void RequestCardSelections(int32_t rounds) const;
    void FinishCooldownsOfUnits() const;
    void ApplyTimedCooldownBonus(float t);
    void ApplyTimedDamageBonus(float t);
    void ApplyPeriodicParalysis(float t);
    void ApplyPeriodicCardSelection(float t);
    void ApplyPeriodicSlowdown(float t);
    void ApplyPeriodicDamage(float t);
    std::vector<UnitController*> LivingUnits(bool withHero) const;

    Links _links;
    int32_t _timeBasedDamageStacks = 0;
    bool _lowHealthCardSelectionTriggered = false;
    std::set<int32_t> _triggeredResistanceCooldownThresholds;
    bool _preGameOverParalysisTriggered = false;
    bool _preGameOverKnockbackTriggered = false;
    int64_t _lastPreGameOverParalysisFrame = -1;
    int64_t _lastPreGameOverKnockbackFrame = -1;
    float _preGameOverParalysisEndTime = -1;
    bool _preGameOverRevivalAttempted = false;
    bool _hasRevivedThisGame = false;
    bool _timedCooldownBonusTriggered = false;
    float _lastPeriodicDamageBonusTime = 0;
    int32_t _periodicDamageBonusStacks = 0;
    float _lastPeriodicParalysisTime = 0;
    bool _timedDamageBonusTriggered = false;
    std::map<EUnitType, float> _unitDamageBonuses;
    float _lastPeriodicCardSelectionTime = 0;
    int32_t _periodicCardSelectionCount = 0;
    float _lastEnemySlowdownTime = 0;
    float _lastPeriodicEnemyDamageTime = 0;
};

// Half to even, as every count and price of the modules is rounded.
int32_t RoundHalfEven(float value);

}  // namespace cb
