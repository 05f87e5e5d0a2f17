// The saved list of every paid store order that reached the game, one record per transaction. It
// is what grants each order exactly once: recorded when its completion begins, marked right after
// the grant, and an order already marked is only confirmed, in this run and in every later one.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/records/fields.h"

namespace cb {

struct IAPPurchaseRecordSaveData {
    std::string transactionID;
    std::string productID;
    std::string purchaseTime;  // ISO 8601, UTC
    bool isRewardClaimed = false;
    std::string rewardClaimedTime;
    int32_t productType = 0;
    FIELDS(transactionID, productID, purchaseTime, isRewardClaimed, rewardClaimedTime, productType)
};

struct IAPHistorySaveDataType {
    std::vector<IAPPurchaseRecordSaveData> purchaseRecords;
    FIELDS(purchaseRecords)
};

class IAPPurchaseHistory {
public:
    // The saved history, or an empty one that is never saved when the load failed, so that an
    // empty list does not overwrite the player's stored orders.
    void Replace(std::shared_ptr<IAPHistorySaveDataType> records, bool loadFailed);
    // Hands the whole history to the save service; callers do not wait for it.
    void SavePurchaseHistoryAsync();

    void AddPurchaseRecord(const std::string& transactionID, const std::string& productID,
                           int32_t productType);
    bool IsTransactionAlreadyRecorded(const std::string& transactionID) const;
    bool IsTransactionRewardAlreadyClaimed(const std::string& transactionID) const;
    void UpdatePurchaseRecordRewardClaimed(const std::string& transactionID);
    int32_t GetTotalPurchaseCount() const;

    const IAPHistorySaveDataType& Records() const { return *_records; }
    // The stored history did not load: what this one holds is not what the server keeps.
    bool LoadFailed() const { return _loadFailed; }

private:
    std::shared_ptr<IAPHistorySaveDataType> _records = std::make_shared<IAPHistorySaveDataType>();
    bool _loadFailed = false;
};

}  // namespace cb
