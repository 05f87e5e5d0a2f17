// What the badge manager hears from the rankings, shops and paid offers. Most of these
// announce a reward and its claim, and switch one badge on and off.
#include <span>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "lobby/badges/red_dot_manager.h"
#include "shop/gold/gold_shop_manager.h"
#include "shop/purchase/iap_manager.h"
#include "shop/special_price/special_price_shop_manager.h"

namespace cb {

namespace {
using E = GameEventType;
}  // namespace

// In the order of the wiring table.
std::span<const RedDotManager::BareRow> RedDotManager::OfferRows() {
    // Handlers that need no payload, each paired with its event. The array is static, so the
    // returned span stays valid after the call. The daily gold, newbie package and free gold
    // events come in available and claimed pairs; the first charge has only its available event
    // here, and the ranking like only its completed one.
    static constexpr BareRow kRows[] = {
        {E::DailyGoldRewardAvailable, &RedDotManager::OnDailyGoldRewardAvailable},
        {E::DailyGoldRewardClaimed, &RedDotManager::OnDailyGoldRewardClaimed},
        {E::RankingLikeCompleted, &RedDotManager::OnRankingLikeCompleted},
        {E::FirstChargeRewardAvailable, &RedDotManager::OnFirstChargeRewardAvailable},
        {E::NewbiePackageRewardAvailable, &RedDotManager::OnNewbiePackageRewardAvailable},
        {E::NewbiePackageRewardClaimed, &RedDotManager::OnNewbiePackageRewardClaimed},
        {E::FreeGoldAvailable, &RedDotManager::OnFreeGoldAvailable},
        {E::FreeGoldClaimed, &RedDotManager::OnFreeGoldClaimed},
        {E::SpecialPriceShopProgressChanged, &RedDotManager::OnSpecialPriceShopProgressChanged},
    };
    return kRows;
}

// One routine both subscribes and unsubscribes, so an event added to the table or below is also
// detached when subscribe is false. Handlers with a payload cannot share the table, whose rows
// hold a single handler type, and name their payload type here instead.
void RedDotManager::WireShopAndModeEvents(bool subscribe) {
    for (const BareRow& row : OfferRows()) WireEvent(subscribe, row.key, this, row.handler);
    // The general free reward events drive the gem handlers; free gold has its own pair of events
    // in the table.
    WireEvent<FreeRewardEventData>(subscribe, E::FreeRewardAvailable, this,
                                   &RedDotManager::OnFreeGemAvailable);
    WireEvent<FreeRewardEventData>(subscribe, E::FreeRewardClaimed, this, &RedDotManager::OnFreeGemClaimed);
    WireEvent<GoldShopPurchaseEventData>(subscribe, E::GoldShopPurchase, this,
                                         &RedDotManager::OnGoldShopPurchase);
    WireEvent<IAPPurchaseEventData>(subscribe, E::IAPPurchaseCompleted, this,
                                    &RedDotManager::OnStorePurchaseCompleted);
    WireEvent<SpecialPriceShopPurchaseEventData>(subscribe, E::SpecialPriceShopPurchase, this,
                                                 &RedDotManager::OnSpecialPriceShopPurchase);
}

}  // namespace cb
