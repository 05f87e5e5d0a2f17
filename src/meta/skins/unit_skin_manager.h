// The player's unit skins. A skin dresses one battle unit and exists in ranks 1 to 5, one table row
// each; the player owns a skin at one rank (a rank-up replaces the record under the same key),
// wears at most one skin per unit, and places the skills of owned skins into three slots of three
// places (one unit per slot, at most three skills per unit). Owned skins and placed skills give
// damage bonuses; a worn skin changes its unit's look in battle. Saved as the "unitskin" document.
//
// Most operations take the skin's text id (its group key) or a row's numeric id.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/change_version.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "engine/values/ordered_map.h"
#include "meta/presets/typed_preset_result.h"
#include "meta/skins/unit_skin_records.h"
#include "meta/skins/unit_skin_resource_config.h"

namespace cb {

class CurrencyManager;
class SaveDataManager;

class UnitSkinManager : public BaseManager {
public:
    static constexpr std::string_view kTablePath = "ScriptableObjects/UnitSkinData";
    static constexpr std::string_view kFirstUnlockKeyFormat = "RedDot.FirstUnlock.UnitSkin.{0}";
    static constexpr int32_t MaxSkillsPerSlot = 3;
    static constexpr int32_t kSlotCount = 3;
    static constexpr int32_t kConversionRank = 5;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // ---- rows and ranks ----
    std::string GetSkinGroupKey(const std::string& unitSkinId) const { return unitSkinId; }
    bool TryGetGroupList(const std::string& groupKey, std::vector<const UnitSkinDataSO*>& rows) const;
    const UnitSkinDataSO* FindRow(int32_t id) const;
    bool IsSkinUnlocked(const std::string& groupKey) const;
    bool IsSkinUnlocked(int32_t id) const;
    // The owned rank's row; else the rank-1 row, else the lowest.
    const UnitSkinDataSO* GetSkinData(const std::string& groupKey) const;
    const UnitSkinDataSO* GetSkinData(int32_t id) const;
    int32_t GetUnlockedSkinRank(const std::string& groupKey) const;
    int32_t GetUnlockedSkinRank(int32_t id) const;
    int32_t GetCurrentUnlockedRank(const std::string& groupKey) const {
        return GetUnlockedSkinRank(groupKey);
    }
    // The owned rank; 1 for a skin not owned.
    int32_t GetSkinRank(const std::string& groupKey) const;
    int32_t GetSkinRank(int32_t id) const;
    int32_t GetMaxRank(const std::string& groupKey) const;
    bool HasNextRank(const std::string& groupKey) const;
    bool HasNextRank(int32_t id) const { return GetNextSkinData(id) != nullptr; }
    const UnitSkinDataSO* GetNextSkinData(const std::string& groupKey) const;
    const UnitSkinDataSO* GetNextSkinData(int32_t id) const;
    bool TryGetUnlockCost(const std::string& groupKey, ECurrencyType& type, int32_t& amount) const;
    bool TryGetUnlockCost(int32_t id, ECurrencyType& type, int32_t& amount) const;
    bool TryGetRankUpCosts(const std::string& groupKey, ECurrencyType& type1, int32_t& amount1,
                           ECurrencyType& type2, int32_t& amount2) const;
    bool TryGetRankUpCosts(int32_t id, ECurrencyType& type1, int32_t& amount1, ECurrencyType& type2,
                           int32_t& amount2) const;
    bool CanUnlockSkin(const std::string& groupKey) const;
    bool CanUnlockSkin(int32_t id) const;
    bool CanRankUpSkin(const std::string& groupKey) const;
    bool CanRankUpSkin(int32_t id) const;
    bool IsEquipped(const std::string& groupKey) const;
    // Whether the row's skin is worn, whichever of its ranks was asked about.
    bool IsEquipped(int32_t id) const;

    // ---- lists ----
    std::optional<std::string> GetEquippedSkinId(EUnitType unitType) const;
    int32_t GetEquippedSkinNumericId(EUnitType unitType) const;
    std::vector<UnlockedUnitSkinData> GetUnlockedSkins(
        std::optional<EUnitType> unitType = std::nullopt) const;
    std::vector<const UnitSkinDataSO*> GetAllSkinsData(
        std::optional<EUnitType> unitType = std::nullopt) const;
    const std::vector<std::string>& GetSkinGroupKeysForUnit(EUnitType unitType) const;
    std::vector<const UnitSkinDataSO*> GetPickedSkinsFromGroups(
        std::optional<EUnitType> unitType = std::nullopt) const;
    int32_t ResolvePreferredSkinIdForGroup(const std::string& groupKey) const;
    std::optional<std::vector<const UnitSkinDataSO*>> GetSkinGroupByCurrencyType(
        ECurrencyType currency) const;
    bool IsSkinMaxRankByCurrencyType(ECurrencyType currency) const;
    static bool IsLegendarySkinCurrency(ECurrencyType currency);
    bool HasAnyUnlockedSkin() const { return _unlockedSkins.size() > 0; }

    // ---- changes; each answers false and changes nothing when a check fails ----
    engine::Task<bool> UnlockSkinAsync(std::string groupKey);
    engine::Task<bool> UnlockSkinAsync(int32_t id);
    engine::Task<bool> RankUpSkinAsync(std::string groupKey, ECurrencyType useCostType);
    engine::Task<bool> RankUpSkinAsync(int32_t id, ECurrencyType useCostType);
    // Equipping the worn skin takes it off.
    engine::Task<bool> EquipSkinAsync(std::string groupKey);
    engine::Task<bool> EquipSkinAsync(int32_t id);
    engine::Task<bool> UnequipSkinAsync(EUnitType unitType);

    // ---- skill slots ----
    engine::Task<bool> EquipSkillAsync(int32_t id, int32_t slotIndex);
    engine::Task<bool> EquipSkillAsync(std::string groupKey, int32_t slotIndex);
    engine::Task<bool> UnequipSkillAsync(int32_t slotIndex, int32_t subIndex);
    engine::Task<bool> UnequipSkillAsync(int32_t slotIndex);
    engine::Task<> AutoEquipSkillForSkinAsync(int32_t id);
    // Copies of the placed entries, in placing order: what the battle reads.
    std::vector<EquippedUnitSkinSkill> GetEquippedSkills() const { return _equippedSkills; }
    std::optional<EquippedUnitSkinSkill> GetEquippedSkill(int32_t slotIndex) const;
    std::vector<EquippedUnitSkinSkill> GetEquippedSkillsInSlot(int32_t slotIndex) const;
    int32_t GetEquippedCountInSlot(int32_t slotIndex) const;
    int32_t GetNextAvailableSubIndex(int32_t slotIndex) const;
    std::optional<EUnitType> GetSlotTargetUnit(int32_t slotIndex) const;
    bool ConsolidateSlotsByUnit();
    std::string GetEffectDescription(const UnitSkinDataSO* row) const;
    static std::string GetUnitName(EUnitType unitType);

    // ---- bonuses (percent) and battle resources ----
    float GetGlobalCriticalDamageBonus() const;
    float GetRaceDamageBonus(ERaceDamageType type) const;
    float GetSkillUnitDamageBonus(EUnitType unitType) const;
    // Moves whenever the table, the owned skins or the placed skills change: what the bonuses read.
    uint64_t BonusVersion() const { return _bonusVersion.Value(); }
    std::pair<float, engine::OrderedMap<ERaceDamageType, float>> GetUnitSkinBonusSumsFromTopUnlockedGroups()
        const;
    const UnitSkinResourceEntry* GetSkinResource(const std::string& groupKey) const;
    const UnitSkinResourceEntry* GetEquippedSkinResource(EUnitType unitType) const;
    std::optional<std::string> GetEquippedSkinProjectilePrefabPath(EUnitType unitType) const;
    static std::string GetUnitSkinSprite(const std::string& groupKey);

    // ---- loadout presets, under the type key "unitSkill" ----
    static constexpr std::string_view PresetTypeKey = "unitSkill";
    using PresetResult = TypedPresetResult<UnitSkillPresetData>;
    std::shared_ptr<UnitSkillPresetData> CapturePresetData() const;
    engine::Task<PresetResult> ApplyPresetDataAsync(std::shared_ptr<UnitSkillPresetData> data);
    engine::Task<> RollbackAsync(std::shared_ptr<UnitSkillPresetData> backup);
    static bool IsPresetDataEmpty(const UnitSkillPresetData* data);
    static std::shared_ptr<UnitSkillPresetData> DeepCopyPresetData(const UnitSkillPresetData* data);

    // ---- loading; also the tests' way in ----
    void SetTable(std::vector<UnitSkinDataSO> rows);
    void SetResourceConfig(std::shared_ptr<const UnitSkinResourceConfigSO> config) {
        _skinResourceConfig = std::move(config);
    }
    // Whether the repair moved a skill.
    bool ApplySaveRecord(const UnitSkinSaveDataType& record);
    std::shared_ptr<UnitSkinSaveDataType> BuildSaveRecord() const;
    void RegisterMaxRankConversions();
    static std::string GetCompositeKey(const std::string& unitSkinId, int32_t rank);

    engine::Signal<int32_t> OnSkinUnlocked;         // the row's id
    engine::Signal<int32_t, int32_t> OnSkinRankUp;  // the new row's id, its rank
    engine::Signal<int32_t> OnSkinEquipped;         // the worn row's id
    engine::Signal<EUnitType> OnSkinUnequipped;
    engine::Signal<int32_t, int32_t> OnSkillEquipped;  // id, slot
    engine::Signal<int32_t> OnSkillUnequipped;         // slot
    engine::Signal<> OnEquipmentStateChanged;

private:
    bool IsSuppressedMode() const;
    const std::vector<const UnitSkinDataSO*>* RowsOf(const std::string& groupKey) const;
    const UnlockedUnitSkinData* UnlockedRecord(const std::string& groupKey) const;
    const UnitSkinDataSO* BonusRow(const UnlockedUnitSkinData& owned) const;
    bool CanAfford(ECurrencyType type, int32_t amount, bool showPopup) const;
    void MarkFirstUnlock(EUnitType unit);
    engine::Task<> SaveUnitSkinDataAsync();
    void ApplyUnitSkillPresetInternal(const UnitSkillPresetData& data, PresetResult& result);
    void AnnounceSlotsForPreset();

    std::vector<std::shared_ptr<UnitSkinDataSO>> _rows;  // rows keep their address
    engine::OrderedMap<std::string, std::vector<const UnitSkinDataSO*>> _unitSkinGroups;
    engine::OrderedMap<int32_t, const UnitSkinDataSO*> _skinsByNumericId;
    engine::OrderedMap<std::string, const UnitSkinDataSO*> _unitSkinDataDict;
    engine::OrderedMap<EUnitType, std::vector<std::string>> _groupKeysByUnitType;
    const std::vector<std::string> _emptyGroupKeys;
    engine::OrderedMap<std::string, UnlockedUnitSkinData> _unlockedSkins;
    engine::OrderedMap<EUnitType, int32_t> _equippedSkins;
    std::vector<EquippedUnitSkinSkill> _equippedSkills;
    ChangeVersion _bonusVersion;
    std::shared_ptr<const UnitSkinResourceConfigSO> _skinResourceConfig;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<SaveDataManager> _saveDataManager;
};

}  // namespace cb
