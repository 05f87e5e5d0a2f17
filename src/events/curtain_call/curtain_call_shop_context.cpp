// The event's exchange tab. CurtainCall keeps the day of its last daily reset, adds to a stored
// count as it stands, takes its season from the server's entry, and marks no new tab at a new
// season.
#include "events/curtain_call/curtain_call_manager.h"
#include "events/event_shop/event_shop_contexts.h"
#include "events/schedule/event_schedule_manager.h"

namespace cb {

namespace {

class CurtainCallShopContext : public ManagedRecordShopContext<CurtainCallManager, CurtainCallSaveData> {
public:
    CurtainCallShopContext()
        : ManagedRecordShopContext(
              {EEventType::CurtainCall, ECurrencyType::CurtainCallReward, "CurtainCall_title", "event_shop"},
              {&CurtainCallSaveData::ccShopDailyPurchases, &CurtainCallSaveData::ccShopSeasonPurchases,
               &CurtainCallSaveData::ccEventShopTabNew},
              [](CurtainCallManager& owner) { owner.SaveAsync(false).Forget(); }) {
        _raise = shop_purchases::Raise::AsStored;
    }

    // Once a server day: a second call on the same day empties nothing.
    void OnDailyReset() override {
        std::shared_ptr<CurtainCallSaveData> record = Record();
        if (!record) return;
        const int64_t today = DailyStamp();
        if (record->ccShopLastDailyResetDate == today) return;
        record->ccShopLastDailyResetDate = today;
        record->ccShopDailyPurchases.clear();
        SaveRecord();
    }
    void OnSeasonChanged(int32_t newSeason) override {
        std::shared_ptr<CurtainCallSaveData> record = Record();
        if (!record) return;
        record->ccShopSeasonPurchases.clear();
        record->seasonNumber = newSeason;
        SaveRecord();
    }
    void MarkTabSeen() override {
        std::shared_ptr<CurtainCallSaveData> record = Record();
        if (!record) return;
        record->ccEventShopTabNew = false;
        SaveRecord();
    }

protected:
    // The season the server's entry gave, else the calendar's running one.
    int64_t SeasonStamp() override {
        CurtainCallManager* owner = Owner();
        if (owner && owner->CurrentSeasonId() > 0) return owner->CurrentSeasonId();
        EventScheduleManager* calendar = Calendar();
        EventScheduleRef active =
            calendar ? calendar->GetActiveEventByType(EEventType::CurtainCall) : nullptr;
        return active ? active->seasonNumber : 0;
    }

private:
    std::shared_ptr<CurtainCallSaveData> Record() {
        CurtainCallManager* owner = Owner();
        return owner ? owner->GetSaveData() : nullptr;
    }
};

const EventShopContextRegistration kShop(EEventType::CurtainCall, &MakeShopContext<CurtainCallShopContext>);

}  // namespace

}  // namespace cb
