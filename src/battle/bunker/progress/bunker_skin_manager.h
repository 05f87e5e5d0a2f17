// The player's bunker skins. A skin is a family of table rows, one per rank: a token of the skin's
// own currency unlocks it, one unit of either of two currencies raises its rank, one skin is
// equipped (it decides the bunker's body in battle), and the skills of unlocked skins sit in three
// slots. Every unlocked skin adds its rank's health bonus to the bunker and the same amount to the
// base attack. From rank 5 on, the skin's tokens turn into its second currency.
//
// A skin is named by its text id (all its ranks) or by one row's numeric id (one rank); saved
// state and slots hold row ids and follow the skin to its current rank.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "core/managers/base_manager.h"
#include "core/managers/change_version.h"
#include "engine/records/fields.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "engine/values/date_time.h"
#include "engine/values/enum_names.h"
#include "engine/values/ordered_map.h"
#include "meta/presets/typed_preset_result.h"
#include "player/currency/currency_type.h"

namespace cb {

class CurrencyManager;
class SaveDataManager;
class ResourceManager;

CB_ENUM(EBunkerSkinSkillType, int32_t, None = 0, MagicCircleSlow = 1, KnockbackPush = 2, PeriodicShield = 3,
        CounterAttackAOE = 4)

// One skin at one rank, a row of "ScriptableObjects/BunkerSkinData".
struct BunkerSkinDataSO {
    int32_t id = 0;
    std::string skinId;
    ESkinRarity rarity = ESkinRarity::Legendary;
    std::string desc;  // a text key holding "{value}"
    EBunkerSkinSkillType skillType = EBunkerSkinSkillType::None;
    float skillValue = 0;
    int32_t rank = 1;
    float addMaxHp = 0;
    ECurrencyType costType1{};
    ECurrencyType costType2{};
    int32_t bunkerId = 1;
    FIELDS(id, skinId, rarity, desc, skillType, skillValue, rank, addMaxHp, costType1, costType2, bunkerId)
};

struct UnlockedBunkerSkinData {
    std::string groupKey;  // the skin's text id
    int32_t skinId = 0;    // the row of its current rank
    int32_t rank = 1;
    engine::DateTime unlockTime;
};

struct EquippedBunkerSkinSkill {
    int32_t skinId = 0;  // a row id, kept at the skin's current rank
    int32_t slotIndex = 0;
};

struct UnlockedBunkerSkinSaveData {
    std::string groupKey;
    int32_t skinId = 0;
    int32_t rank = 1;
    int64_t unlockTime = 0;
    FIELDS(groupKey, skinId, rank, unlockTime)
};
struct EquippedBunkerSkinSkillSaveData {
    int32_t skinId = 0;
    int32_t slotIndex = 0;
    FIELDS(skinId, slotIndex)
};
struct BunkerSkinSaveDataType {
    std::vector<UnlockedBunkerSkinSaveData> unlockedSkins;
    std::vector<EquippedBunkerSkinSkillSaveData> equippedSkills;
    int32_t equippedSkinId = 0;
    FIELDS(unlockedSkins, equippedSkills, equippedSkinId)
};

// The bunker's part of a loadout preset: the three skill slots.
struct BunkerSkillPresetData {
    std::vector<EquippedBunkerSkinSkillSaveData> equippedSkills;
    FIELDS(equippedSkills)
};

class BunkerSkinManager : public BaseManager {
public:
    static constexpr std::string_view kTablePath = "ScriptableObjects/BunkerSkinData";
    static constexpr std::string_view kFirstUnlockKey = "RedDot.FirstUnlock.BunkerSkin";
    static constexpr int32_t kSlotCount = 3;
    static constexpr int32_t kConversionRank = 5;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // Rows and ranks.
    std::string GetSkinGroupKey(const std::string& skinId) const { return skinId; }
    const BunkerSkinDataSO* GetSkinData(const std::string& skinId) const;
    const BunkerSkinDataSO* GetSkinData(int32_t id) const;
    const BunkerSkinDataSO* GetNextSkinData(const std::string& skinId) const;
    const BunkerSkinDataSO* GetNextSkinData(int32_t id) const;
    const BunkerSkinDataSO* FindRow(int32_t id) const;
    // Moves whenever the table or the unlocked skins change: what the attack total reads.
    uint64_t BonusVersion() const { return _bonusVersion.Value(); }
    int32_t GetMaxRank(const std::string& skinId) const;
    bool IsSkinUnlocked(const std::string& skinId) const;
    bool IsSkinUnlocked(int32_t id) const;
    int32_t GetUnlockedSkinRank(const std::string& skinId) const;
    int32_t GetUnlockedSkinRank(int32_t id) const;
    int32_t GetCurrentUnlockedRank(const std::string& skinId) const { return GetUnlockedSkinRank(skinId); }
    int32_t GetSkinRank(const std::string& skinId) const;
    bool HasNextRank(const std::string& skinId) const;
    bool HasNextRank(int32_t id) const { return GetNextSkinData(id) != nullptr; }

    // Costs.
    bool TryGetUnlockCost(const std::string& skinId, ECurrencyType& type, int32_t& cost) const;
    bool TryGetUnlockCost(int32_t id, ECurrencyType& type, int32_t& cost) const;
    bool TryGetRankUpCosts(const std::string& skinId, ECurrencyType& type1, int32_t& cost1,
                           ECurrencyType& type2, int32_t& cost2) const;
    bool TryGetRankUpCosts(int32_t id, ECurrencyType& type1, int32_t& cost1, ECurrencyType& type2,
                           int32_t& cost2) const;
    bool CanUnlockSkin(const std::string& skinId) const;
    bool CanUnlockSkin(int32_t id) const;
    bool CanRankUpSkin(const std::string& skinId) const;
    bool CanRankUpSkin(int32_t id) const;

    // Actions; each answers false and changes nothing when a check fails.
    engine::Task<bool> UnlockSkinAsync(std::string skinId);
    engine::Task<bool> UnlockSkinAsync(int32_t id);
    engine::Task<bool> RankUpSkinAsync(std::string skinId, ECurrencyType useCostType);
    engine::Task<bool> RankUpSkinAsync(int32_t id, ECurrencyType useCostType);
    // Equipping the equipped skin unequips it.
    engine::Task<bool> EquipSkinAsync(std::string skinId);
    engine::Task<bool> EquipSkinAsync(int32_t id);
    engine::Task<bool> UnequipSkinAsync();
    engine::Task<bool> EquipSkillAsync(int32_t id, int32_t slotIndex);
    engine::Task<bool> EquipSkillAsync(std::string skinId, int32_t slotIndex);
    engine::Task<bool> UnequipSkillAsync(int32_t slotIndex);

    // What is equipped; the Ark and duel modes see the default bunker and no skin.
    int32_t GetEquippedSkinId() const;
    std::optional<std::string> GetEquippedSkinStringId() const;
    bool IsEquipped(const std::string& skinId) const;
    bool IsEquipped(int32_t id) const;
    int32_t GetEquippedBunkerId() const;
    std::vector<EquippedBunkerSkinSkill> GetEquippedSkills() const;
    // A copy of the slot's record.
    std::optional<EquippedBunkerSkinSkill> GetEquippedSkill(int32_t slotIndex) const;

    // Bonuses.
    float GetSkillEffect(EBunkerSkinSkillType skillType) const;
    float GetTotalMaxHpBonus() const;
    float TotalBunkerSkinAttackIncrease() const;

    // Lists and texts.
    std::vector<UnlockedBunkerSkinData> GetUnlockedSkins() const;
    std::vector<const BunkerSkinDataSO*> GetAllSkinsData() const;
    std::vector<const BunkerSkinDataSO*> GetPickedSkinsFromGroups() const;
    std::string GetEffectDescription(const BunkerSkinDataSO* row) const;
    static std::string GetCompositeKey(const std::string& skinId, int32_t rank);

    // Loadout presets, under the type key "bunkerSkill".
    static constexpr std::string_view PresetTypeKey = "bunkerSkill";
    using PresetResult = TypedPresetResult<BunkerSkillPresetData>;
    std::shared_ptr<BunkerSkillPresetData> CapturePresetData() const;
    engine::Task<PresetResult> ApplyPresetDataAsync(std::shared_ptr<BunkerSkillPresetData> data);
    engine::Task<> RollbackAsync(std::shared_ptr<BunkerSkillPresetData> backup);
    static bool IsPresetDataEmpty(const BunkerSkillPresetData* data);
    static std::shared_ptr<BunkerSkillPresetData> DeepCopyPresetData(const BunkerSkillPresetData* data);
    engine::Signal<>& OnEquipmentStateChanged() { return _onEquipmentStateChanged; }

    // Loading and test hooks.
    void SetTable(std::vector<BunkerSkinDataSO> rows);
    void ApplySaveRecord(const BunkerSkinSaveDataType& record);
    std::shared_ptr<BunkerSkinSaveDataType> BuildSaveRecord() const;
    void RegisterMaxRankConversions();

    engine::Signal<int32_t> OnSkinUnlocked;
    engine::Signal<int32_t, int32_t> OnSkinRankUp;
    engine::Signal<int32_t> OnSkinEquipped;
    engine::Signal<> OnSkinUnequipped;
    engine::Signal<int32_t, int32_t> OnSkillEquipped;
    engine::Signal<int32_t> OnSkillUnequipped;

private:
    bool IsSuppressedMode() const;
    const std::vector<const BunkerSkinDataSO*>* RowsOf(const std::string& skinId) const;
    const UnlockedBunkerSkinData* UnlockedRecord(const std::string& skinId) const;
    bool CanAfford(ECurrencyType type, int32_t amount, bool showPopup) const;
    void Spend(ECurrencyType type, int32_t amount);
    void MarkFirstUnlock();
    engine::Task<> SaveBunkerSkinDataAsync();
    int32_t NormalizeSkinIdForPreset(int32_t storedId) const;
    void ApplyBunkerSkillPresetInternal(const BunkerSkillPresetData& data, PresetResult& result);
    void NotifySkillEquippedForPreset();

    std::vector<std::shared_ptr<BunkerSkinDataSO>> _rows;  // owned; rows keep their address
    engine::OrderedMap<std::string, std::vector<const BunkerSkinDataSO*>> _bunkerSkinGroups;
    engine::OrderedMap<int32_t, const BunkerSkinDataSO*> _skinsByNumericId;
    engine::OrderedMap<std::string, const BunkerSkinDataSO*> _bunkerSkinDataDict;
    engine::OrderedMap<std::string, UnlockedBunkerSkinData> _unlockedSkins;
    ChangeVersion _bonusVersion;
    std::vector<EquippedBunkerSkinSkill> _equippedSkills;
    int32_t _equippedSkinId = 0;
    engine::Signal<> _onEquipmentStateChanged;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<SaveDataManager> _saveDataManager;
};

}  // namespace cb
