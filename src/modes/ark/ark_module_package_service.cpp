/*
 * Sells a package of modules the player picks, for a limited time after the paid pass is unlocked.
 * TryRecordPaidArkPassUnlockTime starts the window, and IsVisible combines window, schedule,
 * earlier purchase and remaining modules. RequestPurchase checks the pick, stores it in the save
 * record and calls the store; GrantPurchase later reads the pick back from that record, not from
 * the request. The record is the shared state, so changes to it are saved before events go out.
 */
#include "modes/ark/ark_module_package_service.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/events/game_event_type.h"
#include "core/time/server_time_manager.h"
#include "modes/ark/ark_data_service.h"
#include "modes/ark/ark_save_data.h"
#include "modes/ark/ark_schedule_service.h"
#include "server/services/ark_season_records.h"
#include "shop/purchase/iap_manager.h"

namespace cb {

namespace {

const engine::TimeSpan kWindow = engine::TimeSpan::FromHours(24);
const engine::TimeSpan kLastDay = engine::TimeSpan::FromDays(1);

// The value is marked as UTC before it is packed, so GetPaidArkPassUnlockUtc gets the same instant
// back without a shift by the device's time zone.
int64_t ToRecord(engine::DateTime utc) { return utc.WithKind(engine::DateTimeKind::Utc).ToBinary(); }

}  // namespace

ArkModulePackageService::ArkModulePackageService(Links links) : _links(std::move(links)) {}

// Empty when no server clock is available. Callers treat that as a refusal and do not fall back to
// the device clock.
std::optional<engine::DateTime> ArkModulePackageService::Now() const {
    engine::Ref<ServerTimeManager> clock =
        _links.getServerTimeManager ? _links.getServerTimeManager() : nullptr;
    if (!clock) return std::nullopt;
    return clock->NowUnscaled().WithKind(engine::DateTimeKind::Utc);
}

bool ArkModulePackageService::IsBanned(int32_t id) const {
    // A link that was not given counts as "not banned"; IsOwned follows the same pattern.
    return _links.isModuleBanned && _links.isModuleBanned(id);
}
bool ArkModulePackageService::IsOwned(int32_t id) const {
    return _links.isModuleOwned && _links.isModuleOwned(id);
}
bool ArkModulePackageService::IsPassReward(int32_t id, const std::set<int32_t>& passModules) const {
    return passModules.contains(id);
}

// ---- what may be picked ----

std::vector<const ArkModuleDataSO*> ArkModulePackageService::GetSelectableModules() const {
    std::vector<const ArkModuleDataSO*> out;
    if (!_links.dataService) return out;
    // The pass rewards are fetched once for the whole loop, which is why IsPassReward takes the
    // set as an argument.
    const std::set<int32_t> pass =
        _links.getArkPassPaidModuleIds ? _links.getArkPassPaidModuleIds() : std::set<int32_t>();
    for (const ArkModuleDataSO* row : _links.dataService->GetAllModuleData())
        if (row && !IsBanned(row->moduleId) && !IsOwned(row->moduleId) && !IsPassReward(row->moduleId, pass))
            out.push_back(row);
    return out;
}

std::vector<const ArkModuleDataSO*> ArkModulePackageService::GetOwnedNonBannedModules() const {
    std::vector<const ArkModuleDataSO*> out;
    if (!_links.dataService) return out;
    for (const ArkModuleDataSO* row : _links.dataService->GetAllModuleData())
        if (row && IsOwned(row->moduleId) && !IsBanned(row->moduleId)) out.push_back(row);
    return out;
}

int32_t ArkModulePackageService::CountUnownedNonBannedModules() const {
    // Despite the name, the paid pass's reward modules are left out too, because the count is
    // taken from the selectable list.
    return static_cast<int32_t>(GetSelectableModules().size());
}

// ---- the window ----

bool ArkModulePackageService::HasPaidArkPassUnlocked() const {
    // getSaveData and save are called without a test, unlike most other links, so they must be
    // given. A time of 0 means the paid pass has not been unlocked.
    const ArkSaveDataType* record = _links.getSaveData();
    return record && record->paidArkPassUnlockUnixTime != 0;
}

bool ArkModulePackageService::IsPurchasedThisSeason() const {
    const ArkSaveDataType* record = _links.getSaveData();
    const ArkSeasonData* season = _links.getCurrentSeasonData ? _links.getCurrentSeasonData() : nullptr;
    // An empty season id never counts as a match, since the record's id can be empty as well.
    return record && season && !season->_id.empty() &&
           record->lastModulePackagePurchaseSeasonId == season->_id;
}

void ArkModulePackageService::TryRecordPaidArkPassUnlockTime() {
    ArkSaveDataType* record = _links.getSaveData();
    if (!record || record->paidArkPassUnlockUnixTime != 0) return;  // the season's first unlock counts
    std::optional<engine::DateTime> now = Now();
    if (!now) return;
    record->paidArkPassUnlockUnixTime = ToRecord(*now);
    // Saved before the event, so a listener that asks IsVisible already finds the unlock time in
    // the record.
    _links.save();
    EventManager::Dispatch(GameEventType::ArkModulePackageVisibilityChanged);
}

std::optional<engine::DateTime> ArkModulePackageService::GetPaidArkPassUnlockUtc() const {
    const ArkSaveDataType* record = _links.getSaveData();
    if (!record || record->paidArkPassUnlockUnixTime == 0) return std::nullopt;
    return engine::DateTime::FromBinary(record->paidArkPassUnlockUnixTime).ToUniversalTime();
}

std::optional<engine::DateTime> ArkModulePackageService::GetSeasonEndUtc() const {
    const ArkSeasonData* season = _links.getCurrentSeasonData ? _links.getCurrentSeasonData() : nullptr;
    if (!season || season->rankingEndDate.empty()) return std::nullopt;
    return ParseArkSeasonInstant(season->rankingEndDate);
}

engine::DateTime ArkModulePackageService::GetSundayUtcMidnight(engine::DateTime seasonEnd) {
    // This is the season's end minus one day; neither weekday nor midnight is computed. An end on
    // Monday 00:00 gives Sunday 00:00.
    return seasonEnd - kLastDay;
}

std::optional<engine::DateTime> ArkModulePackageService::GetPackageEndUtc() const {
    std::optional<engine::DateTime> unlock = GetPaidArkPassUnlockUtc();
    std::optional<engine::DateTime> end = GetSeasonEndUtc();
    if (!unlock || !end) return std::nullopt;
    // An unlock on the last day gets the time left in the season. With an end on Monday 00:00, an
    // unlock on Sunday 05:00 closes at Monday 00:00, 19 hours later. An unlock after the end gives
    // a window that is already closed.
    if (*unlock >= GetSundayUtcMidnight(*end)) return end;
    // An earlier unlock gets the full window: Friday 10:00 closes on Saturday 10:00. The cap at
    // the season's end takes effect only if kWindow is made longer than kLastDay.
    return *unlock + kWindow < *end ? *unlock + kWindow : *end;
}

bool ArkModulePackageService::IsVisible() const {
    if (!_links.getSaveData()) return false;
    if (!_links.getIsArkScheduleActive || !_links.getIsArkScheduleActive()) return false;
    if (IsPurchasedThisSeason() || !HasPaidArkPassUnlocked()) return false;
    // With fewer modules left than a pick needs, no valid pick could be made, so the offer is
    // hidden.
    if (CountUnownedNonBannedModules() < REQUIRED_SELECTION_COUNT) return false;
    std::optional<engine::DateTime> now = Now();
    std::optional<engine::DateTime> end = GetPackageEndUtc();
    // The end itself is outside the window: at exactly that instant the offer is gone.
    return now && end && *now < *end;
}

engine::TimeSpan ArkModulePackageService::GetRemainingVisibleTime() const {
    std::optional<engine::DateTime> now = Now();
    std::optional<engine::DateTime> end = GetPackageEndUtc();
    // Never negative: a closed or unknown window gives an empty span. Purchase and schedule are
    // not looked at, so time can remain while IsVisible is false.
    if (!now || !end || *end <= *now) return {};
    return *end - *now;
}

// ---- the pick ----

// An order of the package in the store's hands may still be granted from the saved pick.
bool ArkModulePackageService::IsOrderWaiting() const {
    engine::Ref<IAPManager> store = _links.getIAPManager ? _links.getIAPManager() : nullptr;
    return store && store->IsProcessing(std::string(IAP_PRODUCT_ID));
}

// Not a plain getter: it may shorten the stored pick and save it. The caller gets a copy, so later
// changes go through SetPendingSelection.
std::vector<int32_t> ArkModulePackageService::GetPendingSelection() {
    ArkSaveDataType* record = _links.getSaveData();
    if (!record) return {};
    std::vector<int32_t>& pick = record->pendingModulePackageSelection;
    // A module drawn while an order waits stays in the pick: the grant counts it as given, and a
    // pruned pick would leave the paid order with nothing to grant.
    if (IsOrderWaiting()) return pick;
    const std::set<int32_t> pass =
        _links.getArkPassPaidModuleIds ? _links.getArkPassPaidModuleIds() : std::set<int32_t>();
    const size_t before = pick.size();
    std::erase_if(pick, [&](int32_t id) { return IsBanned(id) || IsOwned(id) || IsPassReward(id, pass); });
    // Saved only if something was removed, so repeated reads do not write the record each time.
    if (pick.size() != before) _links.save();
    return pick;
}

void ArkModulePackageService::SetPendingSelection(const std::vector<int32_t>& selectedIds) {
    ArkSaveDataType* record = _links.getSaveData();
    if (!record) return;
    // Stored as given, with any length or content; the checks are in ValidatePurchaseRequest and
    // GrantPurchase.
    record->pendingModulePackageSelection = selectedIds;
    _links.save();
}

std::vector<int32_t> ArkModulePackageService::GetPurchasedModuleIds() const {
    const ArkSaveDataType* record = _links.getSaveData();
    return record ? record->lastModulePackagePurchasedModuleIds : std::vector<int32_t>();
}

// ---- buying ----

std::string ArkModulePackageService::ValidatePurchaseRequest(const std::vector<int32_t>& selectedIds) const {
    // An empty string means the request is allowed; otherwise the text is the key of the first
    // rule broken. Visibility comes first, so a closed offer is reported whatever the pick holds.
    if (!IsVisible()) return "module_package_not_visible";
    if (static_cast<int32_t>(selectedIds.size()) != REQUIRED_SELECTION_COUNT)
        return "module_package_invalid_selection";
    const std::set<int32_t> pass =
        _links.getArkPassPaidModuleIds ? _links.getArkPassPaidModuleIds() : std::set<int32_t>();
    std::set<int32_t> seen;
    for (int32_t id : selectedIds) {
        // insert reports false for an id already in the set, so a pick that holds 4 twice is
        // refused at the second 4.
        if (!seen.insert(id).second) return "module_package_duplicate_selection";
        if (IsBanned(id)) return "module_package_banned_module";
        if (IsOwned(id)) return "module_package_already_owned";
        if (IsPassReward(id, pass)) return "module_package_pass_reward_module";
    }
    return {};
}

void ArkModulePackageService::RequestPurchase(const std::vector<int32_t>& selectedIds,
                                              PurchaseCallback callback) {
    const std::string refused = ValidatePurchaseRequest(selectedIds);
    if (!refused.empty()) {
        if (callback) callback(false, refused);
        return;
    }
    // The pick must be in the record before the store is called, because GrantPurchase receives no
    // ids. It stays there if the store is not ready or the purchase fails.
    SetPendingSelection(selectedIds);
    engine::Ref<IAPManager> store = _links.getIAPManager ? _links.getIAPManager() : nullptr;
    if (!store || !store->IsStoreInitialized()) {
        if (callback) callback(false, "iap_error_not_initialized");
        return;
    }
    // Only the callback is captured, by value, so the store can answer even after this service is
    // gone.
    store->PurchaseProduct(std::string(IAP_PRODUCT_ID), [callback](bool success, const std::string& message) {
        if (callback) callback(success, message);
    });
}

bool ArkModulePackageService::GrantPurchase() {
    ArkSaveDataType* record = _links.getSaveData();
    if (!record) return false;
    if (IsPurchasedThisSeason()) return true;  // a repeated delivery grants nothing twice
    // A copy, so the loop below does not depend on the record's list staying unchanged while
    // modules are added.
    const std::vector<int32_t> pick = record->pendingModulePackageSelection;
    // Only size and bans are checked again. A module that has become owned since the request does
    // not block the grant.
    if (static_cast<int32_t>(pick.size()) != REQUIRED_SELECTION_COUNT) return false;
    if (std::any_of(pick.begin(), pick.end(), [&](int32_t id) { return IsBanned(id); })) return false;
    std::optional<engine::DateTime> now = Now();
    // The clock is read before any module is given, so this failure leaves the record untouched
    // and the grant can be tried again.
    if (!now) return false;
    std::vector<int32_t> granted;
    for (int32_t id : pick) {
        // With 5 and 8 in the pick and 8 drawn meanwhile, only 5 is added, but both are listed as
        // granted.
        if (!IsOwned(id) && _links.addModule) _links.addModule(id);
        granted.push_back(id);
    }
    const ArkSeasonData* season = _links.getCurrentSeasonData ? _links.getCurrentSeasonData() : nullptr;
    // This season id is what the check at the top compares on a repeated delivery.
    record->lastModulePackagePurchaseSeasonId = season ? season->_id : std::string();
    record->lastModulePackagePurchaseUnixTime = ToRecord(*now);
    record->lastModulePackagePurchasedModuleIds = granted;
    record->pendingModulePackageSelection.clear();
    // The purchase mark and the emptied pick go out in one save, before the events, so listeners
    // read the finished state.
    _links.save();
    ArkModulePackagePurchasedEventData bought{record->lastModulePackagePurchaseSeasonId, granted};
    // By reference: a pointer would be announced as a payload of the pointer type, which nobody hears.
    EventManager::Dispatch(GameEventType::ArkModulePackagePurchased, bought);
    EventManager::Dispatch(GameEventType::ArkModulePackageVisibilityChanged);
    return true;
}

}  // namespace cb
