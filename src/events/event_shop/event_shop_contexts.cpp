/*
 * Decides whether an event's exchange tab is offered, what its header shows and how often each row
 * was bought. Purchase counts live in the event's record under a stamp, the server day for daily
 * rows and the season for the rest. Each change follows one path: fetch the record view, edit the
 * record through its pointers, then call SaveRecord. Without a record, counts read 0 and changes
 * are dropped. Event folders register makers, from which MakeAll builds the contexts.
 */
#include "events/event_shop/event_shop_contexts.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "events/schedule/by_event_kind.h"
#include "events/schedule/event_schedule_manager.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"

namespace cb {

namespace {

// In seconds, to be compared directly with the schedules' start and end timestamps.
int64_t UnixNow() { return ServerTimeManager::GetSafeServerTime().ToUnixSeconds(); }

}  // namespace

// ---------------------------------------------------------------- shared look-ups

EventScheduleManager* EventShopContextBase::Calendar() { return Cached(_calendar); }
CurrencyManager* EventShopContextBase::Wallet() { return Cached(_wallet); }
PlayerDataManager* EventShopContextBase::Profile() { return Cached(_profile); }

int32_t EventShopContextBase::Held(ECurrencyType currency) {
    CurrencyManager* wallet = Wallet();
    return wallet ? wallet->GetCurrency(currency) : 0;
}

std::string EventShopContextBase::Title(const char* titleKey, const std::string& fallback,
                                        bool fallbackIsKey) {
    std::string title = LocalizationManager::GetLocalizedText(titleKey);
    // A lookup that returns the key itself is treated as missing text, like an empty one.
    if (!title.empty() && title != titleKey) return title;
    // With no fallback the caller gets the lookup's own result, which is either empty or the bare
    // key.
    if (fallback.empty()) return title;
    return fallbackIsKey ? LocalizationManager::GetLocalizedText(fallback) : fallback;
}

std::string EventShopContextBase::CurrencyName(ECurrencyType currency) {
    CurrencyManager* wallet = Wallet();
    const CurrencyDataSO* row = wallet ? wallet->GetCurrencyData(currency) : nullptr;
    return row ? LocalizationManager::GetLocalizedText(row->currencyName) : std::string();
}

engine::DateTime EventShopContextBase::GetToday() {
    auto clock = Managers::Find<ServerTimeManager>();
    const engine::DateTime now = clock ? clock->NowUnscaled() : engine::DateTime::SystemUtcNow();
    // The time of day is cut off so that every purchase of one day carries the same stamp; a stamp
    // with hours in it would match no later one.
    return engine::DateTime(now.Date().Ticks(), engine::DateTimeKind::Utc);
}

int64_t EventShopContextBase::DailyStamp() { return GetToday().ToBinary(); }

// ---------------------------------------------------------------- the event pattern

EventScheduleRef EventShopContextBase::ScheduleOf(EEventType eventType) {
    EventScheduleManager* calendar = Calendar();
    if (!calendar) return nullptr;
    // A running event wins over an announced one; the result is null without a calendar and may be
    // null when neither exists.
    if (EventScheduleRef active = calendar->GetActiveEventByType(eventType)) return active;
    return calendar->GetNextEventData(eventType);
}

EventScheduleRef EventRecordShopContext::GetScheduleForEvent() { return ScheduleOf(_identity.eventType); }

bool EventShopContextBase::MeetsUnlockConditions(const EventScheduleSO* schedule) {
    PlayerDataManager* profile = Profile();
    if (!schedule || !profile) return true;
    // With unlockLevel 10, a player at level 9 is refused, while one at level 10 goes on to the
    // stage check.
    if (schedule->unlockLevel > 0 && profile->CurrentLevel < schedule->unlockLevel) return false;
    if (schedule->unlockStage <= 0) return true;
    return EventScheduleManager::HasClearedUnlockStage(*profile, *schedule);
}

// Offered while the event runs, or afterwards and before its next season while the player still
// holds its exchange currency.
bool EventRecordShopContext::IsAvailable() {
    // The gate comes first, so leftover currency does not open the tab to a player below the
    // unlock level. With no schedule at all the gate passes, and the balance alone decides.
    if (!MeetsUnlockConditions(GetScheduleForEvent().get())) return false;
    EventScheduleManager* calendar = Calendar();
    if (calendar && calendar->GetActiveEventByType(_identity.eventType)) return true;
    return Held(_identity.currency) > 0;
}

EventShopTabPresentation EventRecordShopContext::GetPresentation() {
    // The values are matched to the presentation's fields by position, so their order must follow
    // its declaration.
    return {Title(_identity.titleKey, _identity.fallback, _identity.fallbackIsKey), CurrencyDescription(),
            _identity.currency, "", GetResetRemainingTime()};
}

// Until the next season starts when one is announced, else until the running one ends.
std::optional<engine::TimeSpan> EventRecordShopContext::GetResetRemainingTime() {
    EventScheduleManager* calendar = Calendar();
    if (!calendar) return std::nullopt;
    const int64_t now = UnixNow();
    // The next season takes precedence: at time 400, with the next start at 1000 and the running
    // end at 700, the result is 600 seconds.
    if (EventScheduleRef next = calendar->GetNextEventData(_identity.eventType);
        next && next->startTimestamp > now)
        return engine::TimeSpan::FromSeconds(static_cast<double>(next->startTimestamp - now));
    // The strict comparison keeps out a zero or negative time; an event ending this very second
    // yields nothing.
    if (EventScheduleRef active = calendar->GetActiveEventByType(_identity.eventType);
        active && active->endTimestamp > now)
        return engine::TimeSpan::FromSeconds(static_cast<double>(active->endTimestamp - now));
    return std::nullopt;
}

// Only daily rows count per server day; weekly, monthly and seasonal ones per season.
int32_t EventRecordShopContext::GetPurchasedCount(const EventShopDataSO& item) {
    return item.shopCycleType == EShopCycleType::Daily ? GetDailyPurchasedCount(item.itemID)
                                                       : GetSeasonPurchasedCount(item.itemID);
}

int32_t EventRecordShopContext::GetDailyPurchasedCount(int32_t itemId) {
    std::optional<ShopRecordView> record = GetRecord();
    return record ? shop_purchases::CountAt(*record->daily, itemId, DailyStamp()) : 0;
}

int32_t EventRecordShopContext::GetSeasonPurchasedCount(int32_t itemId) {
    std::optional<ShopRecordView> record = GetRecord();
    return record ? shop_purchases::CountAt(*record->season, itemId, SeasonStamp()) : 0;
}

void EventRecordShopContext::IncrementPurchasedCount(const EventShopDataSO& item) {
    // The view's shared pointer keeps the record alive while its lists are changed, so the view
    // must outlast every use of its pointers.
    std::optional<ShopRecordView> record = GetRecord();
    if (!record) return;
    if (item.shopCycleType == EShopCycleType::Daily)
        IncrementDailyPurchase(*record, item.itemID);
    else
        IncrementSeasonalPurchase(*record, item.itemID);
    SaveRecord();
}

void EventRecordShopContext::IncrementDailyPurchase(ShopRecordView& record, int32_t itemId) {
    shop_purchases::CountOne(*record.daily, itemId, DailyStamp(), _raise);
}

void EventRecordShopContext::IncrementSeasonalPurchase(ShopRecordView& record, int32_t itemId) {
    shop_purchases::CountOne(*record.season, itemId, SeasonStamp(), _raise);
}

void EventRecordShopContext::OnDailyReset() {
    std::optional<ShopRecordView> record = GetRecord();
    if (!record) return;
    // Season counts and the new-tab mark are left as they are.
    record->daily->clear();
    SaveRecord();
}

// The season stamp already makes older counts read 0; the list is emptied and the tab marked new.
void EventRecordShopContext::OnSeasonChanged(int32_t /*newSeason*/) {
    std::optional<ShopRecordView> record = GetRecord();
    if (!record) return;
    // Daily counts stay, since they are dated by day and do not depend on the season.
    record->season->clear();
    *record->tabNew = true;
    SaveRecord();
}

bool EventRecordShopContext::IsTabNew() {
    std::optional<ShopRecordView> record = GetRecord();
    return record && *record->tabNew;
}

void EventRecordShopContext::MarkTabSeen() {
    std::optional<ShopRecordView> record = GetRecord();
    // Saves only when the mark was set, so looking at the tab again writes nothing.
    if (!record || !*record->tabNew) return;
    *record->tabNew = false;
    SaveRecord();
}

std::string EventShopContextBase::CurrencyNameOrKey(ECurrencyType currency) {
    CurrencyManager* wallet = Wallet();
    const CurrencyDataSO* row = wallet ? wallet->GetCurrencyData(currency) : nullptr;
    if (!row) return {};
    std::string name = LocalizationManager::GetLocalizedText(row->currencyName);
    // Falls back to the key when the text is empty, where CurrencyName would return the empty
    // text.
    return name.empty() ? row->currencyName : name;
}

std::optional<engine::TimeSpan> EventShopContextBase::Positive(engine::TimeSpan span) {
    // A span of exactly zero already counts as run out.
    if (span.TotalSeconds() > 0) return span;
    return std::nullopt;
}

// ---------------------------------------------------------------- the registered kinds

namespace {

using Makers = ByEventKind<EventShopContextMaker>;

}  // namespace

EventShopContextRegistration::EventShopContextRegistration(EEventType type,
                                                           std::shared_ptr<IEventShopContext> (*make)()) {
    Makers::Add({type, make});
}

std::map<EEventType, std::shared_ptr<IEventShopContext>> EventShopContexts::MakeAll() {
    std::map<EEventType, std::shared_ptr<IEventShopContext>> made;
    // Runs every maker on each call and keeps no result here, so the returned map is what holds
    // the contexts.
    for (const auto& [type, maker] : Makers::All()) made[type] = maker.make();
    return made;
}

}  // namespace cb
