// The "equipment" document: writing the current state, reading a loaded one back with its repairs,
// and the save kind's places in the save service's passes.
#include <set>

#include "core/assets/resource_utility.h"
#include "engine/log/log.h"
#include "meta/equipment/equipment_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"

namespace cb {

namespace {

// Turns the manager's worn items, inventory and enhancement levels into one save record and back,
// and registers both directions with the save service. On a save, CreateEquipmentSaveData takes a
// snapshot of the current state. On a load, ApplyEquipment passes the record to ApplySaveRecord,
// which drops entries it cannot place and builds the items, and LoadFromSaveData then replaces the
// whole state with them. Loading can itself lead to a save, when a repair changed an item. The
// bonus slot table has to be loaded before a record is applied, or the stat repair is left out.
const SaveKindRecord<EquipmentSaveDataType> kEquipmentKind(ESaveDataType::Equipment);
constexpr int kApplyPlace = 6;
constexpr int kGatherPlace = 9;

// The record is taken by value so that the coroutine holds its own share of it while it runs.
// Without a manager or a record nothing is applied and nothing is reported.
engine::Task<> ApplyEquipment(std::shared_ptr<EquipmentSaveDataType> record) {
    auto equipment = Managers::Find<EquipmentManager>();
    if (equipment && record) equipment->ApplySaveRecord(*record);
    co_return;
}
const SaveApplyRegistration<EquipmentSaveDataType> kApply(ESaveDataType::Equipment, kApplyPlace,
                                                          &ApplyEquipment);
const SaveGatherRegistration kGather(
    ESaveDataType::Equipment, kGatherPlace,
    &GatherRecordOf<EquipmentManager, &EquipmentManager::CreateEquipmentSaveData>);

// The cast alone accepts every number, so the value counts as a slot only when the enum really
// declares it.
bool IsSlot(int32_t value) { return engine::IsDefined(static_cast<EquipmentType>(value)); }

}  // namespace

// ---------------------------------------------------------------- line converters

std::vector<std::optional<BonusOptionSaveData>> EquipmentSaveConvert::ToBonusOptionSaveData(
    const Equipment* equipment) {
    std::vector<std::optional<BonusOptionSaveData>> lines;
    if (!equipment) return lines;
    for (const EquipmentBonusOption& option : equipment->bonusOptions)
        lines.push_back(BonusOptionSaveData{static_cast<int32_t>(option.statType), option.value});
    return lines;
}

// Overwrites the options, the effect and the promotion stones of the item from either of two
// layouts. The list is used from version 2 on; otherwise the two single type and value pairs are
// read. A version 1 item with bonusType 3, bonusValue 5 and secondaryBonusType 0 ends up with
// exactly one option, {3, 5}.
void EquipmentSaveConvert::ApplyBonusOptions(Equipment& equipment, const EquipmentItemSaveData& saveData) {
    equipment.bonusOptions.clear();
    // A list made up only of empty entries counts as no list, so even a newer item then falls back
    // to the two pairs.
    const bool hasList = std::any_of(saveData.bonusOptions.begin(), saveData.bonusOptions.end(),
                                     [](const auto& line) { return line.has_value(); });
    if (saveData.saveVersion > 1 && hasList) {
        for (const auto& line : saveData.bonusOptions)
            if (line)
                equipment.bonusOptions.push_back(
                    {static_cast<EquipmentBonusType>(line->statType), line->value});
    } else {
        // Type 0 means that the pair is unused. The pairs are tested separately, so when only the
        // secondary one is set it becomes the first option of the item.
        if (saveData.bonusType != 0)
            equipment.bonusOptions.push_back(
                {static_cast<EquipmentBonusType>(saveData.bonusType), saveData.bonusValue});
        if (saveData.secondaryBonusType != 0)
            equipment.bonusOptions.push_back(
                {static_cast<EquipmentBonusType>(saveData.secondaryBonusType), saveData.secondaryBonusValue});
    }
    // The type alone decides whether there is an effect: an id saved with type 0 is ignored. The
    // reset matters when the item passed in already carries an effect.
    if (saveData.effectType != 0)
        equipment.equipmentEffect = EquipmentEffectInstance{
            saveData.effectId, static_cast<EEquipmentEffectType>(saveData.effectType)};
    else
        equipment.equipmentEffect.reset();
    equipment.accumulatedPromotionStone = saveData.accumulatedPromotionStone;
}

// Empty entries are left out, so the copy can be shorter than the source: {A, empty, B} becomes
// {A, B}.
std::vector<std::optional<BonusOptionSaveData>> EquipmentSaveConvert::CloneBonusOptionSaveData(
    const std::vector<std::optional<BonusOptionSaveData>>& source) {
    std::vector<std::optional<BonusOptionSaveData>> copy;
    for (const auto& line : source)
        if (line) copy.push_back(*line);
    return copy;
}

// Builds a preset of its own, in which each item stands for one worn copy: the quantity becomes 1
// and the icon path is emptied. An entry without an item is kept, so its slot still appears in the
// copy.
std::shared_ptr<EquipmentPresetData> EquipmentPresetData::DeepCopy() const {
    auto copy = std::make_shared<EquipmentPresetData>();
    for (const EquippedEquipmentSaveData& entry : equippedEquipments) {
        EquippedEquipmentSaveData line{entry.equipmentType, std::nullopt};
        if (entry.equipment) {
            EquipmentItemSaveData item = *entry.equipment;
            item.iconPath.clear();
            item.quantity = 1;
            item.bonusOptions = EquipmentSaveConvert::CloneBonusOptionSaveData(entry.equipment->bonusOptions);
            line.equipment = std::move(item);
        }
        copy->equippedEquipments.push_back(std::move(line));
    }
    return copy;
}

// ---------------------------------------------------------------- writing

std::optional<EquipmentItemSaveData> EquipmentManager::ConvertEquipmentToSaveData(
    const Equipment* equipment) {
    if (!equipment) return std::nullopt;
    EquipmentItemSaveData saved;
    saved.equipmentId = equipment->equipmentId;
    saved.rarity = static_cast<int32_t>(equipment->rarity);
    saved.equipmentType = static_cast<int32_t>(equipment->equipmentType);
    saved.tier = static_cast<int32_t>(equipment->tier);
    saved.attackPower = equipment->attackPower;
    saved.iconPath = equipment->iconPath;
    saved.quantity = equipment->quantity;
    saved.isLocked = equipment->IsLocked();
    saved.accumulatedRefineCost = equipment->accumulatedRefineCost;
    saved.accumulatedPromotionStone = equipment->accumulatedPromotionStone;
    // Both layouts are written: the two pairs here and the full list below. ApplyBonusOptions
    // chooses between them by version and by whether the list holds anything.
    saved.bonusType = static_cast<int32_t>(equipment->bonusType());
    saved.bonusValue = equipment->bonusValue();
    saved.secondaryBonusType = static_cast<int32_t>(equipment->secondaryBonusType());
    saved.secondaryBonusValue = equipment->secondaryBonusValue();
    saved.saveVersion = EquipmentItemSaveData::kCurrentSaveVersion;
    saved.bonusOptions = EquipmentSaveConvert::ToBonusOptionSaveData(equipment);
    if (equipment->equipmentEffect) {
        saved.effectType = static_cast<int32_t>(equipment->equipmentEffect->effectType);
        saved.effectId = equipment->equipmentEffect->id;
    }
    return saved;
}

// Empty slots and null inventory entries are not written. Enhancement levels belong to the slot,
// not to the item in it, so they are written for every slot type even when nothing is worn there.
std::shared_ptr<EquipmentSaveDataType> EquipmentManager::CreateEquipmentSaveData() const {
    auto record = std::make_shared<EquipmentSaveDataType>();
    for (const auto& [slot, item] : _equippedItems)
        if (item)
            record->equippedEquipments.push_back(EquippedEquipmentSaveData{
                static_cast<int32_t>(slot), ConvertEquipmentToSaveData(item.get())});
    for (const auto& item : _inventory)
        if (item) record->inventoryEquipments.push_back(ConvertEquipmentToSaveData(item.get()));
    auto& enhancement = const_cast<EquipmentEnhancementData&>(_enhancementData);
    for (EquipmentType slot : CachedEquipmentTypes())
        record->enhancementData.push_back(
            EquipmentEnhancementSaveData{static_cast<int32_t>(slot), enhancement.GetEnhancementLevel(slot)});
    return record;
}

// The record is built before the save service takes over, so it shows the state of that moment and
// later changes need another save. A standard exception ends in the log; the caller is not told
// that the save failed.
engine::Task<> EquipmentManager::SaveEquipmentDataAsync() {
    try {
        auto saves = Managers::Find<SaveDataManager>();
        if (!saves || saves->IsSavingBlocked) co_return;
        co_await saves->SaveDataAsync(ESaveDataType::Equipment,
                                      engine::ShareRecord(CreateEquipmentSaveData()));
    } catch (const std::exception& error) {
        engine::Log::Warn("equipment save: {}", error.what());
    }
}

// Takes the same path as the ordinary save, so the blocked check and the logging of errors hold
// here too.
engine::Task<> EquipmentManager::SaveEquipmentDataImmediateAsync() { return SaveEquipmentDataAsync(); }

// ---------------------------------------------------------------- reading

EquipmentManager::EquipmentPtr EquipmentManager::ConvertSaveDataToEquipment(
    const std::optional<EquipmentItemSaveData>& saveData) {
    // An absent item gives null. The numbers are cast as they come, and ApplySaveRecord tests the
    // slot on the result. The rarity frame path is not part of the record; LoadFromSaveData fills
    // it in.
    if (!saveData) return nullptr;
    auto item = std::make_shared<Equipment>();
    item->equipmentId = saveData->equipmentId;
    item->rarity = static_cast<EquipmentRarity>(saveData->rarity);
    item->equipmentType = static_cast<EquipmentType>(saveData->equipmentType);
    item->attackPower = saveData->attackPower;
    item->iconPath = saveData->iconPath;
    item->tier = static_cast<EquipmentTier>(saveData->tier);
    item->quantity = saveData->quantity;
    item->SetLocked(saveData->isLocked);
    item->accumulatedRefineCost = saveData->accumulatedRefineCost;
    EquipmentSaveConvert::ApplyBonusOptions(*item, *saveData);
    return item;
}

// Slot numbers from the document are checked: an entry of no slot, or an item of none, is dropped.
void EquipmentManager::ApplySaveRecord(const EquipmentSaveDataType& record) {
    std::map<EquipmentType, EquipmentPtr> equipped;
    for (const auto& entry : record.equippedEquipments) {
        if (!entry || !IsSlot(entry->equipmentType)) continue;
        EquipmentPtr item = ConvertSaveDataToEquipment(entry->equipment);
        if (!item || !IsSlot(static_cast<int32_t>(item->equipmentType))) continue;
        // The key is the slot of the entry, not the type of the item. When two entries name the
        // same slot, the later one stays.
        equipped[static_cast<EquipmentType>(entry->equipmentType)] = item;
    }
    std::vector<EquipmentPtr> inventory;
    for (const auto& entry : record.inventoryEquipments) {
        EquipmentPtr item = ConvertSaveDataToEquipment(entry);
        if (item && IsSlot(static_cast<int32_t>(item->equipmentType))) inventory.push_back(item);
    }
    // Starts from a fresh object, so a slot that the record does not mention gets the default
    // level and not the one held before the load.
    EquipmentEnhancementData enhancement;
    for (const auto& entry : record.enhancementData)
        if (entry && IsSlot(entry->equipmentType))
            enhancement.SetEnhancementLevel(static_cast<EquipmentType>(entry->equipmentType),
                                            entry->enhancementLevel);
    LoadFromSaveData(equipped, inventory, std::move(enhancement));
}

// Takes over the passed item pointers without copying the items, so the repairs below are also
// visible to whoever else holds them.
void EquipmentManager::LoadFromSaveData(const std::map<EquipmentType, EquipmentPtr>& equipped,
                                        const std::vector<EquipmentPtr>& inventory,
                                        std::optional<EquipmentEnhancementData> enhancement) {
    _equippedItems.clear();
    _inventory.clear();
    // Without the bonus slot table every rarity would seem to carry no lines: repairing then would
    // strip every item, so nothing is repaired.
    const bool repair = !_bonusSlotCache.empty();
    // Collects whether anything was repaired, so that many repaired items still cause a single
    // save at the end.
    bool changed = false;
    // Both paths are worked out anew from the slot and the rarity, so a stale or empty saved path
    // does no harm. Rebuilding them does not count as a change; only corrected stats do.
    auto restore = [&](Equipment& item) {
        item.iconPath = ResourceUtility::GetEquipmentIconPath(item.equipmentType);
        item.rarityFramePath = ResourceUtility::GetEquipmentRarityFramePath(item.rarity);
        if (repair && SyncEquipmentStatsFromSO(&item)) changed = true;
    };
    // All inventory ids have to be known before the worn items are looked at, because the check
    // below compares against the complete set.
    std::set<std::string> inventoryIds;
    for (const auto& item : inventory)
        if (item) inventoryIds.insert(item->equipmentId);
    for (const auto& [slot, item] : equipped) {
        if (!item) continue;
        // Older saves wrote a worn copy as the very stack it came from; it stands for one item.
        if (item->quantity != 1 || inventoryIds.contains(item->equipmentId)) {
            // A worn item with id "A" and quantity 3, next to a stack "A" in the inventory,
            // becomes one item with a new id, while the stack keeps its id and quantity. If no
            // stack shares the id, only the quantity is corrected.
            item->quantity = 1;
            if (inventoryIds.contains(item->equipmentId)) item->equipmentId = Equipment::NewId();
            changed = true;
        }
        _equippedItems[slot] = item;
        restore(*item);
    }
    for (const auto& item : inventory)
        if (item) _inventory.push_back(item);
    for (const auto& item : _inventory) restore(*item);
    _enhancementData = enhancement ? std::move(*enhancement) : EquipmentEnhancementData();
    InitializeDefaultEquipment();
    // The save records the manager's current state, so it must come after the items, the levels
    // and the default equipment are in place; any earlier it would write a half-loaded state.
    if (changed) SaveWithoutWaiting();
    StartRedDotCheck();
}

}  // namespace cb
