// The exchange shop's rows, how a tab presents itself, and what each event or mode that has a tab
// answers for it (IEventShopContext): whether it is offered, its texts and countdown, and where its
// purchase counts are kept and how they renew.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "engine/values/time_span.h"
#include "events/schedule/event_type.h"
#include "player/currency/currency_type.h"
#include "shop/time_limited/time_limited_shop_data.h"

namespace cb {

// One row of "ScriptableObjects/EventShopData".
struct EventShopDataSO {
    int32_t itemID = 0;
    int32_t order = 0;  // display order
    EEventType eventType{};
    std::string itemName;  // a text key
    EProductType productType = EProductType::Currency;
    ECurrencyType rewardCurrencyType = ECurrencyType::None;
    int32_t rewardAmount = 0;
    int32_t rewardBoxId = 0;  // a skin selection box
    ECurrencyType costType = ECurrencyType::None;
    int32_t costAmount = 0;
    int32_t purchaseLimit = 0;  // 0 or less: no limit
    EShopCycleType shopCycleType = EShopCycleType::Daily;
    bool isActive = false;
    bool isFree = false;
    bool isAd = false;
    FIELDS(itemID, order, eventType, itemName, productType, rewardCurrencyType, rewardAmount, rewardBoxId,
           costType, costAmount, purchaseLimit, shopCycleType, isActive, isFree, isAd)
};

struct EventShopTabPresentation {
    std::string TabDisplayName;
    std::string ExclusiveCurrencyDescription;
    std::optional<ECurrencyType> ExclusiveCurrencyType;
    std::string ResetDescription;
    std::optional<engine::TimeSpan> ResetRemainingTime;

    bool HasExclusiveCurrency() const { return ExclusiveCurrencyType.has_value(); }
};

class IEventShopContext {
public:
    virtual ~IEventShopContext() = default;
    virtual bool IsAvailable() = 0;
    virtual EventShopTabPresentation GetPresentation() = 0;
    // The purchases of the row that count against its limit now.
    virtual int32_t GetPurchasedCount(const EventShopDataSO& item) = 0;
    // Records one purchase and has the owner save.
    virtual void IncrementPurchasedCount(const EventShopDataSO& item) = 0;
    virtual void OnDailyReset() = 0;
    virtual void OnSeasonChanged(int32_t newSeason) = 0;
    virtual bool IsTabNew() = 0;
    virtual void MarkTabSeen() = 0;

    // ---- What a mode keeps its own way; by default the wallet pays and the shop sells.
    // The tab keeps a balance of its own, and a row priced in this currency is paid from it.
    virtual bool KeepsOwnBalance() const { return false; }
    virtual bool PaysFromOwnBalance(ECurrencyType /*cost*/) const { return false; }
    virtual int32_t OwnBalance(ECurrencyType /*currency*/) { return 0; }
    virtual bool SpendOwnBalance(ECurrencyType /*currency*/, int32_t /*amount*/) { return false; }
    virtual void RefundOwnBalance(ECurrencyType /*currency*/, int32_t /*amount*/) {}
    // Whether the tab's rewards can be given now.
    virtual bool CanGrantRewards() { return true; }
    // A tab whose purchases its mode makes whole: the shop checks the row and announces the change.
    virtual bool SellsItself() const { return false; }
    virtual engine::Task<bool> SellAsync(std::shared_ptr<const EventShopDataSO> /*item*/) {
        return engine::Task<bool>::FromResult(false);
    }
};

}  // namespace cb
