// The exchange tabs of the skin pass, the Ark mode and the Vanguard mode.
#include <algorithm>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "events/event_shop/event_shop_contexts.h"
#include "events/schedule/event_schedule_manager.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "modes/ark/ark_manager.h"
#include "modes/vanguard/vanguard_manager.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"

namespace cb {

namespace {

using C = ECurrencyType;

// Fills the caller's reference when it is empty and hands back the raw pointer. A manager that
// could not be found is looked for again on the next call instead of being remembered as absent,
// so the result can be null and has to be tested.
template <class T>
T* Cached(engine::Ref<T>& kept) {
    if (!kept) kept = Managers::Find<T>();
    return kept.Get();
}

// The currency's localized name, else its name key as it stands; empty without its row.
std::string NameOrKey(CurrencyManager* wallet, ECurrencyType currency) {
    // A missing wallet and a missing row end the same way, in an empty string. The panel treats an
    // empty currency name as a request to find one itself.
    const CurrencyDataSO* row = wallet ? wallet->GetCurrencyData(currency) : nullptr;
    if (!row) return {};
    std::string name = LocalizationManager::GetLocalizedText(row->currencyName);
    return name.empty() ? row->currencyName : name;
}

// Keeps a span only while time is left: 5 seconds stay 5 seconds, while 0 or -5 become no value.
// The panel tells the two apart. On the skin pass tab an absent time asks for the pass to be
// settled, whereas a present time at or below zero rebuilds the tabs.
std::optional<engine::TimeSpan> Positive(engine::TimeSpan span) {
    if (span.TotalSeconds() > 0) return span;
    return std::nullopt;
}

// These constants are constructed during static initialization, not by a call from this code. Each
// pairs an event type with the function that makes its context, so a further mode needs its own
// registration here.
const EventShopContextRegistration kSkinPass(EEventType::SkinPass,
                                             &MakeShopContext<SkinPassEventShopContext>);
const EventShopContextRegistration kArk(EEventType::Ark, &MakeShopContext<ArkEventShopContext>);
const EventShopContextRegistration kVanguard(EEventType::Vanguard,
                                             &MakeShopContext<VanguardEventShopContext>);

}  // namespace

// ---------------------------------------------------------------- the skin pass

BattlePassManager* SkinPassEventShopContext::Passes() { return Cached(_passes); }

// Null means either no pass manager or no progress for this pass. Otherwise the pointer leads to
// the manager's own record, so the methods below change it in place and then ask the manager to
// save.
BattlePassProgressSaveData* SkinPassEventShopContext::Progress() {
    BattlePassManager* passes = Passes();
    return passes ? passes->GetBattlePassProgress(std::string(kSkinPassId)) : nullptr;
}

// Behind the same gate as the skin pass, and the skin-pass schedule's own conditions.
bool SkinPassEventShopContext::IsAvailable() {
    // A missing unlock manager closes this tab, whereas the Ark tab below stays open without one.
    ContentUnlockManager* contents = Cached(_contents);
    if (!contents || !contents->IsContentUnlocked(EContentType::Feature_RankingBoard)) return false;
    if (!MeetsUnlockConditions(ScheduleOf(EEventType::SkinPass).get())) return false;
    // Leftover currency is enough on its own: with no progress record and 30 held the tab is
    // offered, with 0 held it is not.
    return Progress() != nullptr || Held(C::SkinPassCurrency) > 0;
}

EventShopTabPresentation SkinPassEventShopContext::GetPresentation() {
    std::optional<engine::TimeSpan> left;
    if (const BattlePassProgressSaveData* progress = Progress()) {
        // The end time is compared with the server clock's unscaled time, and with the system's
        // UTC time only when there is no server clock.
        auto clock = Managers::Find<ServerTimeManager>();
        const engine::DateTime now = clock ? clock->NowUnscaled() : engine::DateTime::SystemUtcNow();
        left = Positive(engine::DateTime::FromBinary(progress->endTime) - now);
    }
    return {Title("skinpass_shop", "Skin Pass", false), CurrencyName(C::SkinPassCurrency),
            C::SkinPassCurrency, "", left};
}

int32_t SkinPassEventShopContext::GetPurchasedCount(const EventShopDataSO& item) {
    BattlePassProgressSaveData* progress = Progress();
    if (!progress) return 0;
    // A row without an entry counts as never bought, and a stored negative count reads as 0.
    for (const SkinPassShopPurchaseEntry& entry : progress->skinPassShopPurchases)
        if (entry.itemId == item.itemID) return std::max(0, entry.count);
    return 0;
}

// The count is raised from at least zero: a stored 2 becomes 3, a stored -3 becomes 1, and a row
// without an entry starts at 1. Entries are matched by item id alone.
void SkinPassEventShopContext::IncrementPurchasedCount(const EventShopDataSO& item) {
    BattlePassProgressSaveData* progress = Progress();
    if (!progress) return;
    auto& list = progress->skinPassShopPurchases;
    auto entry =
        std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.itemId == item.itemID; });
    if (entry != list.end())
        entry->count = std::max(0, entry->count) + 1;
    else
        list.push_back({item.itemID, 1});
    // Passes() cannot be null here, because the progress record came from it. The save is not
    // awaited, but the count in memory has already changed, so GetPurchasedCount sees it at once.
    Passes()->SaveBattlePassDataAsync().Forget();
}

// A new season forgets the counts of all rows, whatever their cycle type, and marks the tab as
// new. Both changes go into one save.
void SkinPassEventShopContext::OnSeasonChanged(int32_t /*newSeason*/) {
    BattlePassProgressSaveData* progress = Progress();
    if (!progress) return;
    progress->skinPassShopPurchases.clear();
    progress->skinPassEventShopTabNew = true;
    Passes()->SaveBattlePassDataAsync().Forget();
}

bool SkinPassEventShopContext::IsTabNew() {
    const BattlePassProgressSaveData* progress = Progress();
    return progress && progress->skinPassEventShopTabNew;
}

void SkinPassEventShopContext::MarkTabSeen() {
    BattlePassProgressSaveData* progress = Progress();
    // The panel reports the tab as seen on every build and click, so a flag already cleared
    // returns here without another save.
    if (!progress || !progress->skinPassEventShopTabNew) return;
    progress->skinPassEventShopTabNew = false;
    Passes()->SaveBattlePassDataAsync().Forget();
}

// ---------------------------------------------------------------- the Ark mode

ArkManager* ArkEventShopContext::Ark() { return Cached(_ark); }

// The content lock is tested before the currency, so a locked Ark hides the tab even from a player
// who still holds its currency. Once unlocked, either held currency or a running schedule is
// enough.
bool ArkEventShopContext::IsAvailable() {
    ArkManager* ark = Ark();
    if (!ark) return false;
    ContentUnlockManager* contents = Cached(_contents);
    if (contents && !contents->IsContentUnlocked(EContentType::Dungeon_Ark)) return false;
    return Held(C::ArkCurrency) > 0 || ark->IsArkScheduleActive();
}

EventShopTabPresentation ArkEventShopContext::GetPresentation() {
    ArkManager* ark = Ark();
    std::optional<engine::TimeSpan> left;
    // Time is given only while the schedule runs. A tab kept open by leftover currency alone shows
    // no countdown.
    if (ark && ark->IsArkScheduleActive()) left = ark->GetTimeRemaining();
    return {Title("ark_title_text", "ZezoViva", false), NameOrKey(Wallet(), C::ArkCurrency), C::ArkCurrency,
            "", left};
}

// Fetches the mode's live save record and creates no list itself. Callers change the lists in
// place and have to save through the Ark manager afterwards.
ArkSaveDataType* ArkEventShopContext::EnsureLists() {
    ArkManager* ark = Ark();
    return ark ? ark->MutableSaveData() : nullptr;
}

int32_t ArkEventShopContext::GetEntryCount(const std::vector<ArkEventShopPurchaseEntry>& list,
                                           int32_t itemId) {
    for (const ArkEventShopPurchaseEntry& entry : list)
        if (entry.itemId == itemId) return std::max(0, entry.count);
    return 0;
}

// The new entry's third value starts at 0, and an existing entry keeps its own. GetEntryCount
// reads only the id and the count.
void ArkEventShopContext::AddOrUpdateEntry(std::vector<ArkEventShopPurchaseEntry>& list, int32_t itemId) {
    auto entry = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.itemId == itemId; });
    if (entry != list.end())
        entry->count = std::max(0, entry->count) + 1;
    else
        list.push_back({itemId, 1, 0});
}

// Daily rows in one list and all others in the other, read whatever their stamps: only the Ark
// season's reset empties them.
int32_t ArkEventShopContext::GetPurchasedCount(const EventShopDataSO& item) {
    ArkSaveDataType* record = EnsureLists();
    if (!record) return 0;
    return GetEntryCount(item.shopCycleType == EShopCycleType::Daily ? record->arkEventShopDailyPurchases
                                                                     : record->arkEventShopSeasonPurchases,
                         item.itemID);
}

// The list is chosen by the same test as in GetPurchasedCount. The two must stay alike, or a Daily
// row would be counted in one list and looked up in the other, and its limit would never be
// reached.
void ArkEventShopContext::IncrementPurchasedCount(const EventShopDataSO& item) {
    ArkSaveDataType* record = EnsureLists();
    if (!record) return;
    AddOrUpdateEntry(item.shopCycleType == EShopCycleType::Daily ? record->arkEventShopDailyPurchases
                                                                 : record->arkEventShopSeasonPurchases,
                     item.itemID);
    Ark()->Save();
}

// Only the badge flag is set here; the purchase lists are left alone, unlike the skin pass, which
// clears its own at this point.
void ArkEventShopContext::OnSeasonChanged(int32_t /*newSeason*/) {
    ArkManager* ark = Ark();
    ArkSaveDataType* record = ark ? ark->MutableSaveData() : nullptr;
    if (!record) return;
    record->arkEventShopTabNew = true;
    ark->Save();
}

bool ArkEventShopContext::IsTabNew() {
    ArkManager* ark = Ark();
    const ArkSaveDataType* record = ark ? ark->MutableSaveData() : nullptr;
    return record && record->arkEventShopTabNew;
}

void ArkEventShopContext::MarkTabSeen() {
    ArkManager* ark = Ark();
    ArkSaveDataType* record = ark ? ark->MutableSaveData() : nullptr;
    if (!record || !record->arkEventShopTabNew) return;
    record->arkEventShopTabNew = false;
    ark->Save();
}

// ---------------------------------------------------------------- the Vanguard mode

VanguardManager* VanguardEventShopContext::Vanguard() { return Cached(_vanguard); }

// No content lock is asked for here: held coins or a schedule that makes the mode visible are
// enough.
bool VanguardEventShopContext::IsAvailable() {
    VanguardManager* vanguard = Vanguard();
    if (!vanguard) return false;
    return Held(C::VanguardChaosCoin) > 0 || vanguard->IsVanguardVisibleByLocalSchedule();
}

EventShopTabPresentation VanguardEventShopContext::GetPresentation() {
    VanguardManager* vanguard = Vanguard();
    std::optional<engine::TimeSpan> left;
    // Visibility decides whether a time is given at all; the time itself is that of the exchange
    // schedule.
    if (vanguard && vanguard->IsVanguardVisibleByLocalSchedule())
        left = vanguard->GetExchangeScheduleTimeRemaining();
    return {Title("vanguard_title", "Vanguard", false), NameOrKey(Wallet(), C::VanguardChaosCoin),
            C::VanguardChaosCoin, "", left};
}

// The count is kept by the mode's manager, which receives the whole row and not just its id.
// Without the manager a row reads as never bought.
int32_t VanguardEventShopContext::GetPurchasedCount(const EventShopDataSO& item) {
    VanguardManager* vanguard = Vanguard();
    return vanguard ? vanguard->GetExchangePurchasedCount(item) : 0;
}

bool VanguardEventShopContext::IsTabNew() {
    VanguardManager* vanguard = Vanguard();
    return vanguard && vanguard->IsExchangeShopTabNew();
}

// The manager is told each time, without testing the flag first as the other two contexts do.
void VanguardEventShopContext::MarkTabSeen() {
    if (VanguardManager* vanguard = Vanguard()) vanguard->MarkExchangeShopTabSeen();
}

}  // namespace cb
