// The one manager of the player's minions. It reads the minion tables once, owns the saved minion
// system, and makes every change of a minion's state: unlock by fragments, level-up, promotion
// through ranks and rarities, the two equip slots, loadout presets and the daily reset. It raises
// its own callbacks after each change and hands the record to the save service.
//
// Its battle side answers the damage calculation (passive attack, damage bonus, a minion's attack
// coefficient), the battle minion's lookups (cooldown, range, skill rows), and spawns the equipped
// and rented minions beside the hero. The Ark and duel modes switch minions off.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/assets/sprite.h"
#include "core/features/reward_makers.h"
#include "core/managers/base_manager.h"
#include "core/managers/change_version.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/signals/signal.h"
#include "meta/minions/minion_rows.h"
#include "meta/minions/minion_save_data.h"
#include "meta/minions/minion_tables.h"
#include "meta/presets/typed_preset_result.h"

namespace engine {
class Node;
}

namespace cb {

struct GuildRentalMinionLoadoutEntry;
class BaseMinionController;
class MinionGachaService;
class SaveDataManager;
class CurrencyManager;
class ServerTimeManager;

// (next rarity, next rank, whether the step has a cost and so can be taken).
struct MinionPromotionStep {
    EMinionRarity rarity = EMinionRarity::Uncommon;
    int32_t rank = 0;
    bool hasCost = false;
};
// The same for the screens, with the step's values; all zero when there is no step to take.
struct MinionPromotionPreview {
    EMinionRarity rarity = EMinionRarity::Uncommon;
    int32_t rank = 0;
    MinionGradeInfo grade;
};

class MinionManager : public BaseManager, public MinionPieces {
public:
    static constexpr int32_t MaxEquippedMinions = 2;
    static constexpr int32_t MaxRankPerRarity = 3;
    static constexpr float DefaultCooldown = 1.5f;
    static constexpr float DefaultRange = 10.0f;
    static constexpr float DefaultAttackCoefficient = 50;  // what the damage uses without a manager
    static constexpr float SlotOffsetX = 1.0f;             // slot 0 stands left of the hero, slot 1 right

    MinionManager();
    ~MinionManager() override;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // ------------------------------------------------------------ callbacks
    engine::Signal<int32_t> OnMinionUnlocked;
    engine::Signal<int32_t> OnMinionLevelUp;
    engine::Signal<int32_t> OnMinionPromoted;
    engine::Signal<int32_t, bool> OnMinionEquipChanged;
    engine::Signal<> OnPassiveStatsChanged;
    engine::Signal<> OnEquipmentStateChanged;

    // ------------------------------------------------------------ tables and saved state
    const MinionDataSO* GetMinionData(int32_t minionId) const;
    // The minion's icon and the controller of its battle template, through the shared icon cache.
    std::optional<Sprite> GetMinionIcon(int32_t minionId) const;
    BaseMinionController* GetMinionPrefab(int32_t minionId) const;
    // Every minion row by `index`, ascending (stable for equal indices).
    std::vector<const MinionDataSO*> GetAllMinionData() const;
    std::vector<MinionPieceRow> MinionPieceRows() const override;
    std::shared_ptr<MinionSaveData> GetMinionSaveData(int32_t minionId) const;
    // The live record; before it is loaded, a new empty one that is not kept.
    std::shared_ptr<MinionSystemSaveData> GetSaveData() const;
    bool IsUnlocked(int32_t minionId) const;
    const MinionUpgradeDataSO* GetUpgradeData(int32_t level) const;
    const MinionSkillDataSO* GetSkillData(int32_t skillId) const;
    const std::vector<MinionDropDataSO>& GetDropDataList() const;
    ECurrencyType GetFragmentCurrencyType(int32_t minionId) const;
    const MinionTables& Tables() const { return _tables; }

    MinionGradeValues GetGradeDataByStartRarity(EMinionRarity startRarity, EMinionRarity currentRarity,
                                                int32_t rank) const;
    MinionGradeValues GetGradeDataByMinionId(int32_t minionId, EMinionRarity currentRarity,
                                             int32_t rank) const;
    int32_t GetRequiredFragmentsByStartRarity(int32_t minionId, EMinionRarity currentRarity,
                                              int32_t rank) const;
    MinionGradeInfo GetGradeInfo(int32_t minionId, EMinionRarity currentRarity, int32_t rank) const;
    // The rank span of a rarity, read from the uncommon table; the first rarity that finds rows
    // fixes it for all. A rarity without rows answers the unset marker (the largest int, or 0).
    int32_t GetMinRankForRarity(EMinionRarity rarity) const;
    int32_t GetMaxRankForRarity(EMinionRarity rarity) const;
    static EMinionRarity GetNextRarity(EMinionRarity rarity);
    int32_t GetMinLevel() const;
    MinionPromotionStep GetNextPromotionInfo(int32_t minionId, const MinionSaveData& entry) const;
    MinionPromotionPreview GetNextPromotionInfoForUI(int32_t minionId, const MinionSaveData& entry) const;

    bool CanUnlockMinion(int32_t minionId, bool showDetail = false);
    bool CanLevelUp(int32_t minionId, bool showDetailPopup = false);
    bool CanPromote(int32_t minionId, bool showDetailPopup = false);
    bool CanEquip(int32_t minionId) const;
    std::vector<std::shared_ptr<MinionSaveData>> GetEquippedMinions() const;

    // ------------------------------------------------------------ changes
    void UnlockMinion(int32_t minionId);
    bool ForceUnlockMinion(int32_t minionId);
    void SetMinionRarity(int32_t minionId, EMinionRarity rarity);
    engine::Task<bool> LevelUpAsync(int32_t minionId);
    engine::Task<bool> PromoteAsync(int32_t minionId);
    void AddFragments(int32_t minionId, int32_t amount);
    bool EquipMinion(int32_t minionId, int32_t preferredSlot = -1);
    void UnequipMinion(int32_t minionId);
    void UnequipAllMinions();
    void NotifyMinionStateChanged() { OnEquipmentStateChanged.Emit(); }

    // ------------------------------------------------------------ loadout presets (minion_presets.cpp)
    static constexpr std::string_view PresetTypeKey = "minion";
    using PresetResult = TypedPresetResult<MinionPresetData>;
    // Always two ids, one per equip slot.
    std::shared_ptr<MinionPresetData> CapturePresetData() const;
    engine::Task<PresetResult> ApplyPresetDataAsync(std::shared_ptr<MinionPresetData> data);
    engine::Task<> RollbackAsync(std::shared_ptr<MinionPresetData> backup);
    static bool IsPresetDataEmpty(const MinionPresetData* data);
    static std::shared_ptr<MinionPresetData> DeepCopyPresetData(const MinionPresetData* data);
    void NotifyMinionsEquippedForPreset() { OnPassiveStatsChanged.Emit(); }
    void CheckDailyReset();
    // Hands the whole record to the save service without waiting; nothing before it is loaded.
    void SaveAsync();

    MinionGachaService* GachaService() const { return _gachaService.get(); }

    // ------------------------------------------------------------ battle
    // Moves whenever the tables or the record change (every change of a minion is saved at once):
    // what the passive bonuses read.
    uint64_t BonusVersion() const { return _bonusVersion.Value(); }
    int32_t GetTotalPassiveAtk() const;
    float GetTotalUnitDamageBonusPercent() const;           // percent
    float GetMinionAtkCoefficient(int32_t minionId) const;  // percent of the base attack
    float GetLevelAtkBonus(int32_t minionId, int32_t level) const;
    float GetMinionAttackCooldown(int32_t minionId) const;  // seconds
    float GetMinionAttackRange(int32_t minionId) const;
    EMinionRarity GetMinionEffectiveRarity(int32_t minionId) const;
    // The rows of a skill type at or below a rarity, by rarity; `result` is emptied and reused.
    std::vector<const MinionSkillDataSO*>& GetUnlockedSkillData(
        EMinionSkillType skillType, EMinionRarity maxRarity,
        std::vector<const MinionSkillDataSO*>& result) const;
    std::vector<const MinionSkillDataSO*> GetUnlockedSkillData(EMinionSkillType skillType,
                                                               EMinionRarity maxRarity) const;
    const MinionSkillDataSO* GetBaseAttackData(EMinionSkillType skillType, EMinionRarity maxRarity) const;

    void SpawnEquippedMinions(engine::Node* hero);
    engine::Node* SpawnMinion(int32_t minionId, engine::Node* hero, int32_t slot);
    const std::vector<int32_t>& GetMinionIdsByRace(EUnitRaceType race) const;
    void SpawnMinionsForRace(EUnitRaceType race, engine::Node* hero);
    engine::Node* SpawnRentalMinion(const GuildRentalMinionLoadoutEntry& entry, engine::Node* hero,
                                    engine::Vec2 position);
    std::vector<GuildRentalMinionLoadoutEntry> GetEquippedMinionLoadout() const;
    // The minions spawned for the current battle (their objects); a new battle starts the list over.
    std::vector<engine::Ref<engine::Node>> GetSpawnedControllers() const;
    engine::Node* SpawnMinionForTest(int32_t minionId, engine::Vec2 position, int32_t slot);

    // ------------------------------------------------------------ tests and tools
    // Tables and a record in place of the assets and the save service's document.
    void SetTablesForTest(MinionTables tables);
    void SetSaveDataForTest(std::shared_ptr<MinionSystemSaveData> record);
    // The loaded state's record (none for a player without one), handed over after the load.
    void AdoptLoadedRecord(std::shared_ptr<MinionSystemSaveData> record);

private:
    void OnApplicationPause(bool paused) override;
    void LoadTables();
    engine::Task<> LoadSaveDataAsync();
    bool IsAbsentRecordSafe() const;
    void TakeRecord(std::shared_ptr<MinionSystemSaveData> record);
    bool AddMissingEntries();
    void RecordContentOpen();
    void HandleDailyReset();
    void ResetRankSpan();
    bool IsMinionModeOff() const;
    void CompleteUnlock(MinionSaveData& entry, const MinionDataSO& row);
    void StartGuildLoadoutUpload();
    void ApplyMinionPresetInternal(const MinionPresetData& data, PresetResult& result);
    const MinionGradeDataSO* CurrentStep(const MinionSaveData& entry) const;

    MinionTables _tables;
    std::shared_ptr<MinionSystemSaveData> _saveData;
    ChangeVersion _bonusVersion;
    std::unique_ptr<MinionGachaService> _gachaService;
    std::vector<engine::Ref<engine::Node>> _spawnedControllers;
    mutable int32_t minRankPerRarity = 2147483647;
    mutable int32_t maxRankPerRarity = 0;
    bool _subscribed = false;
};

}  // namespace cb
