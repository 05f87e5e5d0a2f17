// The event's exchange tab, one for each edition: both count in the record of the edition that
// the manager serves, under its season.
#include "events/event_shop/event_shop_contexts.h"
#include "events/lucky_roll/lucky_roll_manager.h"

namespace cb {

namespace {

std::shared_ptr<IEventShopContext> Make(EEventType type, ECurrencyType currency, const char* titleKey) {
    return MakeRecordShopContext<LuckyRollManager, LuckyRollSaveData>(
        {type, currency, titleKey, kEventExchangeTitle},
        {&LuckyRollSaveData::lrShopDailyPurchases, &LuckyRollSaveData::lrShopSeasonPurchases,
         &LuckyRollSaveData::lrEventShopTabNew},
        [](LuckyRollManager& owner) { owner.SaveAsync(false).Forget(); });
}

const EventShopContextRegistration kLuckyRollShop(EEventType::LuckyRoll, [] {
    return Make(EEventType::LuckyRoll, ECurrencyType::LuckyRollReward, "LuckyRoll_title");
});

const EventShopContextRegistration kLuckyRoll2Shop(EEventType::LuckyRoll2, [] {
    return Make(EEventType::LuckyRoll2, ECurrencyType::LuckyRoll2Reward, "LuckyRoll2_title");
});

}  // namespace

}  // namespace cb
