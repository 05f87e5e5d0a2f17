// The event's exchange tab, counted in the event's record under its season.
#include "events/event_shop/event_shop_contexts.h"
#include "events/lucky_capsule/lucky_capsule_manager.h"

namespace cb {

namespace {

// The save fields are matched by position: daily purchases, season purchases, then the flag for
// the new tab.
std::shared_ptr<IEventShopContext> Make(EEventType type, ECurrencyType currency, const char* titleKey) {
    return MakeRecordShopContext<LuckyCapsuleManager, LuckyCapsuleSaveData>(
        {type, currency, titleKey, kEventExchangeTitle},
        {&LuckyCapsuleSaveData::lcShopDailyPurchases, &LuckyCapsuleSaveData::lcShopSeasonPurchases,
         &LuckyCapsuleSaveData::lcEventShopTabNew},
        [](LuckyCapsuleManager& owner) { owner.RequestSave(); });
}

// Constructed during static initialization, with the factory passed as a lambda. The exchange uses
// LuckyCapsuleReward, not the LuckyCapsuleCurrency that the roulette and the packages are bound
// to.
const EventShopContextRegistration kLuckyCapsuleShop(EEventType::LuckyCapsule, [] {
    return Make(EEventType::LuckyCapsule, ECurrencyType::LuckyCapsuleReward, "LuckyCapsule_title");
});

}  // namespace

}  // namespace cb
