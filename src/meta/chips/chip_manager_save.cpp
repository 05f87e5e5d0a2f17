// The "chips" document: writing the current state with retries, reading a loaded one back, and the
// kind's place in the save service's gather of all game data.
#include <stdexcept>

#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "meta/chips/chip_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "server/network_prompts.h"
#include "server/server_manager.h"

namespace cb {

namespace {

const SaveKindRecord<ChipSaveDataType> kChipsKind(ESaveDataType::Chips);
constexpr int kGatherPlace = 10;
constexpr int kFirstRetryWaitMs = 3000;
constexpr int kLaterRetryWaitMs = 1000;

const SaveGatherRegistration kGather(ESaveDataType::Chips, kGatherPlace,
                                     &GatherRecordOf<ChipManager, &ChipManager::GetChipSaveData>);

// The values are positional, so they must stay in the member order of ChipItemSaveData. The 0 is
// effectValue, which loading never reads because the effect row supplies the effect.
ChipItemSaveData ToSaved(const Chip& chip) {
    return ChipItemSaveData{chip.chipId, chip.chipEffectDataId, static_cast<int32_t>(chip.rarity),
                            0,           chip.quantity,         chip.isLocked()};
}

}  // namespace

// A preset whose list is absent gives a copy with an empty list, since the member starts out as an
// empty vector. Entries hold their chips by value, so editing the copy leaves the source preset as
// it was.
std::shared_ptr<ChipPresetData> ChipPresetData::DeepCopy() const {
    auto copy = std::make_shared<ChipPresetData>();
    if (!equippedChips) return copy;
    for (const EquippedChipSaveData& entry : *equippedChips) {
        // A socket entry without a chip is still copied, so the copy keeps the same number of
        // entries in the same order.
        EquippedChipSaveData line{entry.equipmentType, entry.slotIndex, std::nullopt};
        if (entry.chip) {
            line.chip = *entry.chip;
            line.chip->effectValue = 0;
        }
        copy->equippedChips->push_back(std::move(line));
    }
    return copy;
}

// Builds a new record from the live containers on each call. Empty sockets are left out, so a
// socket missing from equippedChips means no chip, while closed sockets are written out with their
// flag false.
std::shared_ptr<ChipSaveDataType> ChipManager::GetChipSaveData() const {
    auto record = std::make_shared<ChipSaveDataType>();
    for (const auto& [type, slots] : _equippedChips)
        for (const auto& [index, chip] : slots)
            if (chip)
                record->equippedChips.push_back(
                    EquippedChipSaveData{static_cast<int32_t>(type), index, ToSaved(*chip)});
    for (const ChipPtr& chip : _chipInventory)
        if (chip) record->inventoryChips.push_back(ToSaved(*chip));
    for (const auto& [type, slots] : _unlockedSlots)
        for (const auto& [index, open] : slots)
            record->unlockedSlots.push_back(ChipSlotUnlockSaveData{static_cast<int32_t>(type), index, open});
    return record;
}

// Retries until the save service takes the document or saving is blocked; a save asked for while
// one waits returns at once, and the waiting one writes the latest state on its next attempt.
engine::Task<> ChipManager::SaveChipDataAsync() {
    auto saves = _saveDataManager ? _saveDataManager : Managers::Find<SaveDataManager>();
    // No co_await stands between this test and setting the flag, so a second call on the same
    // thread cannot slip in and start another retry loop.
    if (!saves || saves->IsSavingBlocked || _isSaving) co_return;
    _isSaving = true;
    try {
        int failures = 0;
        while (true) {
            if (!saves) break;
            const bool stored =
                co_await saves->SaveDataAsync(ESaveDataType::Chips, engine::ShareRecord(GetChipSaveData()));
            // The conditions are read again because the state may have changed while the save was
            // awaited. A block that began meanwhile ends the loop although nothing was stored.
            if (stored || !saves || saves->IsSavingBlocked) break;
            engine::Log::Warn("chips: SaveDataManager returned false - save operation failed");
            // The count lasts for the whole call. With no ServerManager the waits are 3000 ms,
            // then 1000 ms after each further failure; with one, the first failure runs the
            // network prompt instead and later ones wait 1000 ms.
            if (++failures == 1) {
                if (Managers::Find<ServerManager>())
                    co_await NetworkPrompts::InfinityWaitNetworkConnectFlow();
                else
                    co_await engine::RealDelayMs(kFirstRetryWaitMs);
            } else {
                co_await engine::RealDelayMs(kLaterRetryWaitMs);
            }
        }
    } catch (...) {
        // Without this reset an exception would leave the flag set, and every later save would
        // return at the first test.
        _isSaving = false;
        throw;
    }
    _isSaving = false;
}

// No document is the player's real state only once the stored state has come and holds no chip
// document, not even one that did not read as one.
engine::Task<> ChipManager::LoadSaveDataAsync() {
    if (!_saveDataManager) co_return;
    auto record = co_await _saveDataManager->LoadDataAsync<ChipSaveDataType>(ESaveDataType::Chips);
    if (record) {
        ApplySaveRecord(*record);
        co_return;
    }
    // The full load is awaited only if the data has not come yet. Returning normally after this
    // point leaves the current chips untouched, and the throw keeps a failed read from passing for
    // a player without chips.
    const bool loaded =
        _saveDataManager->IsDataLoaded || co_await _saveDataManager->LoadAllDataFromServerOnceAsync();
    if (!loaded || _saveDataManager->CachedRecord(ESaveDataType::Chips))
        throw std::runtime_error("chips: the stored chip document could not be read");
}

// Replaces the inventory and lays the saved sockets over what InitializeSlots sets up, so it has
// to run before the loops. The effect rows must already be in _effectDataCache: a chip whose
// rarity or row is not found there is dropped.
void ChipManager::ApplySaveRecord(const ChipSaveDataType& record) {
    _chipInventory.clear();
    InitializeSlots();
    auto convert = [this](const ChipItemSaveData& saved) -> ChipPtr {
        const auto rarity = static_cast<EChipRarityType>(saved.rarity);
        auto map = _effectDataCache.find(rarity);
        if (map == _effectDataCache.end()) return nullptr;
        const ChipEffectData* row = map->second.Find(saved.chipEffectDataId);
        if (!row) return nullptr;
        ChipPtr chip = MakeChip(*row, rarity);
        // The saved id replaces the one on the newly made chip, so a chip keeps its identity
        // across loads.
        chip->chipId = saved.chipId;
        chip->quantity = saved.quantity;
        chip->SetLocked(saved.isLocked);
        return chip;
    };
    for (const auto& entry : record.equippedChips) {
        // Null entries and sockets without a chip are skipped. If two entries name the same
        // socket, the later one wins.
        if (!entry || !entry->chip) continue;
        if (ChipPtr chip = convert(*entry->chip))
            _equippedChips[static_cast<EquipmentType>(entry->equipmentType)][entry->slotIndex] = chip;
    }
    for (const auto& entry : record.inventoryChips)
        if (entry)
            if (ChipPtr chip = convert(*entry)) _chipInventory.push_back(chip);
    for (const auto& entry : record.unlockedSlots)
        if (entry)
            _unlockedSlots[static_cast<EquipmentType>(entry->equipmentType)][entry->slotIndex] =
                entry->isUnlocked;
}

}  // namespace cb
