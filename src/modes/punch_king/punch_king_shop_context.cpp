// The punch king's exchange tab: what its runs and weekly ranks pay in its own currency buys here.
// The counts live in the punch king's record, whose daily and weekly resets empty them.
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "core/time/time_manager.h"
#include "events/event_shop/event_shop_contexts.h"
#include "meta/quests/content_unlock_manager.h"
#include "modes/punch_king/punch_king_dungeon_manager.h"

namespace cb {

namespace {

constexpr ECurrencyType kExchangeCurrency = ECurrencyType::PunchKingCurrency;

class PunchKingEventShopContext : public EventShopContextBase {
public:
    bool IsAvailable() override;
    EventShopTabPresentation GetPresentation() override;
    int32_t GetPurchasedCount(const EventShopDataSO& item) override;
    void IncrementPurchasedCount(const EventShopDataSO& item) override;
    // The record's own resets empty the counts.
    void OnDailyReset() override {}
    void OnSeasonChanged(int32_t) override {}
    bool IsTabNew() override { return false; }
    void MarkTabSeen() override {}

private:
    PunchKingDungeonManager* PunchKing() { return Cached(_punchKing); }
    engine::Ref<PunchKingDungeonManager> _punchKing;
    engine::Ref<ContentUnlockManager> _contents;
};

bool PunchKingEventShopContext::IsAvailable() {
    if (!PunchKing()) return false;
    ContentUnlockManager* contents = Cached(_contents);
    return !contents || contents->IsContentUnlocked(EContentType::Dungeon_PunchKing) ||
           Held(kExchangeCurrency) > 0;
}

// The weekly rows run to the week's end, when the ranking settles.
EventShopTabPresentation PunchKingEventShopContext::GetPresentation() {
    std::optional<engine::TimeSpan> left;
    if (auto clock = Managers::Find<ServerTimeManager>())
        left = Positive(DateTimeUtils::GetTimeUntilNextFridayUtc(clock->NowUnscaled()));
    return {Title("punchking_title", kEventExchangeTitle, true), CurrencyNameOrKey(kExchangeCurrency),
            kExchangeCurrency, "", left};
}

int32_t PunchKingEventShopContext::GetPurchasedCount(const EventShopDataSO& item) {
    PunchKingDungeonManager* punchKing = PunchKing();
    if (!punchKing) return 0;
    return item.shopCycleType == EShopCycleType::Daily ? punchKing->GetShopPurchaseCount(item.itemID)
                                                       : punchKing->GetSeasonShopPurchaseCount(item.itemID);
}

void PunchKingEventShopContext::IncrementPurchasedCount(const EventShopDataSO& item) {
    PunchKingDungeonManager* punchKing = PunchKing();
    if (!punchKing) return;
    if (item.shopCycleType == EShopCycleType::Daily)
        punchKing->IncrementShopPurchaseCount(item.itemID);
    else
        punchKing->IncrementSeasonShopPurchaseCount(item.itemID);
}

const EventShopContextRegistration kPunchKingShop(EEventType::PunchKing,
                                                  &MakeShopContext<PunchKingEventShopContext>);

}  // namespace

}  // namespace cb
