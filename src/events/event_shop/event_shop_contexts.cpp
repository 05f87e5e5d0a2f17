#include "events/event_shop/event_shop_contexts.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "events/burger_pyramid/burger_pyramid_manager.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "events/lucky_capsule/lucky_capsule_manager.h"
#include "events/lucky_minion/lucky_minion_manager.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "events/schedule/event_schedule_manager.h"
#include "events/vuzivazizedodade/vuzivazizedodade_manager.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"

namespace cb {

namespace {

using C = ECurrencyType;
using E = EEventType;
constexpr const char* kExchangeTitle = "shop_exchage_title";

template <class T>
T* Cached(engine::Ref<T>& kept) {
    if (!kept) kept = Managers::Find<T>();
    return kept.Get();
}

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
    if (!title.empty() && title != titleKey) return title;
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
    return engine::DateTime(now.Date().Ticks(), engine::DateTimeKind::Utc);
}

int64_t EventShopContextBase::DailyStamp() { return GetToday().ToBinary(); }

// ---------------------------------------------------------------- the event pattern

EventScheduleRef EventShopContextBase::ScheduleOf(EEventType eventType) {
    EventScheduleManager* calendar = Calendar();
    if (!calendar) return nullptr;
    if (EventScheduleRef active = calendar->GetActiveEventByType(eventType)) return active;
    return calendar->GetNextEventData(eventType);
}

EventScheduleRef EventRecordShopContext::GetScheduleForEvent() { return ScheduleOf(_identity.eventType); }

bool EventShopContextBase::MeetsUnlockConditions(const EventScheduleSO* schedule) {
    PlayerDataManager* profile = Profile();
    if (!schedule || !profile) return true;
    if (schedule->unlockLevel > 0 && profile->CurrentLevel < schedule->unlockLevel) return false;
    if (schedule->unlockStage <= 0) return true;
    const int32_t stage = schedule->unlockStage + EventScheduleManager::EVENT_UNLOCK_STAGE_ID_OFFSET;
    const auto& records = profile->StageClearRecords();
    return std::any_of(records.begin(), records.end(),
                       [&](const auto& record) { return record.stageID == stage; });
}

// Offered while the event runs, or afterwards and before its next season while the player still
// holds its exchange currency.
bool EventRecordShopContext::IsAvailable() {
    if (!MeetsUnlockConditions(GetScheduleForEvent().get())) return false;
    EventScheduleManager* calendar = Calendar();
    if (calendar && calendar->GetActiveEventByType(_identity.eventType)) return true;
    return Held(_identity.currency) > 0;
}

EventShopTabPresentation EventRecordShopContext::GetPresentation() {
    return {Title(_identity.titleKey, _identity.fallback, _identity.fallbackIsKey), CurrencyDescription(),
            _identity.currency, "", GetResetRemainingTime()};
}

// Until the next season starts when one is announced, else until the running one ends.
std::optional<engine::TimeSpan> EventRecordShopContext::GetResetRemainingTime() {
    EventScheduleManager* calendar = Calendar();
    if (!calendar) return std::nullopt;
    const int64_t now = UnixNow();
    if (EventScheduleRef next = calendar->GetNextEventData(_identity.eventType);
        next && next->startTimestamp > now)
        return engine::TimeSpan::FromSeconds(static_cast<double>(next->startTimestamp - now));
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
    record->daily->clear();
    SaveRecord();
}

// The season stamp already makes older counts read 0; the list is emptied and the tab marked new.
void EventRecordShopContext::OnSeasonChanged(int32_t /*newSeason*/) {
    std::optional<ShopRecordView> record = GetRecord();
    if (!record) return;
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
    if (!record || !*record->tabNew) return;
    *record->tabNew = false;
    SaveRecord();
}

// ---------------------------------------------------------------- the seven events

template <class Manager, class Record>
Manager* ManagedRecordShopContext<Manager, Record>::Owner() {
    return Cached(_owner);
}

template <class Manager, class Record>
std::optional<ShopRecordView> ManagedRecordShopContext<Manager, Record>::GetRecord() {
    Manager* owner = Owner();
    std::shared_ptr<Record> record = owner ? owner->GetSaveData() : nullptr;
    if (!record) return std::nullopt;
    Record& r = *record;
    return ShopRecordView{&(r.*_fields.daily), &(r.*_fields.season), &(r.*_fields.tabNew), record};
}

template <class Manager, class Record>
int64_t ManagedRecordShopContext<Manager, Record>::SeasonStamp() {
    Manager* owner = Owner();
    return owner ? owner->CurrentSeasonNumber() : 0;
}
// CurtainCall's season is the one the server's entry gave.
template <>
int64_t ManagedRecordShopContext<CurtainCallManager, CurtainCallSaveData>::SeasonStamp() {
    CurtainCallManager* owner = Owner();
    return owner ? owner->CurrentSeasonId() : 0;
}

template <>
void ManagedRecordShopContext<LuckyRollManager, LuckyRollSaveData>::SaveRecord() {
    if (auto* owner = Owner()) owner->SaveAsync(false).Forget();
}
template <>
void ManagedRecordShopContext<LuckyCapsuleManager, LuckyCapsuleSaveData>::SaveRecord() {
    if (auto* owner = Owner()) owner->RequestSave();
}
template <>
void ManagedRecordShopContext<LuckyMinionManager, LuckyMinionSaveData>::SaveRecord() {
    if (auto* owner = Owner()) owner->SaveAsync(false).Forget();
}
template <>
void ManagedRecordShopContext<BurgerPyramidManager, BurgerPyramidSaveData>::SaveRecord() {
    if (auto* owner = Owner()) owner->RequestSave();
}
template <>
void ManagedRecordShopContext<VuzivazizEdodadeManager, VuzivazizEdodadeSaveData>::SaveRecord() {
    if (auto* owner = Owner()) owner->SaveAsync(false).Forget();
}
template <>
void ManagedRecordShopContext<CurtainCallManager, CurtainCallSaveData>::SaveRecord() {
    if (auto* owner = Owner()) owner->SaveAsync(false).Forget();
}

template class ManagedRecordShopContext<LuckyRollManager, LuckyRollSaveData>;
template class ManagedRecordShopContext<LuckyCapsuleManager, LuckyCapsuleSaveData>;
template class ManagedRecordShopContext<LuckyMinionManager, LuckyMinionSaveData>;
template class ManagedRecordShopContext<BurgerPyramidManager, BurgerPyramidSaveData>;
template class ManagedRecordShopContext<VuzivazizEdodadeManager, VuzivazizEdodadeSaveData>;
template class ManagedRecordShopContext<CurtainCallManager, CurtainCallSaveData>;

LuckyRollEventShopContext::LuckyRollEventShopContext()
    : ManagedRecordShopContext(
          {E::LuckyRoll, C::LuckyRollReward, "LuckyRoll_title", kExchangeTitle},
          {&LuckyRollSaveData::lrShopDailyPurchases, &LuckyRollSaveData::lrShopSeasonPurchases,
           &LuckyRollSaveData::lrEventShopTabNew}) {}

LuckyRoll2EventShopContext::LuckyRoll2EventShopContext()
    : ManagedRecordShopContext(
          {E::LuckyRoll2, C::LuckyRoll2Reward, "LuckyRoll2_title", kExchangeTitle},
          {&LuckyRollSaveData::lrShopDailyPurchases, &LuckyRollSaveData::lrShopSeasonPurchases,
           &LuckyRollSaveData::lrEventShopTabNew}) {}

LuckyCapsuleEventShopContext::LuckyCapsuleEventShopContext()
    : ManagedRecordShopContext(
          {E::LuckyCapsule, C::LuckyCapsuleReward, "LuckyCapsule_title", kExchangeTitle},
          {&LuckyCapsuleSaveData::lcShopDailyPurchases, &LuckyCapsuleSaveData::lcShopSeasonPurchases,
           &LuckyCapsuleSaveData::lcEventShopTabNew}) {}

LuckyMinionEventShopContext::LuckyMinionEventShopContext()
    : ManagedRecordShopContext(
          {E::LuckyMinion, C::LuckyMinionReward, "LuckyMinion_title", kExchangeTitle},
          {&LuckyMinionSaveData::lmShopDailyPurchases, &LuckyMinionSaveData::lmShopSeasonPurchases,
           &LuckyMinionSaveData::lmEventShopTabNew}) {}

BurgerPyramidEventShopContext::BurgerPyramidEventShopContext()
    : ManagedRecordShopContext(
          {E::BurgerPyramid, C::BurgerPyramidReward, "BurgerPyramid_shop_tab", kExchangeTitle},
          {&BurgerPyramidSaveData::bpShopDailyPurchases, &BurgerPyramidSaveData::bpShopSeasonPurchases,
           &BurgerPyramidSaveData::bpEventShopTabNew}) {}

// Its title has no fallback.
VuzivazizEdodadeEventShopContext::VuzivazizEdodadeEventShopContext()
    : ManagedRecordShopContext(
          {E::VuzivazizEdodade, C::WasteLandCurrency_GoldFruit, "wr_title", ""},
          {&VuzivazizEdodadeSaveData::wrShopDailyPurchases, &VuzivazizEdodadeSaveData::wrShopSeasonPurchases,
           &VuzivazizEdodadeSaveData::wrEventShopTabNew}) {}

std::string VuzivazizEdodadeEventShopContext::CurrencyDescription() {
    CurrencyManager* wallet = Wallet();
    if (wallet && !wallet->GetCurrencyData(_identity.currency)) return "GoldFruit";
    return CurrencyName(_identity.currency);
}

// ---------------------------------------------------------------- CurtainCall

CurtainCallEventShopContext::CurtainCallEventShopContext()
    : ManagedRecordShopContext(
          {E::CurtainCall, C::CurtainCallReward, "CurtainCall_title", "event_shop"},
          {&CurtainCallSaveData::ccShopDailyPurchases, &CurtainCallSaveData::ccShopSeasonPurchases,
           &CurtainCallSaveData::ccEventShopTabNew}) {
    _raise = shop_purchases::Raise::AsStored;
}

int64_t CurtainCallEventShopContext::ResolveSeasonStamp() {
    CurtainCallManager* owner = Owner();
    if (owner && owner->CurrentSeasonId() > 0) return owner->CurrentSeasonId();
    EventScheduleManager* calendar = Calendar();
    EventScheduleRef active = calendar ? calendar->GetActiveEventByType(E::CurtainCall) : nullptr;
    return active ? active->seasonNumber : 0;
}

// Once a server day: a second call on the same day empties nothing.
void CurtainCallEventShopContext::OnDailyReset() {
    CurtainCallManager* owner = Owner();
    std::shared_ptr<CurtainCallSaveData> record = owner ? owner->GetSaveData() : nullptr;
    if (!record) return;
    const int64_t today = DailyStamp();
    if (record->ccShopLastDailyResetDate == today) return;
    record->ccShopLastDailyResetDate = today;
    record->ccShopDailyPurchases.clear();
    SaveRecord();
}

void CurtainCallEventShopContext::OnSeasonChanged(int32_t newSeason) {
    CurtainCallManager* owner = Owner();
    std::shared_ptr<CurtainCallSaveData> record = owner ? owner->GetSaveData() : nullptr;
    if (!record) return;
    record->ccShopSeasonPurchases.clear();
    record->seasonNumber = newSeason;
    SaveRecord();
}

void CurtainCallEventShopContext::MarkTabSeen() {
    CurtainCallManager* owner = Owner();
    std::shared_ptr<CurtainCallSaveData> record = owner ? owner->GetSaveData() : nullptr;
    if (!record) return;
    record->ccEventShopTabNew = false;
    SaveRecord();
}

}  // namespace cb
