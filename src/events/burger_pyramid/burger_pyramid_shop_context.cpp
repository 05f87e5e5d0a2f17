// The event's exchange tab, counted in the event's record under its season.
#include "events/burger_pyramid/burger_pyramid_manager.h"
#include "events/event_shop/event_shop_contexts.h"

namespace cb {

namespace {

// The member pointers tell the shared context which counters and new-tab mark of the save record
// to use, and the lambda lets it ask the owning manager for a save.
std::shared_ptr<IEventShopContext> Make(EEventType type, ECurrencyType currency, const char* titleKey) {
    return MakeRecordShopContext<BurgerPyramidManager, BurgerPyramidSaveData>(
        {type, currency, titleKey, kEventExchangeTitle},
        {&BurgerPyramidSaveData::bpShopDailyPurchases, &BurgerPyramidSaveData::bpShopSeasonPurchases,
         &BurgerPyramidSaveData::bpEventShopTabNew},
        [](BurgerPyramidManager& owner) { owner.RequestSave(); });
}

// Registered during static initialisation with a function that makes the context, not a finished
// one.
const EventShopContextRegistration kBurgerPyramidShop(EEventType::BurgerPyramid, [] {
    return Make(EEventType::BurgerPyramid, ECurrencyType::BurgerPyramidReward, "BurgerPyramid_shop_tab");
});

}  // namespace

}  // namespace cb
