// The hero skins (worn by the hero) and weapon skins (the hero's gun) the player owns. A skin is a
// group of table rows, one per rank, sharing a raw name; the player owns one row per skin, and a
// rank-up replaces it by the next row. The service unlocks, ranks up, equips and unequips skins,
// keeps the three skill slots of the hero skins' skills, gives the battle its bonuses, and saves
// everything as the "skins" document.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "core/data/skin_rows.h"
#include "core/managers/base_manager.h"
#include "core/managers/change_version.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "engine/values/ordered_map.h"
#include "meta/presets/typed_preset_result.h"
#include "meta/skins/skin_records.h"
#include "player/currency/currency_type.h"

namespace cb {

class CurrencyManager;
class ResourceManager;
class SaveDataManager;

// An equipped skin skill with its row and category, as a battle unit reads it (a copy).
struct EquippedSkinSkill {
    EquippedSkillData equipped;
    const SkinSkillDataSO* skill = nullptr;
    ESkinSkillCategoryType category = ESkinSkillCategoryType::Unknown;
};

// A hero skin whose skill and bonus serve every unit names this unit type.
inline constexpr EUnitType kAllUnits = static_cast<EUnitType>(9999);

class SkinManager : public BaseManager {
public:
    static constexpr std::string_view kHeroTablePath = "ScriptableObjects/MarineSkinData";
    static constexpr std::string_view kWeaponTablePath = "ScriptableObjects/WeaponskinData";
    static constexpr int32_t MaxSkillsPerSlot = 3;
    static constexpr int32_t kSlotCount = 3;
    static constexpr int32_t kMaxRank = SkinDataSO::NORMAL_MAX_RANK;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    int32_t EquippedWeaponSkinID() const { return _equippedWeaponSkinID; }
    int32_t EquippedHeroSkinID() const { return _equippedHeroSkinID; }
    // Copies: the records change under rank-ups, migrations and presets.
    std::vector<EquippedSkillData> EquippedSkills() const { return _equippedSkills; }

    // ---- rows, groups and ownership ----
    bool IsSkinUnlocked(int32_t skinID) const { return _unlockedSkins.Contains(skinID); }
    int32_t GetSkinRank(int32_t skinID) const;
    int32_t GetUnlockedSkinRank(int32_t skinId) const { return GetSkinRank(skinId); }
    const SkinDataSO* GetSkinData(int32_t skinID) const;
    const SkinDataSO* GetEquippedWeaponSkinData() const { return GetSkinData(_equippedWeaponSkinID); }
    const SkinDataSO* GetEquippedHeroSkinData() const { return GetSkinData(_equippedHeroSkinID); }
    bool IsEquipped(int32_t skinId, ESkinType skinType) const;
    std::vector<const SkinDataSO*> GetAllSkinsData(ESkinType skinType) const;
    engine::OrderedMap<std::string, std::vector<const SkinDataSO*>> GetSkinGroups(
        ESkinType skinType, ESkinGroupKey groupKey = ESkinGroupKey::RawName) const;
    std::vector<const SkinDataSO*> GetPickedSkinsFromGroups(ESkinType skinType) const;
    std::vector<const SkinDataSO*> GetUnlockedSkinsOnly(ESkinType skinType) const;
    std::vector<UnlockedSkinData> GetUnlockedSkins(ESkinType skinType) const;
    const SkinDataSO* GetNextSkinData(int32_t skinId, ESkinType skinType) const;
    int32_t GetMaxRank(int32_t skinID, ESkinType skinType) const;
    // The row of the group that the player owns, or none.
    const SkinDataSO* GetOwnedRowOfGroup(const SkinDataSO* row) const;
    bool CanUnlockSkin(int32_t skinID) const;
    bool TryGetRankUpCosts(int32_t skinID, ECurrencyType& costType1, int32_t& cost1, ECurrencyType& costType2,
                           int32_t& cost2) const;
    bool CanRankUpSkin(int32_t skinID) const;
    bool CanRankUpSkin(int32_t skinID, ECurrencyType useCostType) const;
    bool IsLimitBreakAvailable(int32_t) const { return false; }
    bool IsInLimitBreakRange(int32_t) const { return false; }
    // The rows of the first hero skin, then weapon skin, whose first row this currency unlocks or
    // ranks up; nothing when none matches.
    std::optional<std::vector<const SkinDataSO*>> GetSkinGroupByCurrencyType(ECurrencyType currency) const;
    bool IsSkinMaxRankByCurrencyType(ECurrencyType currency) const;
    std::optional<ESkinRarity> GetSkinRarityByCurrencyType(ECurrencyType currency) const;
    std::optional<ESkinType> GetSkinTypeByCurrencyType(ECurrencyType currency) const;

    // ---- changes; each answers false and changes nothing when a check fails ----
    engine::Task<bool> UnlockSkinAsync(int32_t skinID);
    engine::Task<bool> RankUpSkinAsync(int32_t skinID, ECurrencyType useCostType);
    // Equipping the worn skin takes it off.
    engine::Task<bool> EquipSkinAsync(int32_t skinID);
    engine::Task<bool> UnequipSkinAsync(ESkinType skinType);
    engine::Task<> SaveSkinDataAsync();

    // ---- skill slots ----
    engine::Task<bool> EquipSkillAsync(int32_t skillID, int32_t slotIndex);
    engine::Task<bool> UnequipSkillAsync(int32_t slotIndex, int32_t subIndex);
    engine::Task<bool> UnequipSkillAsync(int32_t slotIndex);
    std::vector<const SkinSkillDataSO*> GetUnlockedSkills() const;
    std::vector<EquippedSkillData> GetEquippedSkillsInSlot(int32_t slotIndex) const;
    int32_t GetEquippedCountInSlot(int32_t slotIndex) const;
    std::optional<EUnitType> GetSlotTargetUnit(int32_t slotIndex) const;
    const SkinSkillDataSO* GetSkillData(int32_t skillID) const;
    // The hero row that carries the skill, or none.
    const SkinDataSO* GetSkillCarrier(int32_t skillID) const;
    std::vector<EquippedSkillData> GetEquippedSkillsForUnit(EUnitType unitType) const;
    bool HasEquippedSkillsForUnit(EUnitType unitType) const {
        return !GetEquippedSkillsForUnit(unitType).empty();
    }
    // The equipped skills whose row targets the unit and has the category, in equip order.
    std::vector<EquippedSkinSkill> GetEquippedSkillsByCategoryForUnit(EUnitType unitType,
                                                                      ESkinSkillCategoryType category) const;
    void NotifyHeroSkillStateChanged() { OnEquipmentStateChanged.Emit(); }
    engine::Task<> AutoEquipSkillForSkinAsync(int32_t skinID);
    bool ConsolidateSlotsByUnit();

    // ---- bonuses, percent ----
    // Moves whenever the tables or the owned skins change: what the damage bonuses read.
    uint64_t BonusVersion() const { return _bonusVersion.Value(); }
    float GetWeaponSkinHeroFinalDamageBonus() const;
    float GetHeroSkinCriticalDamageBonus() const;
    float GetHeroSkinUnitFinalDamageBonus(EUnitType unitType) const;
    float GetHeroSkinAllUnitFinalDamageBonus() const;
    struct HeroBonusSum {
        float unitFinalDamageBonusSum = 0;
        float criticalDamageBonusSum = 0;
    };
    float GetTotalWeaponFinalDamageBonusFromTopUnlockedGroups(ESkinGroupKey groupKey) const;
    engine::OrderedMap<EUnitType, HeroBonusSum> GetHeroSkinBonusSumsFromTopUnlockedGroups(
        ESkinGroupKey groupKey) const;

    // ---- loadout presets, under the type key "heroSkill" ----
    static constexpr std::string_view PresetTypeKey = "heroSkill";
    using PresetResult = TypedPresetResult<HeroSkillPresetData>;
    std::shared_ptr<HeroSkillPresetData> CapturePresetData() const;
    engine::Task<PresetResult> ApplyPresetDataAsync(std::shared_ptr<HeroSkillPresetData> data);
    engine::Task<> RollbackAsync(std::shared_ptr<HeroSkillPresetData> backup);
    static bool IsPresetDataEmpty(const HeroSkillPresetData* data);
    static std::shared_ptr<HeroSkillPresetData> DeepCopyPresetData(const HeroSkillPresetData* data);

    // ---- loading; also the tests' way in ----
    void SetTables(const std::vector<MarineSkinDataSO>& heroRows,
                   const std::vector<WeaponskinDataSO>& weaponRows);
    void ApplySaveRecord(const SkinsSaveDataType& record);
    std::shared_ptr<SkinsSaveDataType> BuildSaveRecord() const;
    engine::Task<> MigrateEquippedSkillsToHighestRankAsync();
    void RegisterMaxRankConversions();

    // (skin id, skin type)
    engine::Signal<int32_t, ESkinType> OnSkinUnlocked;
    engine::Signal<int32_t, ESkinType> OnSkinEquipped;
    engine::Signal<int32_t, ESkinType> OnSkinUnequipped;
    // (new row's id, new rank)
    engine::Signal<int32_t, int32_t> OnSkinRankUp;
    engine::Signal<std::vector<int32_t>> OnSkillsEquipped;
    engine::Signal<> OnEquipmentStateChanged;

private:
    engine::Task<> LoadTablesAsync(engine::Ref<ResourceManager> resources);
    engine::Task<> LoadSavedSkinsAsync();
    bool IsSuppressedMode() const;
    bool CanAfford(ECurrencyType type, int32_t amount, bool showPopup) const;
    const std::vector<const SkinDataSO*>* CachedGroup(const SkinDataSO& row) const;
    const SkinDataSO* TopOwnedRow(const std::vector<const SkinDataSO*>& group) const;
    std::vector<int32_t> EquippedSkillIds() const;
    void RaiseSkillsEquipped() { OnSkillsEquipped.Emit(EquippedSkillIds()); }
    void UpdateEquippedSkillLevel(int32_t skillID, int32_t level);
    void ApplyHeroSkillPresetInternal(const HeroSkillPresetData& data, PresetResult& result);

    std::vector<std::shared_ptr<SkinDataSO>> _rows;  // rows keep their address
    engine::OrderedMap<int32_t, const SkinDataSO*> _skinDataDict;
    engine::OrderedMap<int32_t, const SkinSkillDataSO*> _skillDataDict;
    engine::OrderedMap<int32_t, UnlockedSkinData> _unlockedSkins;
    ChangeVersion _bonusVersion;
    std::vector<EquippedSkillData> _equippedSkills;
    engine::OrderedMap<std::string, std::vector<const SkinDataSO*>> _heroGroupCache;
    engine::OrderedMap<std::string, std::vector<const SkinDataSO*>> _weaponGroupCache;
    bool _groupCachesBuilt = false;
    int32_t _equippedWeaponSkinID = 0;
    int32_t _equippedHeroSkinID = 0;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<SaveDataManager> _saveDataManager;
};

}  // namespace cb
