// The event's exchange tab, counted in the event's record under its season.
#include "events/event_shop/event_shop_contexts.h"
#include "events/lucky_minion/lucky_minion_manager.h"

namespace cb {

namespace {

// Member pointers name the daily list, then the season list, then the new-tab flag. The save is
// started and not awaited, so the shop does not wait for it.
std::shared_ptr<IEventShopContext> Make(EEventType type, ECurrencyType currency, const char* titleKey) {
    return MakeRecordShopContext<LuckyMinionManager, LuckyMinionSaveData>(
        {type, currency, titleKey, kEventExchangeTitle},
        {&LuckyMinionSaveData::lmShopDailyPurchases, &LuckyMinionSaveData::lmShopSeasonPurchases,
         &LuckyMinionSaveData::lmEventShopTabNew},
        [](LuckyMinionManager& owner) { owner.SaveAsync(false).Forget(); });
}

// The tab trades in LuckyMinionReward, not in the tickets that the packages sell.
const EventShopContextRegistration kLuckyMinionShop(EEventType::LuckyMinion, [] {
    return Make(EEventType::LuckyMinion, ECurrencyType::LuckyMinionReward, "LuckyMinion_title");
});

}  // namespace

}  // namespace cb
