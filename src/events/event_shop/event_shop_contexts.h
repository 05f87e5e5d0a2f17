// The exchange shop's contexts, one per event type that has a tab, each registered from its
// event's, mode's or pass's folder. The live events share one
// pattern: their tab follows the calendar (offered while the event runs, or while the player still
// holds its exchange currency), and their counts live in the event's record, dated by the server day
// for daily rows and by the event's season for every other cycle. The skin pass, the Ark mode and
// the Vanguard mode keep their counts and schedules their own way.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/managers/managers.h"
#include "engine/object/ref.h"
#include "engine/values/date_time.h"
#include "events/event_shop/event_shop_data.h"
#include "events/event_shop/shop_purchase_entry.h"
#include "events/schedule/event_schedule_rows.h"

namespace cb {

class CurrencyManager;
class EventScheduleManager;
class PlayerDataManager;

// What the contexts of all kinds look up, each on first use and kept.
class EventShopContextBase : public IEventShopContext {
public:
    // The shop's own gate, milder than the calendar's: a missing schedule or profile, no level and
    // no stage all pass.
    bool MeetsUnlockConditions(const EventScheduleSO* schedule);

protected:
    EventScheduleManager* Calendar();
    CurrencyManager* Wallet();
    PlayerDataManager* Profile();
    // The wallet's balance of a currency; 0 without the wallet.
    int32_t Held(ECurrencyType currency);
    // The localized title, or the fallback when the key has no text; the fallback is a key itself
    // when `fallbackIsKey`.
    static std::string Title(const char* titleKey, const std::string& fallback, bool fallbackIsKey);
    // The localized name of the currency; empty without the wallet or its row.
    std::string CurrencyName(ECurrencyType currency);
    // Today on the server clock (the device's UTC day without it), and as the binary date that
    // records keep for daily counts.
    static engine::DateTime GetToday();
    static int64_t DailyStamp();
    // The running schedule of the type, else the next to come.
    EventScheduleRef ScheduleOf(EEventType eventType);
    // The currency's localized name, else its name key as it stands; empty without its row.
    std::string CurrencyNameOrKey(ECurrencyType currency);
    // The time left, or nothing once it has run out.
    static std::optional<engine::TimeSpan> Positive(engine::TimeSpan span);
    // A manager, looked up on first use and kept.
    template <class T>
    static T* Cached(engine::Ref<T>& kept) {
        if (!kept) kept = Managers::Find<T>();
        return kept.Get();
    }

private:
    engine::Ref<EventScheduleManager> _calendar;
    engine::Ref<CurrencyManager> _wallet;
    engine::Ref<PlayerDataManager> _profile;
};

// An event's record as its context reads it: the two count lists and the new-tab mark, and the
// record itself, kept alive while it is read.
struct ShopRecordView {
    std::vector<ShopPurchaseEntry>* daily = nullptr;
    std::vector<ShopPurchaseEntry>* season = nullptr;
    bool* tabNew = nullptr;
    std::shared_ptr<void> record;
};

// Who an event context is: its event, exchange currency and tab title.
struct EventShopIdentity {
    EEventType eventType{};
    ECurrencyType currency = ECurrencyType::None;
    const char* titleKey = "";
    std::string fallback;  // empty: no fallback
    bool fallbackIsKey = true;
};

class EventRecordShopContext : public EventShopContextBase {
public:
    explicit EventRecordShopContext(EventShopIdentity identity) : _identity(std::move(identity)) {}

    bool IsAvailable() override;
    EventShopTabPresentation GetPresentation() override;
    int32_t GetPurchasedCount(const EventShopDataSO& item) override;
    void IncrementPurchasedCount(const EventShopDataSO& item) override;
    void OnDailyReset() override;
    void OnSeasonChanged(int32_t newSeason) override;
    bool IsTabNew() override;
    void MarkTabSeen() override;

    EEventType EventType() const { return _identity.eventType; }
    // The schedule whose conditions apply: the running one, else the next to come.
    EventScheduleRef GetScheduleForEvent();
    std::optional<engine::TimeSpan> GetResetRemainingTime();

protected:
    virtual std::optional<ShopRecordView> GetRecord() = 0;
    virtual int64_t SeasonStamp() = 0;
    virtual void SaveRecord() = 0;
    virtual std::string CurrencyDescription() { return CurrencyName(_identity.currency); }

    int32_t GetDailyPurchasedCount(int32_t itemId);
    int32_t GetSeasonPurchasedCount(int32_t itemId);
    void IncrementDailyPurchase(ShopRecordView& record, int32_t itemId);
    void IncrementSeasonalPurchase(ShopRecordView& record, int32_t itemId);
    // How a purchase counted in the current stamp is added.
    shop_purchases::Raise _raise = shop_purchases::Raise::FromZeroAtLeast;
    const EventShopIdentity _identity;
};

// An event context over a manager that hands out its record and season, and that saves the record
// as the event says.
template <class Manager, class Record>
class ManagedRecordShopContext : public EventRecordShopContext {
public:
    using List = std::vector<ShopPurchaseEntry> Record::*;
    struct Fields {
        List daily;
        List season;
        bool Record::* tabNew;
    };
    using Save = void (*)(Manager& owner);
    ManagedRecordShopContext(EventShopIdentity identity, Fields fields, Save save)
        : EventRecordShopContext(std::move(identity)), _fields(fields), _save(save) {}

protected:
    Manager* Owner() {
        if (!_owner) _owner = Managers::Find<Manager>();
        return _owner.Get();
    }
    std::optional<ShopRecordView> GetRecord() override {
        Manager* owner = Owner();
        std::shared_ptr<Record> record = owner ? owner->GetSaveData() : nullptr;
        if (!record) return std::nullopt;
        Record& r = *record;
        return ShopRecordView{&(r.*_fields.daily), &(r.*_fields.season), &(r.*_fields.tabNew), record};
    }
    // The owner's season number, 0 without the owner; a manager that numbers its seasons otherwise
    // has its context say its own.
    int64_t SeasonStamp() override {
        if constexpr (requires(Manager& m) { m.CurrentSeasonNumber(); }) {
            Manager* owner = Owner();
            return owner ? owner->CurrentSeasonNumber() : 0;
        } else {
            return 0;
        }
    }

    void SaveRecord() override {
        if (Manager* owner = Owner()) _save(*owner);
    }

    const Fields _fields;
    const Save _save;
    engine::Ref<Manager> _owner;
};

// The context of an event that its folder registers as it stands.
template <class Manager, class Record>
std::shared_ptr<IEventShopContext> MakeRecordShopContext(
    EventShopIdentity identity, typename ManagedRecordShopContext<Manager, Record>::Fields fields,
    typename ManagedRecordShopContext<Manager, Record>::Save save) {
    return std::make_shared<ManagedRecordShopContext<Manager, Record>>(std::move(identity), fields, save);
}

// The title key of most events' exchange tabs, when the event's own has no text.
inline constexpr const char* kEventExchangeTitle = "shop_exchage_title";

// The exchange tab of one kind: the shop makes one context of each registered kind, from the
// kind's own folder.
//
//     const EventShopContextRegistration kShop(EEventType::Vanguard,
//     &MakeShopContext<VanguardEventShopContext>);
struct EventShopContextMaker {
    EEventType type{};
    std::shared_ptr<IEventShopContext> (*make)() = nullptr;
};

class EventShopContextRegistration {
public:
    EventShopContextRegistration(EEventType type, std::shared_ptr<IEventShopContext> (*make)());
};

template <class Context>
std::shared_ptr<IEventShopContext> MakeShopContext() {
    return std::make_shared<Context>();
}

namespace EventShopContexts {
// One context of each registered kind.
std::map<EEventType, std::shared_ptr<IEventShopContext>> MakeAll();
}  // namespace EventShopContexts

}  // namespace cb
