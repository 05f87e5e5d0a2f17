// Claiming treasure boxes: the wallet resolves each entry into concrete items, the box is marked
// claimed, the events go out, and the wallet, the items and the claims are saved.
#include "core/events/event_manager.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/values/numeric.h"
#include "meta/treasure/treasure_box_manager.h"
#include "player/currency/currency_manager.h"
#include "player/currency/made_items.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_data_manager.h"

namespace cb {

namespace {

// Claim-all grants the boxes and sends their events in this order.
constexpr ETreasureBoxType kBoxOrder[] = {ETreasureBoxType::FirstClear, ETreasureBoxType::HealthOver,
                                          ETreasureBoxType::Perfect};

}  // namespace

// Adds to the caller's totals and lists without clearing them, so claim-all can gather several
// boxes in one set. It reports no failure: without a wallet nothing is added, which is why both
// claim methods look for the wallet before they mark a box.
void TreasureBoxManager::GrantBox(const TreasureBoxData& box, TreasureRewards& actualRewards,
                                  ChipList& generatedChips, EquipmentList& generatedEquipments) const {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return;
    // A copy: the wallet's events may rebuild the info that the box belongs to.
    const TreasureRewards rewards = box.Rewards;
    for (const auto& [type, amount] : rewards) {
        if (amount < 1) continue;
        CurrencyManager::CurrencyMap obtained;
        ChipList chips;
        EquipmentList equipment;
        // An entry that the wallet refuses is skipped and the rest of the box is still granted.
        if (!wallet->ModifyCurrency(type, amount, obtained, chips, equipment, false, false)) continue;
        for (const auto& [currency, count] : obtained) {
            // A currency not yet in the totals starts at 0. Two entries that yield 30 and 50 of
            // one currency end as 80, and a sum beyond the integer range stays at its limit
            // instead of wrapping.
            int32_t& entry = actualRewards[currency];
            entry = engine::SaturatingAdd(entry, count);
        }
        generatedChips.insert(generatedChips.end(), chips.begin(), chips.end());
        generatedEquipments.insert(generatedEquipments.end(), equipment.begin(), equipment.end());
    }
}

// The old state is written as Available without a look at the box, so call this only for a box
// that was Available before the claim.
void TreasureBoxManager::DispatchStateChanged(int32_t stageID, ETreasureBoxType boxType) {
    _stateChangedEvent.StageID = stageID;
    _stateChangedEvent.BoxType = boxType;
    _stateChangedEvent.OldState = ETreasureBoxState::Available;
    _stateChangedEvent.NewState = ETreasureBoxState::Claimed;
    _stateChangedEvent.UpdateTimestamp();
    // The event member is reused by each claim. Sending a copy keeps the payload steady if a
    // listener starts another claim during the dispatch.
    const TreasureBoxStateChangedEventData changed = _stateChangedEvent;
    EventManager::Dispatch(GameEventType::TreasureBoxStateChanged, changed);
}

// In a claim-all the payload is a running total: boxes of 100 and 50 of one currency send 100,
// then 150. A listener must not add these payloads together.
void TreasureBoxManager::DispatchRewardClaimed(int32_t stageID, ETreasureBoxType boxType,
                                               const TreasureRewards& claimedSoFar) {
    _claimedEvent.StageID = stageID;
    _claimedEvent.BoxType = boxType;
    _claimedEvent.ClaimedRewards.clear();
    for (const auto& [currency, amount] : claimedSoFar) _claimedEvent.ClaimedRewards[currency] = amount;
    _claimedEvent.Timestamp = static_cast<float>(engine::Time::GameTime());
    const TreasureBoxRewardClaimedEventData claimed = _claimedEvent;
    EventManager::Dispatch(GameEventType::TreasureBoxRewardClaimed, claimed);
}

bool TreasureBoxManager::ClaimTreasureBoxReward(int32_t stageID, ETreasureBoxType boxType,
                                                TreasureRewards& actualRewards, ChipList& generatedChips,
                                                EquipmentList& generatedEquipments) {
    // The outputs are emptied before any check, so after a false return they hold nothing from an
    // earlier call.
    actualRewards = {};
    generatedChips.clear();
    generatedEquipments.clear();
    // The shared pointer keeps this box alive even if an event below replaces the current info.
    const std::shared_ptr<TreasureBoxData> box = GetTreasureBoxData(stageID, boxType);
    if (!box || box->State != ETreasureBoxState::Available) return false;
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return false;
    GrantBox(*box, actualRewards, generatedChips, generatedEquipments);
    wallet->SaveCurrencyDataAsync().Forget();
    // Chips and equipment come out of the wallet without saves of their own; without these they would
    // be gone on quitting while the claim itself is stored.
    SaveMadeItems(generatedChips, generatedEquipments);
    if (_playerData) {
        // The mark comes before the save and the events: the save takes its list of claims from
        // the player data, and a listener that asks the player data finds the box claimed.
        _playerData->SetTreasureBoxClaimed(stageID, boxType);
        SaveTreasureBoxDataAsync().Forget();
        DispatchStateChanged(stageID, boxType);
    }
    DispatchRewardClaimed(stageID, boxType, actualRewards);
    // The current info is a snapshot from before the mark. Without this rebuild its box would
    // still read Available and pass the check above once more.
    RebuildCurrentIfShown(stageID);
    return true;
}

// For callers that only show currencies: chips and equipment are still made and saved, only their
// lists are dropped.
bool TreasureBoxManager::ClaimTreasureBoxReward(int32_t stageID, ETreasureBoxType boxType,
                                                TreasureRewards& actualRewards) {
    ChipList chips;
    EquipmentList equipment;
    return ClaimTreasureBoxReward(stageID, boxType, actualRewards, chips, equipment);
}

// True means that the wallet was there, not that something was granted: with no box available it
// returns true with empty outputs. The boxes are picked once, before the first grant.
bool TreasureBoxManager::ClaimAllAvailableTreasureBoxReward(int32_t stageID, TreasureRewards& actualRewards,
                                                            ChipList& generatedChips,
                                                            EquipmentList& generatedEquipments) {
    actualRewards = {};
    generatedChips.clear();
    generatedEquipments.clear();
    // Copies of the boxes: every claim below replaces the current info that they came from.
    std::vector<TreasureBoxData> boxes;
    for (ETreasureBoxType type : kBoxOrder)
        if (auto box = GetTreasureBoxData(stageID, type); box && box->State == ETreasureBoxState::Available)
            boxes.push_back(*box);
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return false;
    for (const TreasureBoxData& box : boxes) {
        GrantBox(box, actualRewards, generatedChips, generatedEquipments);
        if (_playerData) {
            _playerData->SetTreasureBoxClaimed(stageID, box.BoxType);
            DispatchStateChanged(stageID, box.BoxType);
        }
        DispatchRewardClaimed(stageID, box.BoxType, actualRewards);
        RebuildCurrentIfShown(stageID);
    }
    // One round of saves after the loop covers all the boxes, since the claims and the item lists
    // have gathered by then.
    if (!boxes.empty()) {
        SaveTreasureBoxDataAsync().Forget();
        wallet->SaveCurrencyDataAsync().Forget();
        SaveMadeItems(generatedChips, generatedEquipments);
    }
    return true;
}

// ---------------------------------------------------------------- saving

engine::Task<> TreasureBoxManager::SaveTreasureBoxDataAsync() {
    // The callers forget this task and so never see an exception from it; failures have to end
    // here.
    try {
        auto saves = Managers::Find<SaveDataManager>();
        // Held in a local because the load below can suspend, and Cleanup may empty _playerData
        // meanwhile. The reference is tested again after the wait.
        engine::Ref<PlayerDataManager> player = _playerData;
        if (!saves || !player || saves->IsSavingBlocked) co_return;
        // The stored record is loaded first and only three of its lists are replaced, so whatever
        // else it carries is written back unchanged. The lists are read after the wait and thus
        // include claims made during it.
        auto record = co_await saves->LoadDataAsync<RewardsSaveDataType>(ESaveDataType::Rewards);
        if (!record) record = std::make_shared<RewardsSaveDataType>();
        if (!player) co_return;
        record->claimedTreasureBoxes = player->GetClaimedTreasureBoxesForSave();
        // Emptied before filling, or the loaded entries would be stored a second time beside the
        // current ones.
        record->pendingLevelUpRewards.clear();
        for (const LevelUpRecord& levelUp : player->GetPendingLevelUpRewards())
            record->pendingLevelUpRewards.emplace_back(levelUp);
        record->pendingUnlockedUnits.clear();
        for (EUnitType unit : player->GetPendingUnlockedUnits())
            record->pendingUnlockedUnits.push_back(static_cast<int32_t>(unit));
        co_await saves->SaveDataAsync(ESaveDataType::Rewards, engine::ShareRecord(record));
    } catch (const std::exception& error) {
        // The claims stay in memory and go out with the next save of the kind.
        engine::Log::Warn("the treasure box claims were not saved: {}", error.what());
    }
}

}  // namespace cb
