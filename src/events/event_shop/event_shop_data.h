// The exchange shop's rows, how a tab presents itself, and what each event or mode that has a tab
// answers for it (IEventShopContext): whether it is offered, its texts and countdown, and where its
// purchase counts are kept and how they renew.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/records/fields.h"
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
};

}  // namespace cb
