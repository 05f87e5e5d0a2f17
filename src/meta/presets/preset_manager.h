// Loadout presets: up to ten numbered slots, each holding a capture of what the preset-capable
// managers (equipment, chips, hero, unit and bunker skin skills, minions) have equipped. The
// manager opens slots, saves, renames, copies and pastes them, applies one with a rollback of
// every manager when an error escapes the apply, and keeps the active slot current as the player
// changes their equipment (preset_apply.cpp). Everything lives in one record of kind Preset.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/signals/signal.h"
#include "engine/tasks/cancel.h"
#include "engine/values/ordered_map.h"
#include "meta/presets/preset_capable.h"
#include "meta/presets/preset_records.h"

namespace cb {

class SaveDataManager;
class ServerTimeManager;

class PresetManager : public BaseManager {
public:
    static constexpr int32_t kSlotCount = 10;
    static constexpr int32_t kDefaultUnlockedSlotCount = 3;
    static constexpr int UpdateDebounceDelayMs = 500;
    static const std::vector<int32_t>& DefaultUnlockedSlots();

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // ---- queries
    int32_t ActivePresetIndex() const;
    int32_t LastUsedSlotIndex() const;
    int32_t GetLastUsedSlotIndex() const { return LastUsedSlotIndex(); }
    const std::vector<int32_t>& UnlockedSlotIndices() const;
    int32_t GetUnlockedSlotCount() const;
    bool IsSlotUnlocked(int32_t slotIndex) const;
    int32_t GetFirstUnlockedSlotIndex() const;
    static bool IsValidSlotIndex(int32_t slotIndex) { return static_cast<uint32_t>(slotIndex) < kSlotCount; }
    const PresetSlot* GetPresetSlot(int32_t slotIndex) const;
    int32_t FindPresetIndex(int32_t slotIndex) const;
    const std::vector<PresetSlot>& GetAllPresetSlots() const;
    bool IsSlotEmpty(int32_t slotIndex) const;
    bool HasCopiedPreset() const { return _copiedPreset && !_copiedPreset->IsEmpty(); }
    int32_t GetCopiedSlotIndex() const { return _copiedSlotIndex; }
    // (chip effect id, rarity) to the lowest slot number (index + 1) of a preset that holds it.
    std::map<std::pair<int32_t, int32_t>, int32_t> BuildChipPresetMap() const;

    // ---- changes of the slots
    engine::Task<bool> SavePresetAsync(int32_t slotIndex, std::string presetName);
    engine::Task<bool> RenamePresetAsync(int32_t slotIndex, std::string newName);
    engine::Task<bool> DeletePresetAsync(int32_t slotIndex);
    engine::Task<bool> SetActivePresetIndexAsync(int32_t slotIndex);
    // Opens a slot; the price is the caller's to take.
    engine::Task<bool> UnlockSlotAsync(int32_t slotIndex);
    bool CopyPreset(int32_t slotIndex);
    void RegisterPresetCapable(std::shared_ptr<IPresetCapable> manager);
    void UnregisterPresetCapable(const engine::Object* manager);

    // ---- applying (preset_apply.cpp)
    engine::Task<PresetApplyResult> LoadPresetAsync(int32_t slotIndex);
    engine::Task<PresetApplyResult> PastePresetAsync(int32_t targetSlotIndex);
    engine::Task<bool> UnequipAllAsync(int32_t slotIndex);

    // ---- records by type key (preset_record_types.cpp)
    static PresetData CreateEmptyPresetData(std::string_view typeKey);
    // Null for an unknown key; text that does not read throws.
    static PresetData DeserializePresetData(std::string_view typeKey, std::string_view json);
    static std::string SerializePresetData(std::string_view typeKey, const PresetData& data);

    // Each takes the slot index.
    engine::Signal<int32_t> OnPresetSaved;
    engine::Signal<int32_t> OnPresetLoaded;
    engine::Signal<int32_t> OnPresetDeleted;
    engine::Signal<int32_t> OnPresetRenamed;
    engine::Signal<int32_t> OnSlotUnlocked;
    engine::Signal<int32_t> OnActivePresetChanged;
    engine::Signal<int32_t> OnPresetCopied;

    // ---- tests
    std::shared_ptr<PresetSaveDataType> SaveDataForTest() const { return _saveData; }
    bool IsUpdatePendingForTest() const { return _updatePending; }

private:
    using BackupList = std::vector<std::pair<std::shared_ptr<IPresetCapable>, PresetData>>;

    // ---- start-up and storage (preset_manager.cpp)
    void RegisterCapableManagers();
    void SubscribeManager(IPresetCapable& manager);
    engine::Task<> LoadSaveDataAsync();
    void RemoveDuplicateUnlockedSlots();
    void ClearStaleDefaultNames();
    engine::Task<> CreateFirstPresetsAsync();
    PresetSlot CaptureCurrentPreset(int32_t slotIndex, std::string presetName) const;
    PresetSlot CreateDefaultPreset(int32_t slotIndex) const;
    void StorePreset(PresetSlot preset);
    int64_t GetCurrentTimeBinary() const;
    engine::Task<> SavePresetDataAsync();
    void RequestSaveWithoutWaiting();
    static std::string GeneratePresetName(int32_t slotIndex);
    IPresetCapable* FindByTypeKey(std::string_view typeKey) const;

    // ---- applying (preset_apply.cpp)
    engine::Task<PresetApplyResult> ApplyPresetAsync(PresetSlot preset);
    engine::Task<> BecomeActiveAsync(int32_t slotIndex);
    engine::Task<PresetApplyResult> ApplyEmptyPresetToAllManagersAsync();
    engine::Task<> ApplyManagerPresetAsync(std::shared_ptr<IPresetCapable> manager, PresetData data);
    engine::Task<> RollbackAllAsync(BackupList backups);
    PresetData GetPresetDataFromSlot(const PresetSlot& preset, std::string_view typeKey) const;
    PresetData PresetOrEmptyData(const PresetSlot& preset, std::string_view typeKey) const;
    void SaveCurrentActivePresetBeforeSwitch(int32_t newSlotIndex);
    void CaptureActivePresetInPlace();
    void OnManagerStateChanged();
    void RequestActivePresetUpdate();
    engine::Task<> DebouncedUpdateAsync(engine::CancelToken token);
    engine::Task<> UpdateActivePresetInternalAsync();

    std::shared_ptr<PresetSaveDataType> _saveData;
    engine::Ref<SaveDataManager> _saveDataManager;
    engine::Ref<ServerTimeManager> _serverTimeManager;
    std::vector<std::shared_ptr<IPresetCapable>> _presetCapableManagers;
    engine::OrderedMap<std::string, std::shared_ptr<IPresetCapable>, engine::StringHash, std::equal_to<>>
        _managerByTypeKey;
    bool _isApplyingPreset = false;
    bool _isUpdatingActivePreset = false;
    bool _updatePending = false;
    // Cancels a delayed update that is still waiting when the manager is cleaned up.
    engine::CancelSource _updateCancel;
    std::optional<PresetSlot> _copiedPreset;
    int32_t _copiedSlotIndex = -1;
};

}  // namespace cb
