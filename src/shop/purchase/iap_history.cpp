/*
 * Keeps the player's paid orders in memory and hands the whole list to the save service after each
 * change. An order is appended unclaimed and later marked in place, while both queries scan the
 * same list by transaction id. Replace swaps the entire list, so it has to run before new orders
 * are added or they are dropped with the old one.
 */
#include "shop/purchase/iap_history.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/log/log.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_kind_registration.h"

namespace cb {

namespace {

const SaveKindRecord<IAPHistorySaveDataType> kHistoryKind(ESaveDataType::IAPHistory);

std::string NowText() {
    engine::DateTime now = ServerTimeManager::NowOrSystemTime();
    return now.WithKind(engine::DateTimeKind::Utc).ToIsoString();
}

}  // namespace

void IAPPurchaseHistory::Replace(std::shared_ptr<IAPHistorySaveDataType> records, bool loadFailed) {
    // Null becomes an empty history, so the other methods can dereference _records unchecked.
    _records = records ? std::move(records) : std::make_shared<IAPHistorySaveDataType>();
    _loadFailed = loadFailed;
}

void IAPPurchaseHistory::SavePurchaseHistoryAsync() {
    // Saving over the stored history with one that never loaded would forget every earlier order.
    if (_loadFailed) return;
    // Without a save service, the change stays in memory only and the caller is not told.
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) return;
    try {
        saves->SaveDataAsync(ESaveDataType::IAPHistory, engine::ShareRecord(_records)).Forget();
    } catch (const std::exception& error) {
        engine::Log::Warn("purchase history did not save: {}", error.what());
    }
}

void IAPPurchaseHistory::AddPurchaseRecord(const std::string& transactionID, const std::string& productID,
                                           int32_t productType) {
    // A repeated order keeps its first record, time and claim mark: adding "T1" twice leaves one
    // record and starts one save.
    if (IsTransactionAlreadyRecorded(transactionID)) return;
    IAPPurchaseRecordSaveData record;
    record.transactionID = transactionID;
    record.productID = productID;
    record.purchaseTime = NowText();
    record.productType = productType;
    _records->purchaseRecords.push_back(std::move(record));
    SavePurchaseHistoryAsync();
}

bool IAPPurchaseHistory::IsTransactionAlreadyRecorded(const std::string& transactionID) const {
    if (transactionID.empty()) return false;
    return std::any_of(_records->purchaseRecords.begin(), _records->purchaseRecords.end(),
                       [&](const IAPPurchaseRecordSaveData& r) { return r.transactionID == transactionID; });
}

// False means either unknown or recorded but not yet granted.
bool IAPPurchaseHistory::IsTransactionRewardAlreadyClaimed(const std::string& transactionID) const {
    if (transactionID.empty()) return false;
    return std::any_of(_records->purchaseRecords.begin(), _records->purchaseRecords.end(),
                       [&](const IAPPurchaseRecordSaveData& r) {
                           return r.transactionID == transactionID && r.isRewardClaimed;
                       });
}

void IAPPurchaseHistory::UpdatePurchaseRecordRewardClaimed(const std::string& transactionID) {
    auto& records = _records->purchaseRecords;
    auto found = std::find_if(records.begin(), records.end(), [&](const IAPPurchaseRecordSaveData& r) {
        return r.transactionID == transactionID;
    });
    // An unknown id creates no record and starts no save, so AddPurchaseRecord must come first.
    if (found == records.end()) return;
    found->isRewardClaimed = true;
    found->rewardClaimedTime = NowText();
    SavePurchaseHistoryAsync();
}

// Counts unclaimed orders too: two granted and one waiting give 3.
int32_t IAPPurchaseHistory::GetTotalPurchaseCount() const {
    return static_cast<int32_t>(_records->purchaseRecords.size());
}

}  // namespace cb
