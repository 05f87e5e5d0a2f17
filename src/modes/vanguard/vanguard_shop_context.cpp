// The duel mode's exchange tab: the mode counts, resets and saves its exchange itself.
#include "core/managers/managers.h"
#include "events/event_shop/event_shop_contexts.h"
#include "modes/vanguard/vanguard_manager.h"

namespace cb {

namespace {

using C = ECurrencyType;

class VanguardEventShopContext : public EventShopContextBase {
public:
    bool IsAvailable() override;
    EventShopTabPresentation GetPresentation() override;
    int32_t GetPurchasedCount(const EventShopDataSO& item) override;
    // Left empty because PurchaseExchangeItemAsync writes the purchase into the mode's ledger;
    // counting here as well would keep a second tally.
    void IncrementPurchasedCount(const EventShopDataSO&) override {}
    // No clearing is needed at a day or season change: the manager looks a count up under a key
    // built from the row's cycle, the clock and the saved season id.
    void OnDailyReset() override {}
    void OnSeasonChanged(int32_t) override {}
    bool IsTabNew() override;
    void MarkTabSeen() override;

    // The mode buys its exchange rows itself.
    bool SellsItself() const override { return true; }
    // Payment, goods, count and save happen inside the manager's coroutine. Without a manager the
    // task is already finished with false.
    engine::Task<bool> SellAsync(std::shared_ptr<const EventShopDataSO> item) override {
        VanguardManager* vanguard = Vanguard();
        return vanguard ? vanguard->PurchaseExchangeItemAsync(std::move(item))
                        : engine::Task<bool>::FromResult(false);
    }

private:
    VanguardManager* Vanguard();
    engine::Ref<VanguardManager> _vanguard;
};

VanguardManager* VanguardEventShopContext::Vanguard() { return Cached(_vanguard); }

bool VanguardEventShopContext::IsAvailable() {
    VanguardManager* vanguard = Vanguard();
    if (!vanguard) return false;
    // Leftover coins keep the tab open after the mode has closed, so that a player can still spend
    // them.
    return Held(C::VanguardChaosCoin) > 0 || vanguard->IsVanguardVisibleByLocalSchedule();
}

EventShopTabPresentation VanguardEventShopContext::GetPresentation() {
    VanguardManager* vanguard = Vanguard();
    // Stays empty while the mode is hidden, so a tab held open by leftover coins shows no
    // countdown.
    std::optional<engine::TimeSpan> left;
    if (vanguard && vanguard->IsVanguardVisibleByLocalSchedule())
        left = vanguard->GetExchangeScheduleTimeRemaining();
    return {Title("vanguard_title", "Vanguard", false), CurrencyNameOrKey(C::VanguardChaosCoin),
            C::VanguardChaosCoin, "", left};
}

int32_t VanguardEventShopContext::GetPurchasedCount(const EventShopDataSO& item) {
    VanguardManager* vanguard = Vanguard();
    return vanguard ? vanguard->GetExchangePurchasedCount(item) : 0;
}

bool VanguardEventShopContext::IsTabNew() {
    VanguardManager* vanguard = Vanguard();
    return vanguard && vanguard->IsExchangeShopTabNew();
}

void VanguardEventShopContext::MarkTabSeen() {
    if (VanguardManager* vanguard = Vanguard()) vanguard->MarkExchangeShopTabSeen();
}

// Constructed during static initialization, which ties the Vanguard event type to this class's
// factory without a call from elsewhere.
const EventShopContextRegistration kVanguard(EEventType::Vanguard,
                                             &MakeShopContext<VanguardEventShopContext>);

}  // namespace

}  // namespace cb
