// The event shop: AnniversaryCurrency with mileage, bought in the store or after a rewarded advert,
// each product limited per UTC day, ISO week, month or edition. A count belongs to the period its
// key names, so a new period reads 0 with no reset; a new UTC day is announced to the shop screen.
#include <algorithm>

#include "engine/values/composite_format.h"
#include "events/half_anniversary/half_anniversary_manager.h"
#include "player/currency/currency_manager.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "shop/gold/gold_shop_manager.h"
#include "shop/membership/membership_manager.h"
#include "shop/time_limited/time_limited_shop_data.h"

namespace cb {

namespace {

constexpr const char* kAdPlacement = "half_anniversary_shop_ad";
// Stands in for the edition while no event id is saved. Purchases counted under it read 0 once a
// different id is stored.
constexpr const char* kNoEditionKey = "season";

// A limit of 0 or below means that the product can be bought without end.
bool IsUnlimited(const HalfAnniversaryShopDataData& product) { return product.purchaseLimit <= 0; }

}  // namespace

// Names the period that holds the present moment. On 5 March 2024 a daily product gets 20240305, a
// weekly one 2024W10 and a monthly one 202403.
std::string HalfAnniversaryManager::ShopPeriodKey(int32_t cycle) const {
    const engine::DateTime now = Now();
    switch (static_cast<EShopCycleType>(cycle)) {
        case EShopCycleType::Daily:
            return now.Format("yyyyMMdd").value_or("");
        case EShopCycleType::Weekly: {
            const engine::IsoWeek week = now.GetIsoWeek();
            // The year is taken from the ISO week, not from the date: 30 December 2024 lies in
            // week 1 of 2025 and gives 2025W01, so a week across New Year keeps one key.
            return engine::Compose("{0}W{1:D2}", week.year, week.week);
        }
        case EShopCycleType::Monthly:
            return now.Format("yyyyMM").value_or("");
        case EShopCycleType::Seasonal:
            return _saveData->lastEventId.empty() ? kNoEditionKey : _saveData->lastEventId;
        // An unlisted cycle gets the same key at every call, so its count runs on without a new
        // period.
        default:
            return "";
    }
}

// An entry with an older key is left as it stands and read as 0: 3 bought under 20240305 count as
// 3 that day and as 0 under 20240306.
int32_t HalfAnniversaryManager::GetShopPurchasedCount(const HalfAnniversaryShopDataData* product) const {
    if (!product) return 0;
    for (const HalfAnniversaryShopPurchaseEntry& entry : _saveData->haShopPurchases)
        if (entry.productId == product->id)
            return entry.periodKey == ShopPeriodKey(product->shopCycleType) ? entry.count : 0;
    return 0;
}

bool HalfAnniversaryManager::ShopLimitAllows(const HalfAnniversaryShopDataData& product) const {
    return IsUnlimited(product) || GetShopPurchasedCount(&product) < product.purchaseLimit;
}

// A null product gives false here, so false alone does not mean that something can be bought.
bool HalfAnniversaryManager::IsShopPurchaseLimitReached(const HalfAnniversaryShopDataData* product) const {
    return product && !ShopLimitAllows(*product);
}

bool HalfAnniversaryManager::IsHalfAnniversaryProduct(const std::string& productId) const {
    return std::any_of(_tables.shopProducts.begin(), _tables.shopProducts.end(),
                       [&](const auto& product) { return product.iapProductId == productId; });
}

bool HalfAnniversaryManager::HasClaimableFreeShopProduct() const {
    if (!IsEventActive()) return false;
    // Advert products are left out even if their type is Free, because they have to be watched
    // for.
    return std::any_of(_tables.shopProducts.begin(), _tables.shopProducts.end(), [this](const auto& product) {
        return product.purchaseType == static_cast<int32_t>(EPurchaseType::Free) && !product.isAd &&
               ShopLimitAllows(product);
    });
}

// Entries are found by product id alone, so a product reuses its entry from period to period and
// the list does not grow with time.
void HalfAnniversaryManager::IncrementShopPurchase(const HalfAnniversaryShopDataData* product) {
    if (!product) return;
    const std::string key = ShopPeriodKey(product->shopCycleType);
    auto& counters = _saveData->haShopPurchases;
    auto entry = std::find_if(counters.begin(), counters.end(),
                              [&](const auto& e) { return e.productId == product->id; });
    if (entry == counters.end()) {
        // Starts at 0 with the current key, so the comparison below takes the else branch and
        // makes it 1.
        counters.push_back({product->id, 0, key});
        // push_back invalidates the end iterator, so the new entry is located afresh.
        entry = counters.end() - 1;
    }
    if (entry->periodKey != key) {
        entry->periodKey = key;
        entry->count = 1;
    } else {
        entry->count += 1;
    }
}

// The currency comes whether or not the event still runs; mileage only while it does.
void HalfAnniversaryManager::GrantShopProduct(const HalfAnniversaryShopDataData* product) {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!product || !wallet) return;
    if (product->rewardAmount > 0)
        wallet->ModifyCurrency(ECurrencyType::AnniversaryCurrency, product->rewardAmount, false, true);
    TryGrantMileage(product->mileageAmount);
    // Sent before the callers count the purchase, so a listener that reads the count at this point
    // still gets the old one.
    OnProgressChanged.Emit();
}

// The limit is the popup's to test before a purchase starts: an order the store completed is granted.
bool HalfAnniversaryManager::OnIapPurchased(const std::string& productId) {
    auto product = std::find_if(_tables.shopProducts.begin(), _tables.shopProducts.end(),
                                [&](const auto& p) { return p.iapProductId == productId; });
    // The wallet is tested before anything changes, because GrantShopProduct returns silently
    // without one. False means that nothing was granted or counted.
    if (product == _tables.shopProducts.end() || !Managers::Find<CurrencyManager>()) return false;
    GrantShopProduct(&*product);
    IncrementShopPurchase(&*product);
    NotifyAndSave();
    return true;
}

void HalfAnniversaryManager::PurchaseAdProduct(const HalfAnniversaryShopDataData* product,
                                               std::function<void(bool)> callback) {
    // Holds callback by reference and so serves only answers given before this method returns; the
    // advert's handlers below take copies.
    auto answer = [&callback](bool granted) {
        if (callback) callback(granted);
    };
    if (!product || !product->isAd || !IsEventActive() || !ShopLimitAllows(*product)) return answer(false);
    // A copy, because the caller's row may be gone by the time the advert ends.
    const HalfAnniversaryShopDataData row = *product;
    auto grant = [this, row] {
        GrantShopProduct(&row);
        IncrementShopPurchase(&row);
        NotifyAndSave();
    };
    auto membership = Managers::Find<MembershipManager>();
    if (membership && membership->HasAdRemoval()) {
        grant();
        return answer(true);
    }
    auto adverts = Managers::Find<RewardedAdManager>();
    if (!adverts) return answer(false);
    engine::Ref<HalfAnniversaryManager> self(this);
    adverts->ShowRewardedAd(
        kAdPlacement,
        [self, row, grant, callback] {
            // Tested again because another purchase may have used up the limit while the advert
            // played.
            const bool allowed = self && self->ShopLimitAllows(row);
            if (allowed) grant();
            if (callback) callback(allowed);
        },
        [callback] {
            if (callback) callback(false);
        });
}

// The first check after a start only notes the day; counters are never reset, the key moves on.
void HalfAnniversaryManager::CheckShopCycleRollover() {
    const engine::DateTime today = Now().Date();
    if (_lastShopDailyDateUtc == today) return;
    // Must be read before the day is stored, since the optional has a value from then on.
    const bool first = !_lastShopDailyDateUtc;
    _lastShopDailyDateUtc = today;
    // The day is already noted here, so a rollover that falls while the event is off is not
    // announced later.
    if (first || !_findData || !_findData->active || IsExpired()) return;
    OnShopCycleChanged.Emit();
    OnProgressChanged.Emit();
}

}  // namespace cb
