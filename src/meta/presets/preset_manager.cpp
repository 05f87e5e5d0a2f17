// The preset manager's slots and storage: start-up, the record, the slot queries and every change
// except applying a preset (preset_apply.cpp).
#include "meta/presets/preset_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/bunker/progress/bunker_skin_manager.h"
#include "core/managers/manager_definition.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/log/log.h"
#include "engine/values/composite_format.h"
#include "meta/chips/chip_manager.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/minions/minion_manager.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "player/save/progress_records.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_kind_registration.h"

namespace cb {

namespace {

const ManagerRegistration<PresetManager> kPresetManagerRow("PresetManager");
const SaveKindRecord<PresetSaveDataType> kPresetKind(ESaveDataType::Preset);

// Names that older versions stored for an unnamed preset; the screens draw the default label now.
constexpr std::string_view kStaleNameFormats[] = {"Preset {0}", "프리셋 {0}"};
constexpr std::string_view kPresetNameKey = "ui_preset";
constexpr std::string_view kPresetNameFallback = "Preset";

// A rename to nothing stores a real name in the shown language's word (GeneratePresetName); only
// the two that older versions stored read as stale, so a Chinese or Japanese one stays the player's.
bool IsStaleDefaultName(const std::string& name, int32_t slotIndex) {
    // Stored names count slots from one, so slot 1 is stale as "Preset 2" or its Korean twin,
    // while "Preset 3" in slot 1 does not match and is kept.
    for (std::string_view format : kStaleNameFormats)
        if (name == engine::Compose(format, slotIndex + 1)) return true;
    return false;
}

const std::vector<PresetSlot>& EmptyPresetSlots() {
    // A static list, because the caller gets a reference that has to outlive this call.
    static const std::vector<PresetSlot> none;
    return none;
}

// A manager that is not found is left out without an error. Its key then has no entry, so
// captures, applies and default presets pass over that part of the loadout.
template <class M, class R>
void RegisterIfPresent(PresetManager& presets) {
    if (auto manager = Managers::Find<M>())
        presets.RegisterPresetCapable(std::make_shared<PresetCapable<M, R>>(manager));
}

}  // namespace

const std::vector<int32_t>& PresetManager::DefaultUnlockedSlots() {
    static const std::vector<int32_t> slots{0, 1, 2};
    return slots;
}

// ---------------------------------------------------------------- start-up and clean-up

engine::Task<> PresetManager::InitializeAsync() {
    // The order matters. Managers are registered first so that the first presets can capture them,
    // the record is loaded next because everything after it reads _saveData, and the signals are
    // connected only then, so that no state change reaches OnManagerStateChanged while the record
    // is still loading.
    if (IsInitialized()) co_return;
    _saveDataManager = Managers::Find<SaveDataManager>();
    _serverTimeManager = Managers::Find<ServerTimeManager>();
    RegisterCapableManagers();
    co_await LoadSaveDataAsync();
    for (const auto& manager : _presetCapableManagers) SubscribeManager(*manager);
    if (_saveData->presetSlots.empty()) co_await CreateFirstPresetsAsync();
    co_await BaseManager::InitializeAsync();
}

// The order here is the order in which CaptureCurrentPreset and UnequipAllAsync go through the
// managers. ApplyPresetAsync picks out chips and equipment by key, so those two do not depend on
// it.
void PresetManager::RegisterCapableManagers() {
    RegisterIfPresent<EquipmentManager, EquipmentPresetData>(*this);
    RegisterIfPresent<ChipManager, ChipPresetData>(*this);
    RegisterIfPresent<SkinManager, HeroSkillPresetData>(*this);
    RegisterIfPresent<UnitSkinManager, UnitSkillPresetData>(*this);
    RegisterIfPresent<BunkerSkinManager, BunkerSkillPresetData>(*this);
    RegisterIfPresent<MinionManager, MinionPresetData>(*this);
}

void PresetManager::RegisterPresetCapable(std::shared_ptr<IPresetCapable> manager) {
    if (!manager) return;
    const std::string key(manager->PresetTypeKey());
    // The first manager registered under a key wins; a second one is ignored, which keeps the list
    // and the map in step, one entry each per key.
    if (_managerByTypeKey.Contains(key)) return;
    _presetCapableManagers.push_back(manager);
    _managerByTypeKey[key] = manager;
    // Before start-up is done the connecting is left to the loop in InitializeAsync; doing it here
    // as well would connect the same manager twice.
    if (IsInitialized()) SubscribeManager(*manager);
}

void PresetManager::UnregisterPresetCapable(const engine::Object* manager) {
    // Entries are matched by the identity of the object behind them, not by key, so the caller
    // needs only its own pointer.
    auto found = std::find_if(_presetCapableManagers.begin(), _presetCapableManagers.end(),
                              [manager](const auto& entry) { return entry->Manager() == manager; });
    if (found == _presetCapableManagers.end()) return;
    // The signal belongs to the manager object, so it may be reached only while that object still
    // exists.
    if ((*found)->Manager()) (*found)->OnEquipmentStateChanged().DisconnectOwner(this);
    // The key is read through the iterator, so the map entry has to go before the vector's erase
    // makes the iterator invalid.
    _managerByTypeKey.Erase(std::string((*found)->PresetTypeKey()));
    _presetCapableManagers.erase(found);
}

void PresetManager::SubscribeManager(IPresetCapable& manager) {
    if (manager.Manager())
        manager.OnEquipmentStateChanged().Connect(this, &PresetManager::OnManagerStateChanged);
}

void PresetManager::Cleanup() {
    for (const auto& manager : _presetCapableManagers)
        if (manager->Manager()) manager->OnEquipmentStateChanged().DisconnectOwner(this);
    // A delayed update that fired now would capture no manager and store that over the active
    // preset: it is called off.
    _updateCancel.Cancel();
    // A cancelled source stays cancelled. Without a new one, every update requested after a later
    // start-up would end at once.
    _updateCancel = engine::CancelSource();
    _copiedPreset.reset();
    _copiedSlotIndex = -1;
    // A cancelled DebouncedUpdateAsync returns without clearing _updatePending. If it stayed set,
    // RequestActivePresetUpdate would turn away every later request.
    _isApplyingPreset = _isUpdatingActivePreset = _updatePending = false;
    _presetCapableManagers.clear();
    _managerByTypeKey.Clear();
    for (auto* event : {&OnPresetSaved, &OnPresetLoaded, &OnPresetDeleted, &OnPresetRenamed, &OnSlotUnlocked,
                        &OnActivePresetChanged, &OnPresetCopied})
        event->Clear();
    BaseManager::Cleanup();
}

// Leaves _saveData set whether or not a record was found, which InitializeAsync relies on when it
// looks at presetSlots without a check.
engine::Task<> PresetManager::LoadSaveDataAsync() {
    std::shared_ptr<PresetSaveDataType> loaded;
    if (_saveDataManager)
        loaded = co_await _saveDataManager->LoadDataAsync<PresetSaveDataType>(ESaveDataType::Preset);
    if (!loaded) {
        // A fresh record has slots 0, 1 and 2 unlocked and no presets; the empty preset list is
        // what makes InitializeAsync create the first three.
        _saveData = std::make_shared<PresetSaveDataType>();
        _saveData->unlockedSlotIndices = DefaultUnlockedSlots();
        co_return;
    }
    _saveData = std::move(loaded);
    RemoveDuplicateUnlockedSlots();
    ClearStaleDefaultNames();
}

// A list without duplicates stays exactly as stored, sorted or not.
void PresetManager::RemoveDuplicateUnlockedSlots() {
    auto& slots = _saveData->unlockedSlotIndices;
    // For example, 2, 0, 2, 1 gives the distinct list 2, 0, 1, which is shorter than the stored
    // one, so it is sorted to 0, 1, 2 and saved. A stored 2, 0, 1 has the same length and is left
    // alone.
    std::vector<int32_t> distinct;
    for (int32_t slot : slots)
        if (std::find(distinct.begin(), distinct.end(), slot) == distinct.end()) distinct.push_back(slot);
    if (distinct.size() == slots.size()) return;
    std::sort(distinct.begin(), distinct.end());
    slots = std::move(distinct);
    RequestSaveWithoutWaiting();
}

void PresetManager::ClearStaleDefaultNames() {
    // One save covers all the cleared names, and none is requested when nothing changed.
    bool cleared = false;
    for (PresetSlot& preset : _saveData->presetSlots) {
        if (preset.presetName.empty() || !IsStaleDefaultName(preset.presetName, preset.slotIndex)) continue;
        preset.presetName.clear();
        cleared = true;
    }
    if (cleared) RequestSaveWithoutWaiting();
}

engine::Task<> PresetManager::CreateFirstPresetsAsync() {
    // Slot 0 takes what the player has on now, so a first start changes nothing they wear. Slots 1
    // and 2 hold empty records, and slot 0 becomes the active one.
    _saveData->presetSlots.push_back(CaptureCurrentPreset(0, ""));
    _saveData->presetSlots.push_back(CreateDefaultPreset(1));
    _saveData->presetSlots.push_back(CreateDefaultPreset(2));
    _saveData->lastUsedSlotIndex = 0;
    _saveData->activePresetIndex = 0;
    co_await SavePresetDataAsync();
}

// ---------------------------------------------------------------- queries

int32_t PresetManager::ActivePresetIndex() const { return _saveData ? _saveData->activePresetIndex : 0; }

// -1 stands for no last used slot. DeletePresetAsync stores the same value when the last used
// slot's preset is deleted.
int32_t PresetManager::LastUsedSlotIndex() const { return _saveData ? _saveData->lastUsedSlotIndex : -1; }

const std::vector<int32_t>& PresetManager::UnlockedSlotIndices() const {
    return _saveData ? _saveData->unlockedSlotIndices : DefaultUnlockedSlots();
}

int32_t PresetManager::GetUnlockedSlotCount() const {
    const auto count = static_cast<int32_t>(_saveData ? _saveData->unlockedSlotIndices.size() : 0);
    return count > 0 ? count : kDefaultUnlockedSlotCount;
}

// An empty list means the default slots rather than none, here and in GetUnlockedSlotCount.
// UnlockSlotAsync has to fill the list before adding to it for this reason.
bool PresetManager::IsSlotUnlocked(int32_t slotIndex) const {
    if (!_saveData || _saveData->unlockedSlotIndices.empty()) return slotIndex < kDefaultUnlockedSlotCount;
    const auto& slots = _saveData->unlockedSlotIndices;
    return std::find(slots.begin(), slots.end(), slotIndex) != slots.end();
}

int32_t PresetManager::GetFirstUnlockedSlotIndex() const {
    // This is the first entry as stored, which is the lowest slot only when the list is sorted.
    return _saveData && !_saveData->unlockedSlotIndices.empty() ? _saveData->unlockedSlotIndices.front() : 0;
}

// The pointer leads into the presetSlots vector. StorePreset or an erase can overwrite the preset
// or move it, so do not hold the pointer across either of them or across a wait.
const PresetSlot* PresetManager::GetPresetSlot(int32_t slotIndex) const {
    const int32_t index = FindPresetIndex(slotIndex);
    return index >= 0 ? &_saveData->presetSlots[index] : nullptr;
}

// A slot index is not a position in the vector. With slots 0, 1 and 2 stored, deleting slot 1
// leaves slot 2 at position 1. Without a record the result is -1, so callers that stop on a
// negative index need no check of _saveData.
int32_t PresetManager::FindPresetIndex(int32_t slotIndex) const {
    if (!_saveData) return -1;
    const auto& presets = _saveData->presetSlots;
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].slotIndex == slotIndex) return static_cast<int32_t>(i);
    return -1;
}

const std::vector<PresetSlot>& PresetManager::GetAllPresetSlots() const {
    return _saveData ? _saveData->presetSlots : EmptyPresetSlots();
}

bool PresetManager::IsSlotEmpty(int32_t slotIndex) const {
    const PresetSlot* preset = GetPresetSlot(slotIndex);
    return !preset || preset->IsEmpty();
}

// Maps each pair of chip effect id and rarity to the lowest preset number that holds such a chip,
// counted from one.
std::map<std::pair<int32_t, int32_t>, int32_t> PresetManager::BuildChipPresetMap() const {
    std::map<std::pair<int32_t, int32_t>, int32_t> numbers;
    for (const PresetSlot& preset : GetAllPresetSlots()) {
        const std::string* text = preset.presetDataMap.Find(ChipManager::PresetTypeKey);
        if (!text || text->empty()) continue;
        PresetData data;
        // An unreadable chip part costs only its own preset; the others still go into the map.
        try {
            data = DeserializePresetData(ChipManager::PresetTypeKey, *text);
        } catch (const std::exception& error) {
            engine::Log::Warn("preset {}: unreadable chip part: {}", preset.slotIndex, error.what());
            continue;
        }
        // The pointer form of any_cast gives null for a record of another type instead of
        // throwing.
        const auto* part = std::any_cast<std::shared_ptr<ChipPresetData>>(&data);
        if (!part || !*part || !(*part)->equippedChips) continue;
        for (const EquippedChipSaveData& entry : *(*part)->equippedChips) {
            if (!entry.chip) continue;
            const int32_t number = preset.slotIndex + 1;
            // Presets may be stored out of slot order, so the first number found need not be the
            // lowest. A chip met in slot 2 and then in slot 0 is entered as 3 and lowered to 1.
            auto [found, added] =
                numbers.try_emplace({entry.chip->chipEffectDataId, entry.chip->rarity}, number);
            if (!added) found->second = std::min(found->second, number);
        }
    }
    return numbers;
}

// The map keeps ownership. The pointer is good only until the manager is unregistered or Cleanup
// runs.
IPresetCapable* PresetManager::FindByTypeKey(std::string_view typeKey) const {
    const auto* found = _managerByTypeKey.Find(typeKey);
    return found ? found->get() : nullptr;
}

// ---------------------------------------------------------------- captures

PresetSlot PresetManager::CaptureCurrentPreset(int32_t slotIndex, std::string presetName) const {
    const PresetSlot* stored = GetPresetSlot(slotIndex);
    PresetSlot preset;
    preset.slotIndex = slotIndex;
    // An empty name means keep the stored one, so the automatic captures, which pass an empty
    // name, do not wipe out a name the player chose.
    preset.presetName = !presetName.empty() ? std::move(presetName)
                        : stored            ? stored->presetName
                                            : std::string();
    const int64_t now = GetCurrentTimeBinary();
    // Capturing into a slot again keeps its first creation time and moves only the modified time.
    preset.createdTime = stored ? stored->createdTime : now;
    preset.modifiedTime = now;
    for (const auto& manager : _presetCapableManagers) {
        PresetData data = manager->CapturePresetData();
        // A part with nothing equipped is left out of the map. Loading still takes that part off,
        // because PresetOrEmptyData supplies an empty record for a missing key.
        if (!data.has_value() || manager->IsPresetDataEmpty(data)) continue;
        preset.presetDataMap[std::string(manager->PresetTypeKey())] =
            SerializePresetData(manager->PresetTypeKey(), data);
    }
    return preset;
}

// Holds an empty record for every registered key, so that loading it takes everything off.
PresetSlot PresetManager::CreateDefaultPreset(int32_t slotIndex) const {
    PresetSlot preset;
    preset.slotIndex = slotIndex;
    preset.createdTime = preset.modifiedTime = GetCurrentTimeBinary();
    for (const auto& manager : _presetCapableManagers) {
        const std::string_view key = manager->PresetTypeKey();
        PresetData empty = CreateEmptyPresetData(key);
        if (empty.has_value()) preset.presetDataMap[std::string(key)] = SerializePresetData(key, empty);
    }
    return preset;
}

// Replaces the slot's preset or appends one, in memory only: saving and raising events are left to
// the caller. _saveData must be set.
void PresetManager::StorePreset(PresetSlot preset) {
    const int32_t index = FindPresetIndex(preset.slotIndex);
    if (index >= 0)
        _saveData->presetSlots[index] = std::move(preset);
    else
        _saveData->presetSlots.push_back(std::move(preset));
}

int64_t PresetManager::GetCurrentTimeBinary() const {
    // Server time is used when its manager was found at start-up, otherwise RecordNow.
    return PackDate(_serverTimeManager ? _serverTimeManager->NowUnscaled() : RecordNow());
}

std::string PresetManager::GeneratePresetName(int32_t slotIndex) {
    std::string word = LocalizationManager::GetLocalizedText(kPresetNameKey);
    // A text that begins with "ui_", as the key itself does, is taken as untranslated. The
    // fallback then gives "Preset 1" for slot 0.
    if (word.empty() || word.starts_with("ui_")) word = kPresetNameFallback;
    return engine::Compose("{0} {1}", word, slotIndex + 1);
}

// ---------------------------------------------------------------- saving

engine::Task<> PresetManager::SavePresetDataAsync() {
    // When saving is blocked this ends quietly. The change stays in _saveData, and the callers
    // still raise their events.
    if (!_saveDataManager || _saveDataManager->IsSavingBlocked || !_saveData) co_return;
    co_await _saveDataManager->SaveDataAsync(ESaveDataType::Preset, engine::ShareRecord(_saveData));
}

// For the callers that are not coroutines and so cannot wait for the save.
void PresetManager::RequestSaveWithoutWaiting() { SavePresetDataAsync().Forget(); }

// ---------------------------------------------------------------- changes of the slots

engine::Task<bool> PresetManager::SavePresetAsync(int32_t slotIndex, std::string presetName) {
    if (!_saveData || !IsValidSlotIndex(slotIndex) || !IsSlotUnlocked(slotIndex)) co_return false;
    // The capture replaces the slot's whole preset, so parts that are no longer equipped drop out
    // of it. The slot becomes the last used one but not the active one.
    StorePreset(CaptureCurrentPreset(slotIndex, std::move(presetName)));
    _saveData->lastUsedSlotIndex = slotIndex;
    co_await SavePresetDataAsync();
    OnPresetSaved.Emit(slotIndex);
    co_return true;
}

engine::Task<bool> PresetManager::RenamePresetAsync(int32_t slotIndex, std::string newName) {
    if (!IsValidSlotIndex(slotIndex)) co_return false;
    const int32_t index = FindPresetIndex(slotIndex);
    if (index < 0) co_return false;
    // The reference leads into the vector, so it is used only before the wait; other code may add
    // or erase presets while the save runs.
    PresetSlot& preset = _saveData->presetSlots[index];
    preset.presetName = newName.empty() ? GeneratePresetName(slotIndex) : std::move(newName);
    preset.modifiedTime = GetCurrentTimeBinary();
    co_await SavePresetDataAsync();
    OnPresetRenamed.Emit(slotIndex);
    co_return true;
}

engine::Task<bool> PresetManager::DeletePresetAsync(int32_t slotIndex) {
    if (!IsValidSlotIndex(slotIndex)) co_return false;
    const int32_t index = FindPresetIndex(slotIndex);
    if (index < 0) co_return false;
    // Only the preset goes. The slot stays in the unlocked list and can be saved to again.
    _saveData->presetSlots.erase(_saveData->presetSlots.begin() + index);
    if (_saveData->lastUsedSlotIndex == slotIndex) _saveData->lastUsedSlotIndex = -1;
    // Noted before the index is overwritten, so that the change of active slot can be announced
    // after the save and after OnPresetDeleted. Deleting active slot 1 with 0, 1 and 2 unlocked
    // makes slot 0 active.
    const bool activeMoved = _saveData->activePresetIndex == slotIndex;
    if (activeMoved) _saveData->activePresetIndex = GetFirstUnlockedSlotIndex();
    co_await SavePresetDataAsync();
    OnPresetDeleted.Emit(slotIndex);
    if (activeMoved) OnActivePresetChanged.Emit(_saveData->activePresetIndex);
    co_return true;
}

// Moves only the marker and equips nothing; LoadPresetAsync is the way to put a preset on.
engine::Task<bool> PresetManager::SetActivePresetIndexAsync(int32_t slotIndex) {
    if (!_saveData || !IsValidSlotIndex(slotIndex) || !IsSlotUnlocked(slotIndex)) co_return false;
    const int32_t previous = _saveData->activePresetIndex;
    _saveData->activePresetIndex = slotIndex;
    co_await SavePresetDataAsync();
    // Choosing the slot that is already active still saves and returns true, but raises no event.
    if (previous != slotIndex) OnActivePresetChanged.Emit(slotIndex);
    co_return true;
}

engine::Task<bool> PresetManager::UnlockSlotAsync(int32_t slotIndex) {
    // A slot that is already unlocked gives false, so it is neither added twice nor announced
    // again.
    if (!_saveData || !IsValidSlotIndex(slotIndex) || IsSlotUnlocked(slotIndex)) co_return false;
    auto& slots = _saveData->unlockedSlotIndices;
    // With an empty list the defaults were open without being listed. Adding slot 3 alone would
    // lock 0, 1 and 2, so they are written in first and the list becomes 0, 1, 2, 3.
    if (slots.empty()) slots = DefaultUnlockedSlots();
    slots.push_back(slotIndex);
    std::sort(slots.begin(), slots.end());
    // A preset already stored for the slot is kept; a default one is added only where there is
    // none.
    if (FindPresetIndex(slotIndex) < 0) _saveData->presetSlots.push_back(CreateDefaultPreset(slotIndex));
    co_await SavePresetDataAsync();
    OnSlotUnlocked.Emit(slotIndex);
    co_return true;
}

bool PresetManager::CopyPreset(int32_t slotIndex) {
    if (!IsValidSlotIndex(slotIndex)) return false;
    // Not every manager reports the player's changes, so the active slot's stored capture may be
    // behind what is worn: take it afresh before copying it.
    if (_saveData && slotIndex == _saveData->activePresetIndex && IsSlotUnlocked(slotIndex) &&
        !_isApplyingPreset)
        CaptureActivePresetInPlace();
    // Looked up after the fresh capture, which may have replaced the stored preset or moved the
    // vector.
    const PresetSlot* preset = GetPresetSlot(slotIndex);
    // A failed copy leaves the preset copied earlier in place, still ready to paste.
    if (!preset || preset->IsEmpty()) return false;
    // A deep copy, so that later changes to the slot, or its deletion, do not alter what will be
    // pasted.
    _copiedPreset = preset->DeepCopy();
    _copiedSlotIndex = slotIndex;
    OnPresetCopied.Emit(slotIndex);
    return true;
}

}  // namespace cb
