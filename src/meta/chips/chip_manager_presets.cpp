// The chips' part in loadout presets (type key "chip"): which chip sits in which socket, applying
// such a part with a count of what could not be placed, rolling back, and how many units of each
// chip the presets that are not active hold in reserve (synthesis spares those).
#include <algorithm>

#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/values/composite_format.h"
#include "meta/chips/chip_manager.h"
#include "meta/presets/preset_manager.h"

namespace cb {

namespace {

// Turns the worn chips into preset data and back, and works out what the inactive presets lay
// claim to. Applying captures a backup, lists the available chips, empties the sockets into the
// inventory and then places entry by entry, with one sort and one save at the end. That order
// matters, because the list prefers worn chips and the backup must show the earlier layout. The
// reserve counts and badge numbers are computed from the stored preset texts on each call. A
// captured chip is written with quantity 1, as a socket holds one unit.
ChipItemSaveData PresetForm(const Chip& chip) {
    return ChipItemSaveData{
        chip.chipId, chip.chipEffectDataId, static_cast<int32_t>(chip.rarity), chip.effectValue,
        1,           chip.isLocked()};
}

// Row id and rarity together form the key, the same pair FindPresetMatch compares.
ChipManager::ReserveKey KeyOf(int32_t rowId, int32_t rarity) {
    return {rowId, static_cast<EChipRarityType>(rarity)};
}

}  // namespace

std::shared_ptr<ChipPresetData> ChipManager::CapturePresetData() const {
    auto data = std::make_shared<ChipPresetData>();
    for (EquipmentType type : engine::EnumValues<EquipmentType>())
        for (const ChipPtr& chip : GetEquippedChipsInSlotType(type))
            for (int32_t index = 0; index < ChipMaxSlotCountForPreset; ++index)
                if (ChipPtr held = GetEquippedChip(type, index); held && held->chipId == chip->chipId) {
                    data->equippedChips->push_back({static_cast<int32_t>(type), index, PresetForm(*chip)});
                    break;
                }
    return data;
}

bool ChipManager::IsPresetDataEmpty(const ChipPresetData* presetData) {
    return !presetData || !presetData->equippedChips || presetData->equippedChips->empty();
}

std::shared_ptr<ChipPresetData> ChipManager::DeepCopyPresetData(const ChipPresetData* presetData) {
    return presetData ? presetData->DeepCopy() : std::make_shared<ChipPresetData>();
}

// Worn chips come first, so FindPresetMatch favours them over inventory stacks when both fit
// equally. Nulls are left out, which lets the matching dereference without a check.
std::vector<ChipPtr> ChipManager::CollectAvailableChipsForPreset() const {
    std::vector<ChipPtr> available;
    for (EquipmentType type : engine::EnumValues<EquipmentType>())
        for (const ChipPtr& chip : GetEquippedChipsInSlotType(type)) available.push_back(chip);
    for (const ChipPtr& chip : _chipInventory)
        if (chip) available.push_back(chip);
    return available;
}

// Returns the chips at once instead of on the next frame, since the placing that follows needs
// them in the inventory. It does not sort, notify or save; the callers do that when they are done.
void ChipManager::UnequipAllChipsForPreset() {
    for (auto& [type, slots] : _equippedChips) {
        for (const auto& [index, chip] : slots)
            if (chip) StackIntoInventory(chip);
        slots.clear();
    }
}

// Looks for the same row and rarity with nearly the same effect value, then settles for the same
// row and rarity alone. A saved value of 0 or less skips the first pass.
ChipPtr ChipManager::FindPresetMatch(const ChipItemSaveData& saved, const std::vector<ChipPtr>& available) {
    auto sameRow = [&](const ChipPtr& chip) {
        return chip->chipEffectDataId == saved.chipEffectDataId &&
               static_cast<int32_t>(chip->rarity) == saved.rarity;
    };
    if (saved.effectValue > 0)
        for (const ChipPtr& chip : available)
            if (sameRow(chip) && Chip::Approximately(chip->effectValue, saved.effectValue)) return chip;
    for (const ChipPtr& chip : available)
        if (sameRow(chip)) return chip;
    return nullptr;
}

// As equipping, without the same-effect rule, events or save; the unit leaves the inventory at once.
ChipEquipResult ChipManager::EquipChipForPreset(const ChipPtr& chip, int32_t slotIndex) {
    if (!chip || slotIndex < 0 || slotIndex >= MAX_SLOT_COUNT) return ChipEquipResult::Failed;
    const EquipmentType slotType = chip->slotType;
    if (!IsSlotUnlocked(slotType, slotIndex)) return ChipEquipResult::SlotLocked;
    // Reached with a chip in place when an earlier entry of the same preset filled this slot; that
    // chip goes back to the stacks.
    if (ChipPtr held = TakeOutOfSlot(slotType, slotIndex)) StackIntoInventory(held);
    ChipPtr placed = chip->Clone();
    placed->quantity = 1;
    _equippedChips[slotType][slotIndex] = placed;
    // The chip may be a worn one that merged into a stack when the sockets were emptied. It is
    // then not found by identity, and RemoveFromInventory takes the unit from the first stack with
    // its row id.
    RemoveFromInventory(chip.get(), 1, false, false);
    return ChipEquipResult::Success;
}

// Counts each entry with a chip as applied or skipped and goes on after a failure. Names are
// recorded for the skipped ones.
void ChipManager::ApplyPresetEntries(const ChipPresetData& presetData, std::vector<ChipPtr>& available,
                                     PresetResult& result) {
    if (!presetData.equippedChips) return;
    for (const EquippedChipSaveData& entry : *presetData.equippedChips) {
        if (!entry.chip) continue;
        ChipPtr match = FindPresetMatch(*entry.chip, available);
        if (!match) {
            ++result.skippedCount;
            result.skippedItemNames.push_back(engine::Compose("칩 ID: {0}", entry.chip->chipEffectDataId));
            continue;
        }
        const ChipEquipResult outcome = EquipChipForPreset(match, entry.slotIndex);
        if (outcome == ChipEquipResult::Success) {
            // A placed match is taken off the list so that no later entry uses the same object;
            // after a failed placement it stays available. It came from this list, so the search
            // finds it.
            available.erase(std::find(available.begin(), available.end(), match));
            ++result.appliedCount;
        } else {
            ++result.skippedCount;
            result.skippedItemNames.push_back(engine::Compose(
                "{0} 칩 (장착 실패: {1})", entry.chip->chipEffectDataId, engine::EnumName(outcome)));
        }
    }
}

engine::Task<ChipManager::PresetResult> ChipManager::ApplyPresetDataAsync(
    std::shared_ptr<ChipPresetData> presetData) {
    if (!presetData) co_return PresetResult::Failure("Invalid chip preset data type");
    PresetResult result;
    // Taken before any chip moves, otherwise it would describe a partly changed layout.
    result.backupData = CapturePresetData();
    try {
        std::vector<ChipPtr> available = CollectAvailableChipsForPreset();
        UnequipAllChipsForPreset();
        ApplyPresetEntries(*presetData, available, result);
        SortInventory(false);
        co_await SaveChipDataAsync();
        // Listeners are told after the save has finished; if the save throws, neither event is
        // sent.
        OnChipInventoryChanged.Emit();
        _onEquipmentStateChanged.Emit();
    } catch (const std::exception& error) {
        // Reports the error but does not put the chips back; that takes a call of RollbackAsync
        // with a backup.
        result.Fail(error.what());
    }
    co_return result;
}

// Runs the same steps as applying, with the backup as the preset. The counts are dropped, and an
// exception reaches the caller because nothing catches it here.
engine::Task<> ChipManager::RollbackAsync(std::shared_ptr<ChipPresetData> backupData) {
    if (!backupData) co_return;
    PresetResult unused;
    std::vector<ChipPtr> available = CollectAvailableChipsForPreset();
    UnequipAllChipsForPreset();
    ApplyPresetEntries(*backupData, available, unused);
    SortInventory(false);
    co_await SaveChipDataAsync();
    OnChipInventoryChanged.Emit();
}

// The parts of the presets other than the active one, each with its number (slot index + 1).
std::vector<std::shared_ptr<ChipPresetData>> ChipManager::InactivePresetParts(
    std::vector<int32_t>* numbers) const {
    std::vector<std::shared_ptr<ChipPresetData>> parts;
    auto presets = Managers::Find<PresetManager>();
    if (!presets) return parts;
    const int32_t active = presets->ActivePresetIndex();
    for (const PresetSlot& slot : presets->GetAllPresetSlots()) {
        if (slot.slotIndex == active) continue;
        const std::string* text = slot.presetDataMap.Find(PresetTypeKey);
        if (!text || text->empty()) continue;
        try {
            auto part = std::make_shared<ChipPresetData>(engine::ReadJsonText<ChipPresetData>(*text));
            // Parts without a list are dropped here, so callers can dereference equippedChips
            // unchecked.
            if (!part->equippedChips) continue;
            parts.push_back(std::move(part));
            // Pushed together with the part, which keeps both lists the same length and lets
            // callers pair them by position. Slot index 2 gives number 3.
            if (numbers) numbers->push_back(slot.slotIndex + 1);
        } catch (const std::exception& error) {
            // One unreadable preset is logged and passed over, so the others still count.
            engine::Log::Warn("chip preset {}: {}", slot.slotIndex, error.what());
        }
    }
    return parts;
}

// Each key keeps the largest count of one preset (presets are worn one at a time), less the units
// worn now: applying any preset first returns every worn chip to the inventory.
ChipManager::ReserveMap ChipManager::GetChipCountsInInactivePresets() const {
    ReserveMap reserve;
    for (const auto& part : InactivePresetParts(nullptr)) {
        ReserveMap counts;
        for (const EquippedChipSaveData& entry : *part->equippedChips)
            if (entry.chip)
                counts[KeyOf(entry.chip->chipEffectDataId, entry.chip->rarity)] += entry.chip->quantity;
        // Takes the maximum, not the sum: if one preset uses 2 units of a key and another uses 1,
        // the reserve is 2. With 1 unit worn now, the loop below lowers it to 1.
        for (const auto& [key, count] : counts) reserve[key] = std::max(reserve[key], count);
    }
    for (auto& [key, count] : reserve) {
        int32_t worn = 0;
        for (const auto& [type, slots] : _equippedChips)
            for (const auto& [index, chip] : slots)
                if (chip && chip->chipEffectDataId == key.first && chip->rarity == key.second)
                    worn += chip->quantity;
        // A key whose units are all worn stays in the map with 0, so readers must test the count
        // and not just the presence of the key.
        count = std::max(0, count - worn);
    }
    return reserve;
}

bool ChipManager::IsChipFullyReservedByPreset(const Chip* chip) const {
    if (!chip) return false;
    const ReserveMap reserve = GetChipCountsInInactivePresets();
    auto found = reserve.find({chip->chipEffectDataId, chip->rarity});
    // With 2 units in reserve, a stack of 2 is fully reserved, while a stack of 3 has one unit to
    // spare.
    return found != reserve.end() && found->second > 0 && found->second >= chip->quantity;
}

// Maps each row and rarity that still has units in reserve to the lowest number among the inactive
// presets using it.
std::map<ChipManager::ReserveKey, int32_t> ChipManager::BuildInventoryPresetBadgeMap() const {
    std::map<ReserveKey, int32_t> numbers;
    const ReserveMap reserve = GetChipCountsInInactivePresets();
    if (reserve.empty()) return numbers;
    std::vector<int32_t> presetNumbers;
    const auto parts = InactivePresetParts(&presetNumbers);
    for (size_t i = 0; i < parts.size(); ++i)
        for (const EquippedChipSaveData& entry : *parts[i]->equippedChips) {
            if (!entry.chip) continue;
            const ReserveKey key = KeyOf(entry.chip->chipEffectDataId, entry.chip->rarity);
            auto held = reserve.find(key);
            // Keys fully covered by worn chips get no badge, as no inventory unit is needed for
            // them.
            if (held == reserve.end() || held->second <= 0) continue;
            auto [found, added] = numbers.try_emplace(key, presetNumbers[i]);
            // Keeps the smaller number whatever the order of the slots: a key seen in preset 3 and
            // then in preset 2 ends with 2.
            if (!added && presetNumbers[i] < found->second) found->second = presetNumbers[i];
        }
    return numbers;
}

}  // namespace cb
