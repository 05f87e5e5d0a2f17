// Applying presets: load and paste, each manager backed up just before it is touched and every
// backup put back when an error escapes the apply; unequip all; and keeping the active preset in
// step with the player's own changes, one capture 500 ms after the first change of a burst.
#include <exception>

#include "engine/log/log.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "engine/values/composite_format.h"
#include "meta/presets/preset_manager.h"

namespace cb {

namespace {

constexpr std::string_view kEquipmentKey = "equipment";
constexpr std::string_view kChipKey = "chip";
constexpr std::string_view kInvalidSlotFormat = "잘못된 슬롯 인덱스: {0}";
constexpr std::string_view kLockedSlotFormat = "해금되지 않은 슬롯입니다: {0}";
constexpr std::string_view kNoCopiedPreset = "복사된 프리셋이 없습니다.";

// A manager that reports its own apply as failed has caught its error and put on what it could:
// its counts and skipped texts are taken as they stand and the loadout goes on. Only an error that
// escapes a manager, a capture or a stored text fails the whole and puts every manager back, so
// that one part that will not go on never keeps the player from switching loadouts.
void TakeCounts(const PresetPartialResult& partial, int32_t& applied, int32_t& skipped,
                std::vector<std::string>& skippedNames) {
    applied = partial.appliedCount;
    skipped = partial.skippedCount;
    skippedNames.insert(skippedNames.end(), partial.skippedItemNames.begin(), partial.skippedItemNames.end());
}

// Sets the flag for the span of one operation, however it ends.
class ApplyingScope {
public:
    explicit ApplyingScope(bool& flag) : _flag(flag) { _flag = true; }
    ~ApplyingScope() { _flag = false; }
    ApplyingScope(const ApplyingScope&) = delete;
    ApplyingScope& operator=(const ApplyingScope&) = delete;

private:
    bool& _flag;
};

}  // namespace

// ---------------------------------------------------------------- reading a preset's records

PresetData PresetManager::GetPresetDataFromSlot(const PresetSlot& preset, std::string_view typeKey) const {
    const std::string* text = preset.presetDataMap.Find(typeKey);
    if (!text || text->empty()) return {};
    return DeserializePresetData(typeKey, *text);
}

PresetData PresetManager::PresetOrEmptyData(const PresetSlot& preset, std::string_view typeKey) const {
    PresetData data = GetPresetDataFromSlot(preset, typeKey);
    return data.has_value() ? data : CreateEmptyPresetData(typeKey);
}

// ---------------------------------------------------------------- load, paste, unequip all

engine::Task<PresetApplyResult> PresetManager::LoadPresetAsync(int32_t slotIndex) {
    if (!IsValidSlotIndex(slotIndex))
        co_return PresetApplyResult::Failure(engine::Compose(kInvalidSlotFormat, slotIndex));
    ApplyingScope applying(_isApplyingPreset);
    SaveCurrentActivePresetBeforeSwitch(slotIndex);
    const PresetSlot* stored = GetPresetSlot(slotIndex);
    PresetApplyResult result = (!stored || stored->IsEmpty()) ? co_await ApplyEmptyPresetToAllManagersAsync()
                                                              : co_await ApplyPresetAsync(*stored);
    if (result.success) co_await BecomeActiveAsync(slotIndex);
    co_return result;
}

// A loaded or pasted slot is the loadout in force: it becomes the active and last used slot.
engine::Task<> PresetManager::BecomeActiveAsync(int32_t slotIndex) {
    if (!_saveData) co_return;
    _saveData->lastUsedSlotIndex = slotIndex;
    _saveData->activePresetIndex = slotIndex;
    co_await SavePresetDataAsync();
    OnPresetLoaded.Emit(slotIndex);
    OnActivePresetChanged.Emit(slotIndex);
}

// The outgoing loadout goes back into its own slot first, so that switching away keeps it.
void PresetManager::SaveCurrentActivePresetBeforeSwitch(int32_t newSlotIndex) {
    if (!_saveData) return;
    const int32_t oldSlot = _saveData->activePresetIndex;
    if (oldSlot == newSlotIndex || !IsValidSlotIndex(oldSlot) || !IsSlotUnlocked(oldSlot)) return;
    StorePreset(CaptureCurrentPreset(oldSlot, ""));
}

void PresetManager::CaptureActivePresetInPlace() {
    const int32_t slot = _saveData->activePresetIndex;
    if (!IsValidSlotIndex(slot) || !IsSlotUnlocked(slot)) return;
    StorePreset(CaptureCurrentPreset(slot, ""));
    RequestSaveWithoutWaiting();
}

engine::Task<PresetApplyResult> PresetManager::PastePresetAsync(int32_t targetSlotIndex) {
    if (!HasCopiedPreset() || !_saveData) co_return PresetApplyResult::Failure(std::string(kNoCopiedPreset));
    if (!IsValidSlotIndex(targetSlotIndex))
        co_return PresetApplyResult::Failure(engine::Compose(kInvalidSlotFormat, targetSlotIndex));
    if (!IsSlotUnlocked(targetSlotIndex))
        co_return PresetApplyResult::Failure(engine::Compose(kLockedSlotFormat, targetSlotIndex));
    ApplyingScope applying(_isApplyingPreset);
    PresetSlot copy = _copiedPreset->DeepCopy();
    copy.slotIndex = targetSlotIndex;
    copy.modifiedTime = GetCurrentTimeBinary();
    const PresetSlot* target = GetPresetSlot(targetSlotIndex);
    copy.presetName = target ? target->presetName : std::string();
    PresetApplyResult result = co_await ApplyPresetAsync(copy);
    if (result.success) {
        StorePreset(std::move(copy));
        co_await BecomeActiveAsync(targetSlotIndex);
    }
    co_return result;
}

// What came off before an error stays off: the player asked for everything off, and the false
// result tells them that not all of it came off. Nothing is rolled back.
engine::Task<bool> PresetManager::UnequipAllAsync(int32_t slotIndex) {
    if (!_saveData || !IsValidSlotIndex(slotIndex) || !IsSlotUnlocked(slotIndex)) co_return false;
    ApplyingScope applying(_isApplyingPreset);
    try {
        for (const auto& manager : std::vector(_presetCapableManagers)) {
            PresetData empty = CreateEmptyPresetData(manager->PresetTypeKey());
            if (empty.has_value()) co_await manager->ApplyPresetDataAsync(std::move(empty));
        }
        co_return co_await SavePresetAsync(slotIndex, "");
    } catch (const std::exception& error) {
        engine::Log::Warn("unequipping every loadout part failed: {}", error.what());
    }
    co_return false;
}

// ---------------------------------------------------------------- one apply

// Chips are backed up first and applied after the equipment they sit in; the other managers run
// side by side.
engine::Task<PresetApplyResult> PresetManager::ApplyPresetAsync(PresetSlot preset) {
    PresetApplyResult result;
    BackupList backups;
    std::string failure;
    bool failed = false;
    try {
        std::shared_ptr<IPresetCapable> chips = _managerByTypeKey.GetOr(std::string(kChipKey), nullptr);
        std::shared_ptr<IPresetCapable> equipment =
            _managerByTypeKey.GetOr(std::string(kEquipmentKey), nullptr);
        if (chips) backups.emplace_back(chips, chips->CapturePresetData());
        if (equipment) {
            backups.emplace_back(equipment, equipment->CapturePresetData());
            TakeCounts(co_await equipment->ApplyPresetDataAsync(PresetOrEmptyData(preset, kEquipmentKey)),
                       result.appliedEquipmentCount, result.skippedEquipmentCount, result.skippedItemNames);
        }
        if (chips) {
            TakeCounts(co_await chips->ApplyPresetDataAsync(PresetOrEmptyData(preset, kChipKey)),
                       result.appliedChipCount, result.skippedChipCount, result.skippedItemNames);
        }
        std::vector<engine::Task<>> others;
        for (const auto& manager : std::vector(_presetCapableManagers)) {
            if (manager == chips || manager == equipment) continue;
            backups.emplace_back(manager, manager->CapturePresetData());
            PresetData data = PresetOrEmptyData(preset, manager->PresetTypeKey());
            if (!data.has_value()) continue;
            others.push_back(ApplyManagerPresetAsync(manager, std::move(data)));
        }
        if (!others.empty()) co_await engine::WhenAll(std::move(others));
    } catch (const std::exception& error) {
        failure = error.what();
        failed = true;
    }
    if (failed) {
        co_await RollbackAllAsync(std::move(backups));
        co_return PresetApplyResult::Failure(std::move(failure));
    }
    result.success = true;
    co_return result;
}

// An empty slot takes everything off: chips before the equipment, then each other manager in turn;
// the managers' own reports are dropped, as in TakeCounts.
engine::Task<PresetApplyResult> PresetManager::ApplyEmptyPresetToAllManagersAsync() {
    BackupList backups;
    std::string failure;
    bool failed = false;
    try {
        std::shared_ptr<IPresetCapable> chips = _managerByTypeKey.GetOr(std::string(kChipKey), nullptr);
        std::shared_ptr<IPresetCapable> equipment =
            _managerByTypeKey.GetOr(std::string(kEquipmentKey), nullptr);
        for (const auto& manager : {chips, equipment}) {
            if (!manager) continue;
            backups.emplace_back(manager, manager->CapturePresetData());
            co_await manager->ApplyPresetDataAsync(CreateEmptyPresetData(manager->PresetTypeKey()));
        }
        for (const auto& manager : std::vector(_presetCapableManagers)) {
            if (manager == chips || manager == equipment) continue;
            backups.emplace_back(manager, manager->CapturePresetData());
            PresetData empty = CreateEmptyPresetData(manager->PresetTypeKey());
            if (empty.has_value()) co_await manager->ApplyPresetDataAsync(std::move(empty));
        }
    } catch (const std::exception& error) {
        failure = error.what();
        failed = true;
    }
    if (failed) {
        co_await RollbackAllAsync(std::move(backups));
        co_return PresetApplyResult::Failure(std::move(failure));
    }
    co_return PresetApplyResult{};
}

// The manager's own report is dropped (see TakeCounts); an error it throws fails the apply.
engine::Task<> PresetManager::ApplyManagerPresetAsync(std::shared_ptr<IPresetCapable> manager,
                                                      PresetData data) {
    co_await manager->ApplyPresetDataAsync(std::move(data));
}

// Last captured first; one failed rollback does not stop the others.
engine::Task<> PresetManager::RollbackAllAsync(BackupList backups) {
    for (auto it = backups.rbegin(); it != backups.rend(); ++it) {
        try {
            co_await it->first->RollbackAsync(std::move(it->second));
        } catch (const std::exception& error) {
            engine::Log::Warn("a loadout rollback of {} failed: {}", it->first->PresetTypeKey(),
                              error.what());
        }
    }
}

// ---------------------------------------------------------------- following the player's changes

void PresetManager::OnManagerStateChanged() {
    if (_isApplyingPreset) return;
    RequestActivePresetUpdate();
}

void PresetManager::RequestActivePresetUpdate() {
    if (_updatePending) return;
    _updatePending = true;
    DebouncedUpdateAsync(_updateCancel.Token()).Forget();
}

engine::Task<> PresetManager::DebouncedUpdateAsync(engine::CancelToken token) {
    try {
        co_await engine::RealDelayMs(UpdateDebounceDelayMs, token);
    } catch (const engine::TaskCanceled&) {
        co_return;  // cleaned up meanwhile; the flags were reset there
    }
    _updatePending = false;
    try {
        co_await UpdateActivePresetInternalAsync();
    } catch (const std::exception& error) {
        engine::Log::Warn("the active loadout could not be captured: {}", error.what());
    }
}

engine::Task<> PresetManager::UpdateActivePresetInternalAsync() {
    if (!_saveData || _isUpdatingActivePreset || _isApplyingPreset) co_return;
    ApplyingScope updating(_isUpdatingActivePreset);
    const int32_t slot = _saveData->activePresetIndex;
    if (!IsValidSlotIndex(slot) || !IsSlotUnlocked(slot)) co_return;
    StorePreset(CaptureCurrentPreset(slot, ""));
    co_await SavePresetDataAsync();
}

}  // namespace cb
