// The levels of the six bunker skills. A skill is learned (level 1) when the bunker level reaches
// its unlock level, then raised one level at a time for BunkerRare. The battle asks each skill's
// effect value; the bunker health and the hero's damage take one bonus percentage that grows with
// every learned level. In the Ark and duel modes no bunker skill exists.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/records/fields.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_type.h"

namespace cb {

class BunkerUpgradeManager;
class CurrencyManager;
class SaveDataManager;

CB_ENUM(EBunkerSkillType, int32_t, BunkerTrap = 0, TrapAreaDamage = 1, BunkerDamageReduction = 2,
        BarrierDamage = 3, CrippleBarrier = 4, DodgeChance = 5)

// One skill of "ScriptableObjects/BunkerSkillSystemData".
struct BunkerSkillSystemDataSO {
    EBunkerSkillType skillType = EBunkerSkillType::BunkerTrap;
    std::string skillDescription;  // a text key holding "{0}"
    int32_t skillUnlockUpgradeLevel = 0;
    float baseValue = 0;
    float valueIncrement = 0;
    FIELDS(skillType, skillDescription, skillUnlockUpgradeLevel, baseValue, valueIncrement)
};

// The price of one skill level, shared by all skills ("ScriptableObjects/BunkerSkillUpgradeSystemData").
struct BunkerSkillUpgradeSystemDataSO {
    int32_t currentSkillLevel = 0;  // the level that this row sells
    ECurrencyType costType{};
    int32_t costValue = 0;
    FIELDS(currentSkillLevel, costType, costValue)
};

struct BunkerSkillLevelSaveData {
    int32_t skillType = 0;
    int32_t level = 0;
    FIELDS(skillType, level)
};
struct BunkerSkillSaveDataType {
    std::vector<BunkerSkillLevelSaveData> skillLevels;
    FIELDS(skillLevels)
};

class BunkerSkillManager : public BaseManager {
public:
    static constexpr std::string_view kSkillTablePath = "ScriptableObjects/BunkerSkillSystemData";
    static constexpr std::string_view kPriceTablePath = "ScriptableObjects/BunkerSkillUpgradeSystemData";

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    bool IsSkillUnlocked(EBunkerSkillType skill) const;
    int32_t GetSkillLevel(EBunkerSkillType skill) const;
    float GetSkillEffectValue(EBunkerSkillType skill) const;
    float GetNextSkillEffectValue(EBunkerSkillType skill) const;
    const BunkerSkillUpgradeSystemDataSO* GetSkillUpgradeData(int32_t targetLevel) const;
    const BunkerSkillUpgradeSystemDataSO* GetNextUpgradeRequirement(EBunkerSkillType skill) const;
    bool HasSufficientCurrency(const BunkerSkillUpgradeSystemDataSO* price) const;
    bool CanUpgradeSkill(EBunkerSkillType skill) const;
    const BunkerSkillSystemDataSO* GetSkillSystemData(EBunkerSkillType skill) const;
    std::vector<EBunkerSkillType> GetSkillsOrderedByUnlockLevel() const;
    float TotalHealthIncreaseBonus() const;
    float TotalHeroDamageBonus() const { return TotalHealthIncreaseBonus(); }

    engine::Task<bool> TryUpgradeSkillAsync(EBunkerSkillType skill);
    // Learns every skill whose unlock level the bunker has reached; the skills it taught.
    std::vector<EBunkerSkillType> CheckAndUnlockSkills();
    void UnlockSkill(EBunkerSkillType skill) { _skillLevels[skill] = 1; }
    // Takes back skills that a rolled-back bunker batch taught.
    void ForgetSkills(const std::vector<EBunkerSkillType>& skills);
    void LoadBunkerSkillDataAsync();
    engine::Task<> LoadBunkerSkillProgressAsync();
    engine::Task<> SaveBunkerSkillProgressAsync();
    std::shared_ptr<BunkerSkillSaveDataType> BuildSaveRecord() const;

    // Test and loading hooks.
    void SetTables(std::vector<BunkerSkillSystemDataSO> skills,
                   std::vector<BunkerSkillUpgradeSystemDataSO> prices);
    void SetSkillLevel(EBunkerSkillType skill, int32_t level) { _skillLevels[skill] = level; }

    engine::Signal<EBunkerSkillType> OnSkillUpgradeCompleted;

private:
    bool IsSuppressedMode() const;

    std::map<EBunkerSkillType, int32_t> _skillLevels;
    std::vector<BunkerSkillSystemDataSO> _skillRows;  // load order, one per skill
    std::vector<BunkerSkillUpgradeSystemDataSO> _skillUpgradeData;
    engine::Ref<BunkerUpgradeManager> _bunkerUpgradeManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<SaveDataManager> _saveDataManager;
};

}  // namespace cb
