// The equipment's part in loadout presets (type key "equipment"): a capture of the real items worn,
// applying a capture by re-equipping the matching owned items, rolling back, and which inventory
// items a preset other than the active one holds (dismantling spares those).
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/values/composite_format.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/presets/preset_manager.h"

namespace cb {

// Copies each real worn item into save form, one entry per slot. Empty slots and placeholders are
// left out, so a capture with nothing worn has an empty list, which is what IsPresetDataEmpty
// reports.
std::shared_ptr<EquipmentPresetData> EquipmentManager::CapturePresetData() const {
    auto data = std::make_shared<EquipmentPresetData>();
    for (EquipmentType slot : CachedEquipmentTypes()) {
        EquipmentPtr item = GetEquippedItem(slot);
        if (!item || item->IsPlaceholder()) continue;
        std::optional<EquipmentItemSaveData> snapshot = ConvertEquipmentToSaveData(item.get());
        // The capture stands for the single worn item, so the quantity is set to 1. Neither the
        // icon nor the quantity takes part in finding the item again.
        snapshot->iconPath.clear();
        snapshot->quantity = 1;
        data->equippedEquipments.push_back({static_cast<int32_t>(slot), std::move(snapshot)});
    }
    return data;
}

bool EquipmentManager::IsPresetDataEmpty(const EquipmentPresetData* presetData) {
    return !presetData || presetData->equippedEquipments.empty();
}

std::shared_ptr<EquipmentPresetData> EquipmentManager::DeepCopyPresetData(
    const EquipmentPresetData* presetData) {
    // Null input gives an empty data object, not null.
    return presetData ? presetData->DeepCopy() : std::make_shared<EquipmentPresetData>();
}

// Every real item goes back to the inventory as an entry of its own; each slot gets a placeholder.
void EquipmentManager::UnequipAllEquipmentForPreset() {
    for (EquipmentType slot : CachedEquipmentTypes()) {
        EquipmentPtr item = GetEquippedItem(slot);
        if (!item || item->IsPlaceholder()) continue;
        // The same object goes back, not merged into a stack, so its equipmentId survives.
        // FindMatchingEquipmentForPreset looks for that id first.
        _inventory.push_back(item);
        _equippedItems[slot] = CreateEquipment(EquipmentRarity::Common, slot, EquipmentTier::Tier0);
    }
}

// Lists worn items first, then the inventory in its own order. After UnequipAllEquipmentForPreset
// the worn part is empty. The pointers are shared with the inventory and none is null, so the
// matching can read them without checks.
std::vector<EquipmentManager::EquipmentPtr> EquipmentManager::CollectAvailableEquipmentsForPreset() const {
    std::vector<EquipmentPtr> available;
    for (EquipmentType slot : CachedEquipmentTypes())
        if (EquipmentPtr item = GetEquippedItem(slot); item && !item->IsPlaceholder())
            available.push_back(item);
    for (const EquipmentPtr& item : _inventory)
        if (item) available.push_back(item);
    return available;
}

// Searches the whole list for the captured id before it considers a lookalike, so the original
// item wins even when a similar one stands earlier in the list.
EquipmentManager::EquipmentPtr EquipmentManager::FindMatchingEquipmentForPreset(
    const EquipmentItemSaveData& snapshot, const std::vector<EquipmentPtr>& available) {
    if (!snapshot.equipmentId.empty())
        for (const EquipmentPtr& item : available)
            if (item->equipmentId == snapshot.equipmentId) return item;
    // Without an id match, the first item with the same rarity, tier, type and both bonus types is
    // taken. Line values are not compared, so the substitute may carry different numbers than the
    // captured item.
    for (const EquipmentPtr& item : available)
        if (static_cast<int32_t>(item->rarity) == snapshot.rarity &&
            static_cast<int32_t>(item->tier) == snapshot.tier &&
            static_cast<int32_t>(item->equipmentType) == snapshot.equipmentType &&
            static_cast<int32_t>(item->bonusType()) == snapshot.bonusType &&
            static_cast<int32_t>(item->secondaryBonusType()) == snapshot.secondaryBonusType)
            return item;
    return nullptr;
}

// As equipping, without sound, notice or save; the worn copy is its own record of one item.
bool EquipmentManager::EquipItemForPreset(const EquipmentPtr& equipment) {
    if (!equipment) return false;
    const EquipmentType slot = equipment->equipmentType;
    // Whatever real item is in the slot goes back before it is overwritten, or it would be lost.
    // When a preset is applied the slots start with placeholders, so this matters when two entries
    // resolve to the same slot.
    if (EquipmentPtr worn = GetEquippedItem(slot); worn && !worn->IsPlaceholder()) {
        auto stack = std::find_if(_inventory.begin(), _inventory.end(), [&](const auto& entry) {
            return entry && entry->CanStackWith(worn.get());
        });
        if (stack != _inventory.end())
            (*stack)->quantity += 1;
        else
            _inventory.push_back(worn);
    }
    EquipmentPtr wornCopy = equipment;
    // A stack stays in the inventory and a clone with quantity 1 is worn. From a stack of 3, the
    // worn record says 1 and one unit is then taken off the stack. A single item is worn as the
    // very same object.
    if (equipment->quantity > 1) {
        wornCopy = equipment->Clone();
        wornCopy->quantity = 1;
    }
    _equippedItems[slot] = wornCopy;
    RemoveFromInventory(equipment, 1, false, false);
    return true;
}

// The slot that gets filled is the matched item's own equipmentType; the type stored in the entry
// serves to name a skipped item. An entry without equipment counts as neither applied nor skipped.
void EquipmentManager::ApplyEquipmentPresetInternal(const EquipmentPresetData& presetData,
                                                    std::vector<EquipmentPtr>& available,
                                                    PresetResult& result) {
    for (const EquippedEquipmentSaveData& entry : presetData.equippedEquipments) {
        if (!entry.equipment) continue;
        EquipmentPtr match = FindMatchingEquipmentForPreset(*entry.equipment, available);
        if (!match) {
            // A missing item does not stop the rest. Its slot keeps the placeholder it got when
            // everything was unequipped.
            ++result.skippedCount;
            result.skippedItemNames.push_back(
                engine::Compose("{0} 장비", static_cast<EquipmentType>(entry.equipmentType)));
            continue;
        }
        EquipItemForPreset(match);
        // Each match leaves the list so that two entries cannot claim the same item. The match
        // came from this list, so the search finds it.
        available.erase(std::find(available.begin(), available.end(), match));
        ++result.appliedCount;
    }
}

engine::Task<EquipmentManager::PresetResult> EquipmentManager::ApplyPresetDataAsync(
    std::shared_ptr<EquipmentPresetData> presetData) {
    if (!presetData) co_return PresetResult::Failure("Invalid equipment preset data type");
    PresetResult result;
    // The backup has to be taken before unequipping, as afterwards the slots hold placeholders and
    // the capture would be empty.
    result.backupData = CapturePresetData();
    try {
        // Worn items must be in the inventory first, because equipping a match takes it out of
        // there.
        UnequipAllEquipmentForPreset();
        std::vector<EquipmentPtr> available = CollectAvailableEquipmentsForPreset();
        ApplyEquipmentPresetInternal(*presetData, available, result);
        co_await SaveEquipmentDataAsync();
        OnInventoryChanged.Emit();
        _onEquipmentStateChanged.Emit();
    } catch (const std::exception& error) {
        // The result is marked as failed, but the slots are not put back here. RollbackAsync is
        // what equips a backup again.
        result.Fail(error.what());
    }
    co_return result;
}

// Restores a backup through the same unequip, collect and match steps as applying a preset, so
// items are found by the same rules. The counts of applied and skipped items are discarded.
engine::Task<> EquipmentManager::RollbackAsync(std::shared_ptr<EquipmentPresetData> backupData) {
    if (!backupData) co_return;
    PresetResult unused;
    UnequipAllEquipmentForPreset();
    std::vector<EquipmentPtr> available = CollectAvailableEquipmentsForPreset();
    ApplyEquipmentPresetInternal(*backupData, available, unused);
    co_await SaveEquipmentDataAsync();
    OnInventoryChanged.Emit();
}

// Maps an equipmentId to the number of the preset that holds it, read from the saved text of each
// preset except the active one. A preset whose text cannot be parsed is logged and adds nothing,
// while the others still count.
std::map<std::string, int32_t> EquipmentManager::BuildInventoryPresetBadgeMap() const {
    std::map<std::string, int32_t> numbers;
    auto presets = Managers::Find<PresetManager>();
    if (!presets) return numbers;
    const int32_t active = presets->ActivePresetIndex();
    for (const PresetSlot& slot : presets->GetAllPresetSlots()) {
        if (slot.slotIndex == active) continue;
        const std::string* text = slot.presetDataMap.Find(PresetTypeKey);
        if (!text || text->empty()) continue;
        EquipmentPresetData data;
        try {
            data = engine::ReadJsonText<EquipmentPresetData>(*text);
        } catch (const std::exception& error) {
            engine::Log::Warn("equipment preset {}: {}", slot.slotIndex, error.what());
            continue;
        }
        for (const EquippedEquipmentSaveData& entry : data.equippedEquipments) {
            if (!entry.equipment || entry.equipment->equipmentId.empty()) continue;
            // Numbers start at 1 and the lowest one wins: an item held by slot indexes 1 and 3 is
            // shown as 2.
            const int32_t number = slot.slotIndex + 1;
            auto [found, added] = numbers.try_emplace(entry.equipment->equipmentId, number);
            if (!added && number < found->second) found->second = number;
        }
    }
    return numbers;
}

// Parses the saved presets again on each call, so a loop over many items repeats that work. An
// item without an id is never reserved.
bool EquipmentManager::IsEquipmentReservedByPreset(const Equipment* equipment) const {
    if (!equipment || equipment->equipmentId.empty()) return false;
    return BuildInventoryPresetBadgeMap().contains(equipment->equipmentId);
}

}  // namespace cb
