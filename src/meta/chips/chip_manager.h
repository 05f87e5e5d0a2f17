// The player's chips: the effect tables in memory, the inventory of stacks, the chip in every socket
// of the six slot types and which sixth sockets are bought. It makes chips from rows, adds and
// removes them, equips under the same-effect rule, refines, combines five like chips into one of the
// next rarity, takes part in loadout presets, and saves everything as the "chips" document.
// One class over several files: chip_manager_<part>.cpp.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/features/reward_makers.h"
#include "core/managers/base_manager.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "engine/values/ordered_map.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_save_data.h"
#include "meta/presets/typed_preset_result.h"

namespace cb {

class ResourceManager;
class SaveDataManager;
struct ChipEffectsDataSO;

class ChipManager : public BaseManager, public RewardChips {
public:
    static constexpr int32_t DEFAULT_SLOT_COUNT = 5;
    static constexpr int32_t MAX_SLOT_COUNT = 6;
    static constexpr int32_t SLOT_UNLOCK_COST = 1000;
    static constexpr int32_t ChipMaxSlotCountForPreset = 6;
    static constexpr int32_t kSynthesisUnits = 5;
    static constexpr std::string_view PresetTypeKey = "chip";
    // Chips below Legendary that analytics hears about all the same.
    static constexpr int32_t _logTargetEpicChipIds[] = {53029, 53030, 53134, 53333};

    using RowMap = engine::OrderedMap<int32_t, ChipEffectData>;
    using SlotMap = std::map<int32_t, ChipPtr>;
    using UnlockMap = std::map<int32_t, bool>;
    // (row id, rarity) -> units.
    using ReserveKey = std::pair<int32_t, EChipRarityType>;
    using ReserveMap = std::map<ReserveKey, int32_t>;

    using PresetResult = TypedPresetResult<ChipPresetData>;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // ---- Events
    engine::Signal<EquipmentType, int32_t, ChipPtr, bool> OnChipEquipped;
    engine::Signal<> OnChipInventoryChanged;
    engine::Signal<EquipmentType, int32_t> OnSlotUnlocked;
    // The preset contract's notice that the loadout changed.
    engine::Signal<>& OnEquipmentStateChanged() { return _onEquipmentStateChanged; }

    // ---- Reading state and tables (chip_manager_core.cpp)
    const std::vector<ChipPtr>& ChipInventory() const { return _chipInventory; }
    std::map<EquipmentType, SlotMap> EquippedChips() const;
    std::map<EquipmentType, UnlockMap> UnlockedSlots() const { return _unlockedSlots; }
    ChipPtr GetEquippedChip(EquipmentType slotType, int32_t slotIndex) const;
    std::vector<ChipPtr> GetEquippedChipsInSlotType(EquipmentType slotType) const;
    int32_t GetSameEffectChipSlotIndex(const Chip* chip) const;
    bool IsSlotUnlocked(EquipmentType slotType, int32_t slotIndex) const;
    const std::map<EChipRarityType, RowMap>& GetEffectDataCache() const { return _effectDataCache; }
    const ChipEffectData* GetChipEffectData(int32_t chipEffectDataId) const;
    // The inventory stack that stands for a chip shown on a screen: the object itself while it is a
    // stack, else the first stack it could stack with; none when the chip has gone.
    ChipPtr ResolveLiveStack(const ChipPtr& chip) const;

    // ---- Making chips
    ChipPtr CreateChipByID(int32_t chipEffectDataId, int32_t quantity) const;
    const ChipEffectData* SelectRandomEffect(EChipRarityType rarity) const;
    const ChipEffectData* SelectRandomEffect(EChipRarityType rarity, EquipmentType slotType) const;
    bool GrantChipByID(int32_t chipEffectDataId, int32_t quantity, bool autoSave);
    std::vector<ChipPtr> GrantChipsByID(const engine::OrderedMap<int32_t, int32_t>& quantities,
                                        bool autoSave);
    // A new chip of the row's effect in that rarity, one unit.
    static ChipPtr MakeChip(const ChipEffectData& row, EChipRarityType rarity);

    // ---- Changing the inventory
    // A newly gained chip (or stack of several units); the object itself becomes the stack when no
    // stack takes it, so the caller must not reuse it.
    void AddToInventory(ChipPtr chip, bool autoSave, EChipAcquireSource source);
    void AddToInventoryRange(const std::vector<ChipPtr>& chips, bool autoSave, bool invokeEvents,
                             EChipAcquireSource source);
    bool RemoveFromInventory(const Chip* chip, int32_t quantity, bool autoSave, bool invokeEvents);
    void AcceptChipRefine(const ChipPtr& chip, const ChipEffectData* newRow);

    // ---- Equipping and sockets (chip_manager_equip.cpp)
    ChipEquipResult EquipChip(const ChipPtr& chip, int32_t slotIndex);
    bool UnequipChip(EquipmentType slotType, int32_t slotIndex, bool isInvoke);
    engine::Task<bool> UnlockSlotAsync(EquipmentType slotType, int32_t slotIndex);

    // ---- Saving (chip_manager_save.cpp)
    engine::Task<> SaveChipDataAsync();

    // ---- What the wallet's reward tokens make (chip_reward_making.cpp)
    std::shared_ptr<Chip> AddRewardChip(EChipRarityType rarity) override;
    std::shared_ptr<Chip> AddRewardChipById(int32_t chipEffectDataId) override;
    void SaveRewardChips() override;
    std::shared_ptr<ChipSaveDataType> GetChipSaveData() const;
    // Replaces the whole state by a loaded document; chips whose row is gone are dropped.
    void ApplySaveRecord(const ChipSaveDataType& record);
    bool IsSaving() const { return _isSaving; }

    // ---- Presets and reservations (chip_manager_presets.cpp)
    std::shared_ptr<ChipPresetData> CapturePresetData() const;
    engine::Task<PresetResult> ApplyPresetDataAsync(std::shared_ptr<ChipPresetData> presetData);
    engine::Task<> RollbackAsync(std::shared_ptr<ChipPresetData> backupData);
    static bool IsPresetDataEmpty(const ChipPresetData* presetData);
    static std::shared_ptr<ChipPresetData> DeepCopyPresetData(const ChipPresetData* presetData);
    bool IsChipFullyReservedByPreset(const Chip* chip) const;
    std::map<ReserveKey, int32_t> BuildInventoryPresetBadgeMap() const;
    ReserveMap GetChipCountsInInactivePresets() const;

    // ---- Synthesis (chip_manager_synthesis.cpp)
    int32_t SetCompositionAvailableChipsDTO();
    bool CheckCompositionAvailableChips();
    std::vector<SynthesizeDtos>& GetCompositionAvailableChipsDTO() { return synthesizeDtos; }
    std::vector<SynthesizeDtos>& GetSynthesizedDtos(const ChipEffectData* ignored);
    std::vector<ChipPtr> ExecuteSynthesis();

    // ---- Developer buttons
    void CreateTestChips();
    void RemoveTestChips();

    // ---- For tests and tools
    // Rows in place of the packed tables, by rarity in load order.
    void SetEffectRows(const std::map<EChipRarityType, std::vector<ChipEffectData>>& rows);
    // Sockets as at start-up: every slot type empty, indexes 0 to 4 open.
    void InitializeSlots();

private:
    friend struct ChipManagerAccess;

    // Tables and the document
    engine::Task<> LoadEffectTablesAsync();
    engine::Task<> LoadSaveDataAsync();
    void StoreRow(EChipRarityType rarity, const ChipEffectData& row);
    static ChipEffectData ToEffectData(const ChipEffectsDataSO& row);

    // Inventory
    void StackIntoInventory(const ChipPtr& chip);
    void ReturnToInventory(const ChipPtr& chip, bool autoSave);
    void DispatchObtained(const Chip& chip) const;
    void SortInventory(bool notify);
    bool IsReportable(const Chip& chip) const;
    void ReportAcquire(const Chip& chip, EChipAcquireSource source) const;
    void StartSave();

    // Equipping
    engine::Task<> RemoveOneUnitNextFrameAsync(ChipPtr stack);
    engine::Task<> ReturnNextFrameAsync(ChipPtr chip, bool autoSave);
    ChipPtr TakeOutOfSlot(EquipmentType slotType, int32_t slotIndex);

    // Presets
    std::vector<ChipPtr> CollectAvailableChipsForPreset() const;
    void UnequipAllChipsForPreset();
    void ApplyPresetEntries(const ChipPresetData& presetData, std::vector<ChipPtr>& available,
                            PresetResult& result);
    ChipEquipResult EquipChipForPreset(const ChipPtr& chip, int32_t slotIndex);
    static ChipPtr FindPresetMatch(const ChipItemSaveData& saved, const std::vector<ChipPtr>& available);
    std::vector<std::shared_ptr<ChipPresetData>> InactivePresetParts(std::vector<int32_t>* numbers) const;

    // Synthesis
    bool RunSynthesisStep(SynthesizeDtos& entry, std::vector<ChipPtr>& made);
    ChipPtr LiveSynthesisStack(const std::weak_ptr<Chip>& source) const;
    int32_t SynthesisUnitsLeft(const SynthesizeDtos& entry,
                               const std::vector<std::weak_ptr<Chip>>& sources) const;
    void PaySynthesisUnits(SynthesizeDtos& entry, std::vector<std::weak_ptr<Chip>>& sources);

    std::map<EChipRarityType, RowMap> _effectDataCache;
    std::map<int32_t, ChipEffectData> _chipIDCache;
    std::vector<ChipPtr> _chipInventory;
    std::map<EquipmentType, SlotMap> _equippedChips;
    std::map<EquipmentType, UnlockMap> _unlockedSlots;
    std::vector<SynthesizeDtos> synthesizeDtos;
    // The stacks that each entry's copies were taken from, in the same order: synthesis pays from
    // these very stacks, never from another stack that happens to share a row.
    std::vector<std::vector<std::weak_ptr<Chip>>> _synthesisSources;
    bool _announcingSyntheses = false;  // the list just built is being announced
    bool _isSaving = false;
    engine::Ref<ResourceManager> _resourceManager;
    engine::Ref<SaveDataManager> _saveDataManager;
    engine::Signal<> _onEquipmentStateChanged;
};

}  // namespace cb
