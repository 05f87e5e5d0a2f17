/*
 * Keeps the player's membership records, from loading and activation through expiry to the daily
 * reward. The rows load first, because each saved record is matched to its row by product id and
 * then holds a raw pointer to that row. Purchases and granted days meet in
 * ApplyMembershipActivation, which extends a running record or restarts a lapsed one. Benefit
 * queries go through GetActiveMemberships, which filters the records by the current time and
 * reuses one member list. Granting, expiring and claiming need a synced server clock; changes are
 * saved and announced as events.
 */
#include "shop/membership/membership_manager.h"

#include <algorithm>
#include <cmath>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/events/event_manager.h"
#include "core/managers/cb_constants.h"
#include "core/managers/manager_definition.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "meta/patrol/patrol_manager.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

using engine::DateTime;

const ManagerRegistration<MembershipManager> kMembershipManagerRow("MembershipManager");
const SaveKindRecord<MembershipSaveDataType> kMembershipKind(ESaveDataType::Membership);
constexpr int kGatherMembershipPlace = 5;
// Registers the same record builder that SaveMembershipDataAsync uses, so a gathered save and a
// direct save have the same content.
const SaveGatherRegistration kMembershipGather(
    ESaveDataType::Membership, kGatherMembershipPlace,
    &GatherRecordOf<MembershipManager, &MembershipManager::GetMembershipDataForSave>);

// The lambda runs for its side effects during static initialisation; the bool only gives it
// something to initialise. The alias points the folder name used by LoadMembershipData at the
// packed tables.
const bool kRegistered = [] {
    RegisterRowAsset<MembershipDataSO>("membership row");
    ResourceManager::RegisterAlias(std::string(MembershipManager::kMembershipFolder),
                                   "tables/shop/MembershipData");
    return true;
}();

constexpr const char* kDailyRewardTitle = "membership_daily_reward_title";
constexpr const char* kDailyRewardDescription = "membership_daily_reward_desc";

// Zero or a negative number means the time was never set and becomes MinValue. ToSaved writes
// MinValue back as 0, so "never claimed" survives a save and a load.
DateTime FromSaved(int64_t binary) {
    return binary <= 0 ? DateTime::MinValue() : DateTime::FromBinary(binary);
}
int64_t ToSaved(DateTime time) { return time == DateTime::MinValue() ? 0 : time.ToBinary(); }

}  // namespace

// ---------------------------------------------------------------- loading

engine::Task<> MembershipManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _serverTime = Managers::Find<ServerTimeManager>();
    // Without the time manager nothing is loaded here, since expiry can't be judged without its
    // clock.
    if (!_serverTime) co_return;
    // The task is created once, so a load begun by PreWarmMembershipDataLoad is awaited here
    // instead of being started a second time.
    if (!_loadTask) _loadTask = LoadOnceAsync();
    co_await *_loadTask;
}

// Nothing here clears _loadTask or the records, so a later InitializeAsync awaits the existing
// load rather than reading the save again.
void MembershipManager::Cleanup() { BaseManager::Cleanup(); }

void MembershipManager::PreWarmMembershipDataLoad() {
    if (BaseManager::IsInitialized() || _loadTask) return;
    _loadTask = LoadOnceAsync();
}

engine::Task<bool> MembershipManager::LoadOnceAsync() {
    // The rows have to be in place before the save is read, because LoadFromSaveData drops a saved
    // record that has no row.
    LoadMembershipData();
    co_await LoadSavedMembershipDataAsync();
    co_return true;
}

// Replaces the rows, and LoadMembershipData then skips the folder if they aren't empty. Records
// hold raw pointers to rows, so call this before any record exists. Each row gets its own
// allocation, which keeps its address fixed while the list grows.
void MembershipManager::SetTables(std::vector<MembershipDataSO> rows) {
    _rows.clear();
    for (MembershipDataSO& row : rows) _rows.push_back(std::make_shared<MembershipDataSO>(std::move(row)));
}

void MembershipManager::LoadMembershipData() {
    if (!_rows.empty()) return;
    try {
        auto resources = Managers::Find<ResourceManager>();
        if (!resources) return;
        // Null rows are dropped here, which is why the lookups below read each row without a
        // check.
        for (auto& row : resources->LoadAllResourcesInFolder<MembershipDataSO>(kMembershipFolder))
            if (row) _rows.push_back(row);
    } catch (const std::exception& error) {
        engine::Log::Warn("the membership rows did not load: {}", error.what());
    }
}

engine::Task<> MembershipManager::LoadSavedMembershipDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    auto record = co_await saves->LoadDataAsync<MembershipSaveDataType>(ESaveDataType::Membership);
    LoadFromSaveData(record.get());
}

void MembershipManager::LoadFromSaveData(const MembershipSaveDataType* record) {
    // With no saved record the state in memory stays as it is; it isn't reset.
    if (!record) return;
    ActiveMemberships.clear();
    _timeLimitedPurchaseHistory = record->timeLimitedPurchaseHistory;
    _arkAdRemovalExpiration = FromSaved(record->arkAdRemovalExpirationTime);
    for (const ActiveMembershipSaveData& saved : record->activeMemberships) {
        const MembershipDataSO* row = GetMembershipData(saved.productId);
        // A saved membership whose product no longer has a row is dropped, and so is missing from
        // the next save too.
        if (!row) continue;
        ActiveMembershipData entry;
        entry.ProductId = saved.productId;
        // Points into a row owned by _rows. Only the product id is saved, so this link is rebuilt
        // on each load.
        entry.MembershipData = row;
        entry.PurchaseTime = DateTime::FromBinary(saved.purchaseTime);
        entry.ExpirationTime = DateTime::FromBinary(saved.expirationTime);
        entry.IsActive = saved.isActive;
        entry.IsPermanent = saved.isPermanent;
        entry.LastDailyRewardClaimTime = FromSaved(saved.lastDailyRewardClaimTime);
        ActiveMemberships.push_back(entry);
    }
    // Without a synced clock the saved active flags are kept as they were.
    if (ValidateServerTime()) {
        const DateTime now = Now();
        // Switches back on a record saved as inactive that is permanent or still has time left.
        // This also revives a time-limited record that a permanent one had replaced, so the next
        // loop must follow to switch it off again.
        for (ActiveMembershipData& entry : ActiveMemberships)
            if (!entry.IsActive && (entry.IsPermanent || entry.ExpirationTime > now)) entry.IsActive = true;
        // Walks a copy because the call inside writes to ActiveMemberships.
        for (const ActiveMembershipData& entry : std::vector<ActiveMembershipData>(ActiveMemberships))
            if (entry.IsActive && entry.IsPermanent && entry.MembershipData)
                DeactivateLinkedTimeLimitedMembership(*entry.MembershipData);
    }
    // Called directly, past the interval in CheckExpiredMemberships, so that a membership which
    // ran out while the game was closed need not wait for the next timed check.
    RunExpiryCheck();
}

std::shared_ptr<MembershipSaveDataType> MembershipManager::GetMembershipDataForSave() const {
    auto record = std::make_shared<MembershipSaveDataType>();
    for (const ActiveMembershipData& entry : ActiveMemberships)
        record->activeMemberships.push_back({entry.ProductId, entry.PurchaseTime.ToBinary(),
                                             entry.ExpirationTime.ToBinary(), entry.IsActive,
                                             entry.IsPermanent, ToSaved(entry.LastDailyRewardClaimTime)});
    record->timeLimitedPurchaseHistory = _timeLimitedPurchaseHistory;
    record->arkAdRemovalExpirationTime = ToSaved(_arkAdRemovalExpiration);
    return record;
}

// Clears what belongs to the player and keeps the loaded rows. It neither saves nor sends an
// event.
void MembershipManager::ResetToDefaultValues() {
    ActiveMemberships.clear();
    _timeLimitedPurchaseHistory.clear();
    _arkAdRemovalExpiration = DateTime::MinValue();
}

engine::Task<> MembershipManager::SaveMembershipDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    // The record is built before the wait begins, so a change made while the save is pending isn't
    // part of it.
    co_await saves->SaveDataAsync(ESaveDataType::Membership, engine::ShareRecord(GetMembershipDataForSave()));
}

// ---------------------------------------------------------------- rows and time

const MembershipDataSO* MembershipManager::GetMembershipData(const std::string& productId) const {
    for (const auto& row : _rows)
        if (row->productId == productId) return row.get();
    return nullptr;
}

const MembershipDataSO* MembershipManager::GetMembershipDataByDiscountProductId(
    const std::string& productId) const {
    // The empty check matters: without it, an empty id would match the first row that has no
    // discount product.
    for (const auto& row : _rows)
        if (!row->discountProductId.empty() && row->discountProductId == productId) return row.get();
    return nullptr;
}

const MembershipDataSO* MembershipManager::GetMembershipDataByIndex(int32_t index) const {
    for (const auto& row : _rows)
        if (row->index == index) return row.get();
    return nullptr;
}

// Time-limited and permanent forms of one membership share a tier: indexes 1 and 3 give 1, indexes
// 2 and 4 give 2. Any other index is its own tier, and a missing row gives 0.
int32_t MembershipManager::GetMembershipTier(const MembershipDataSO* row) {
    if (!row) return 0;
    if (row->index == INDEX_VIP_TIME_LIMITED || row->index == INDEX_VIP_PERMANENT) return 1;
    if (row->index == INDEX_VVIP_TIME_LIMITED || row->index == INDEX_VVIP_PERMANENT) return 2;
    return row->index;
}

bool MembershipManager::ValidateServerTime() const {
    return _serverTime && _serverTime->IsServerTimeSynced();
}

// Falls back to the device clock when there is no time manager. It doesn't test for sync; callers
// that depend on server time call ValidateServerTime first.
DateTime MembershipManager::Now() const {
    return _serverTime ? _serverTime->NowUnscaled() : DateTime::SystemUtcNow();
}

// The pointer leads into ActiveMemberships and goes stale when a record is added or erased, so
// look it up again after anything that may do so.
ActiveMembershipData* MembershipManager::FindRecord(const std::string& productId) {
    for (ActiveMembershipData& entry : ActiveMemberships)
        if (entry.ProductId == productId) return &entry;
    return nullptr;
}

const ActiveMembershipData* MembershipManager::FindRecord(const std::string& productId) const {
    for (const ActiveMembershipData& entry : ActiveMemberships)
        if (entry.ProductId == productId) return &entry;
    return nullptr;
}

// A permanent record ignores its expiration time. A time-limited one has ended at the exact moment
// of expiration, matching the <= test in RunExpiryCheck.
bool MembershipManager::IsCurrent(const ActiveMembershipData& record, DateTime now) const {
    return record.IsActive && (record.IsPermanent || record.ExpirationTime > now);
}

// Compares calendar dates, not elapsed hours: a claim at 23:50 no longer counts at 00:10. A claim
// dated later than today still counts as claimed, so a clock that steps back doesn't reopen the
// reward.
bool MembershipManager::ClaimedToday(const ActiveMembershipData& record, DateTime now) const {
    return record.LastDailyRewardClaimTime != DateTime::MinValue() &&
           record.LastDailyRewardClaimTime.Date() >= now.Date();
}

// Each product is kept once. This list outlives the record itself, which RunExpiryCheck erases
// some days after expiry.
void MembershipManager::RecordTimeLimitedPurchase(const std::string& productId) {
    if (productId.empty()) return;
    if (std::find(_timeLimitedPurchaseHistory.begin(), _timeLimitedPurchaseHistory.end(), productId) ==
        _timeLimitedPurchaseHistory.end())
        _timeLimitedPurchaseHistory.push_back(productId);
}

void MembershipManager::ShowToast(const char* key) const {
    ToastManager::ShowToast(LocalizationManager::GetLocalizedText(key), kToastSeconds, ToastType::Default);
}

// ---------------------------------------------------------------- activation

engine::Task<bool> MembershipManager::ActivateMembershipAsync(std::string productId) {
    if (productId.empty() || !ValidateServerTime()) co_return false;
    // The product's own id is tried first, then the discount ids, so a discounted purchase leads
    // to the same row as the full-price one.
    const MembershipDataSO* row = GetMembershipData(productId);
    if (!row) row = GetMembershipDataByDiscountProductId(productId);
    // The VVIP sale is the VVIP 30 days at another price. Granting it here, with the order, keeps
    // it paid out exactly once even when the game stops before the sale popup hears the answer.
    if (!row && productId == CBConstants::DISCOUNT_VVIP_SALE)
        row = GetMembershipDataByIndex(INDEX_VVIP_TIME_LIMITED);
    if (!row) co_return false;
    // Stores the row's own product id even when a discount id was bought, so
    // HasEverPurchasedTimeLimited finds both under one id.
    if (!MembershipDataSOParser::IsPermanent(row)) RecordTimeLimitedPurchase(row->productId);
    ApplyMembershipActivation(*row, row->durationDays);
    // The caller hears true only after the save call has finished; the activation event has
    // already gone out by then.
    co_await SaveMembershipDataAsync();
    co_return true;
}

// Grants a number of days given as a currency. Only the two membership-day currencies are
// accepted, and both lead to the time-limited rows.
bool MembershipManager::ActivateMembershipByDays(ECurrencyType currencyType, int32_t days) {
    if (days <= 0 || !ValidateServerTime()) return false;
    int32_t index = 0;
    if (currencyType == ECurrencyType::VVIPMembershipDay)
        index = INDEX_VVIP_TIME_LIMITED;
    else if (currencyType == ECurrencyType::VIPMembershipDay)
        index = INDEX_VIP_TIME_LIMITED;
    else
        return false;
    const MembershipDataSO* row = GetMembershipDataByIndex(index);
    if (!row) return false;
    RecordTimeLimitedPurchase(row->productId);
    // The length comes from the argument, not from the row's durationDays, so a grant of 3 days
    // adds 3 even if the row sells 30.
    ApplyMembershipActivation(*row, days);
    // This method is not a coroutine, so it returns without waiting for the save.
    StartSave();
    return true;
}

void MembershipManager::ApplyMembershipActivation(const MembershipDataSO& row, int32_t days) {
    const DateTime now = Now();
    const bool permanent = MembershipDataSOParser::IsPermanent(&row);
    ActiveMembershipData* record = FindRecord(row.productId);
    // A running time-limited record is extended from its old end: 5 days left plus 30 gives 35.
    // Its purchase and claim times stay, so extending doesn't reopen today's reward. Activating a
    // running permanent one again only switches off its linked time-limited record.
    if (record && IsCurrent(*record, now)) {
        if (permanent)
            DeactivateLinkedTimeLimitedMembership(row);
        else
            record->ExpirationTime = record->ExpirationTime.AddDays(days);
        EventManager::Dispatch(GameEventType::MembershipActivated);
        ShowToast("membership_extended");
        return;
    }
    if (!record) {
        // Adding may move all the records, so the pointer is taken after the push, and lists
        // returned earlier by GetActiveMemberships must not be used any more.
        ActiveMemberships.push_back({});
        record = &ActiveMemberships.back();
        record->ProductId = row.productId;
        // Keeps the address of the row, so the caller must pass one owned by _rows, as both
        // activation methods do.
        record->MembershipData = &row;
    }
    record->IsActive = true;
    record->PurchaseTime = now;
    // A new or lapsed record counts from now, not from its old end: 30 days bought two days after
    // expiry run the full 30.
    record->ExpirationTime = now.AddDays(days);
    record->IsPermanent = permanent;
    // Clears the claim time left on a reused record, so its reward isn't held back by a claim from
    // the earlier term.
    record->LastDailyRewardClaimTime = DateTime::MinValue();
    if (permanent) DeactivateLinkedTimeLimitedMembership(row);
    if (row.patrolMaxRewardTimeIncrease >= 1)
        if (auto patrol = Managers::Find<PatrolManager>()) patrol->OnMembershipActivated();
    // Sent once the record is complete, since a listener may query the benefits straight away.
    EventManager::Dispatch(GameEventType::MembershipActivated);
    ShowToast("membership_activated");
}

// Switches off the time-limited form once its permanent one is owned. The record stays in the list
// with its expiration and claim times, which CanClaimDailyReward reads to prevent a second reward
// on the day of the upgrade.
void MembershipManager::DeactivateLinkedTimeLimitedMembership(const MembershipDataSO& permanentRow) {
    const int32_t linked = permanentRow.linkedTimeLimitedIndex;
    if (linked < 1) return;
    const MembershipDataSO* timeLimited = GetMembershipDataByIndex(linked);
    if (!timeLimited) return;
    for (ActiveMembershipData& entry : ActiveMemberships)
        if (entry.ProductId == timeLimited->productId && entry.IsActive) {
            entry.IsActive = false;
            return;
        }
}

void MembershipManager::ActivateArkAdRemoval(int32_t days) {
    if (!ValidateServerTime()) return;
    const DateTime now = Now();
    // Adds to whichever is later, the current end or now. With 3 days left, 7 more give 10; after
    // a lapse, or when never set, they give 7 from now.
    const DateTime from = _arkAdRemovalExpiration > now ? _arkAdRemovalExpiration : now;
    _arkAdRemovalExpiration = from.AddDays(days);
    // Ad removal has no event of its own here, so it uses the membership one.
    EventManager::Dispatch(GameEventType::MembershipActivated);
    StartSave();
}

bool MembershipManager::IsArkAdRemovalActive() const {
    return ValidateServerTime() && _arkAdRemovalExpiration > Now();
}

// ---------------------------------------------------------------- expiry

void MembershipManager::CheckExpiredMemberships() {
    const double gameTime = engine::Time::GameTime();
    // Limits the check by game time. A call that comes too early changes nothing, so this can be
    // called often.
    if (gameTime - _lastCheckGameTime < kExpiryCheckSeconds) return;
    _lastCheckGameTime = gameTime;
    RunExpiryCheck();
}

void MembershipManager::RunExpiryCheck() {
    if (!BaseManager::IsInitialized() || !ValidateServerTime()) return;
    const DateTime now = Now();
    const DateTime today = now.Date();
    // A new day can make rewards claimable again without any record changing, so listeners are
    // told to refresh. The first check only stores the date, as there is no earlier day to compare
    // with.
    if (_lastCheckDate != DateTime::MinValue() && today > _lastCheckDate)
        EventManager::Dispatch(GameEventType::MembershipActivated);
    _lastCheckDate = today;
    bool changed = false;
    for (auto it = ActiveMemberships.rbegin(); it != ActiveMemberships.rend(); ++it)
        if (!it->IsPermanent && it->IsActive && it->ExpirationTime <= now) {
            it->IsActive = false;
            changed = true;
        }
    // An ended record is kept for kExpiredGraceDays past its expiration and then erased. A record
    // switched off early by a permanent one is measured by its own expiration too, so it stays
    // while it still has time left.
    const DateTime graceStart = now.AddDays(-kExpiredGraceDays);
    const size_t before = ActiveMemberships.size();
    // Erasing moves the remaining records, so pointers to them taken before this are stale.
    std::erase_if(ActiveMemberships, [&](const ActiveMembershipData& entry) {
        return !entry.IsPermanent && !entry.IsActive && entry.ExpirationTime < graceStart;
    });
    changed = changed || ActiveMemberships.size() != before;
    // Without a change there is no save and no event, which keeps the regular check cheap.
    if (!changed) return;
    StartSave();
    EventManager::Dispatch(GameEventType::MembershipExpired);
}

// ---------------------------------------------------------------- benefits

const std::vector<const ActiveMembershipData*>& MembershipManager::GetActiveMemberships() {
    // The returned list is a member refilled on each call, and its entries point into
    // ActiveMemberships. Use it at once: another benefit query overwrites it, and adding or
    // erasing a record invalidates its pointers. It is empty until the manager is initialised and
    // the time is synced.
    _current.clear();
    if (!BaseManager::IsInitialized() || !ValidateServerTime()) return _current;
    const DateTime now = Now();
    for (const ActiveMembershipData& entry : ActiveMemberships)
        if (IsCurrent(entry, now)) _current.push_back(&entry);
    return _current;
}

const std::vector<const ActiveMembershipData*>& MembershipManager::GetActiveMembershipsDeduplicatedByTier() {
    // Refers to _current, so nothing in this method may call GetActiveMemberships again while the
    // loops run.
    const std::vector<const ActiveMembershipData*>& current = GetActiveMemberships();
    _byTier.clear();
    _tiersSeen.clear();
    for (const ActiveMembershipData* entry : current) {
        const int32_t tier = GetMembershipTier(entry->MembershipData);
        // The first record of a tier settles that tier, and later ones are skipped.
        if (!_tiersSeen.insert(tier).second) continue;
        const ActiveMembershipData* chosen = entry;
        // Prefers a permanent record of the same tier wherever it stands in the list. With VIP
        // time-limited listed before VIP permanent, only the permanent one is kept.
        for (const ActiveMembershipData* other : current)
            if (other->IsPermanent && GetMembershipTier(other->MembershipData) == tier) {
                chosen = other;
                break;
            }
        _byTier.push_back(chosen);
    }
    return _byTier;
}

// Adds one row field over one record per tier. If VIP gives 10 and VVIP gives 20, holding both
// gives 30, while VIP held in both forms counts once.
int32_t MembershipManager::SumOverTiers(int32_t MembershipDataSO::* field) {
    int32_t total = 0;
    for (const ActiveMembershipData* entry : GetActiveMembershipsDeduplicatedByTier())
        total += entry->MembershipData->*field;
    return total;
}

int32_t MembershipManager::GetTotalStaminaLimitIncrease() {
    return SumOverTiers(&MembershipDataSO::staminaLimitIncreaseFixed);
}

int32_t MembershipManager::GetTotalPatrolRewardIncreaseRate() {
    return SumOverTiers(&MembershipDataSO::patrolRewardIncreaseRate);
}

int32_t MembershipManager::GetTotalPatrolMaxTimeIncrease() {
    return SumOverTiers(&MembershipDataSO::patrolMaxRewardTimeIncrease);
}

// Yes-or-no benefits look at all current records without removing duplicates, since a second
// holder can't change the answer.
bool MembershipManager::HasUnlimitedQuickPatrol() {
    const auto& current = GetActiveMemberships();
    return std::any_of(current.begin(), current.end(),
                       [](const ActiveMembershipData* e) { return e->MembershipData->unlimitedQuickPatrol; });
}

bool MembershipManager::HasSpeedUnlock() {
    const auto& current = GetActiveMemberships();
    return std::any_of(current.begin(), current.end(),
                       [](const ActiveMembershipData* e) { return e->MembershipData->unlockSpeed; });
}

// Stricter than HasSpeedUnlock: the row must unlock speed and also be permanent by its
// durationDays.
bool MembershipManager::HasTripleSpeedUnlock() {
    const auto& current = GetActiveMemberships();
    return std::any_of(current.begin(), current.end(), [](const ActiveMembershipData* e) {
        return MembershipDataSOParser::HasTripleSpeedUnlock(e->MembershipData);
    });
}

// Looks only at membership rows; the separate timed removal is answered by IsArkAdRemovalActive.
bool MembershipManager::HasAdRemoval() {
    const auto& current = GetActiveMemberships();
    return std::any_of(current.begin(), current.end(),
                       [](const ActiveMembershipData* e) { return e->MembershipData->removeAds; });
}

// Unlike GetActiveMemberships, this doesn't require an initialised manager or synced time; it
// answers from the records and whatever clock Now uses.
bool MembershipManager::IsMembershipActive(const std::string& productId) const {
    const DateTime now = Now();
    return std::any_of(
        ActiveMemberships.begin(), ActiveMemberships.end(),
        [&](const ActiveMembershipData& e) { return e.ProductId == productId && IsCurrent(e, now); });
}

bool MembershipManager::HasEverPurchasedTimeLimited(const std::string& timeLimitedProductId) const {
    if (timeLimitedProductId.empty()) return false;
    if (std::find(_timeLimitedPurchaseHistory.begin(), _timeLimitedPurchaseHistory.end(),
                  timeLimitedProductId) != _timeLimitedPurchaseHistory.end())
        return true;
    // A record still in the list counts even when the history lacks its id, whether or not it is
    // active.
    return FindRecord(timeLimitedProductId) != nullptr;
}

int32_t MembershipManager::GetAppliedPassType() {
    const auto& current = GetActiveMemberships();
    auto has = [&](int32_t index) {
        return std::any_of(current.begin(), current.end(),
                           [&](const ActiveMembershipData* e) { return e->MembershipData->index == index; });
    };
    // The order decides when several are held: VVIP permanent wins, then VVIP time-limited, then
    // either VIP. Both VIP forms give 1, so the result isn't simply the row index: VIP permanent
    // has index 3 but returns 1.
    if (has(INDEX_VVIP_PERMANENT)) return 4;
    if (has(INDEX_VVIP_TIME_LIMITED)) return 2;
    if (has(INDEX_VIP_TIME_LIMITED) || has(INDEX_VIP_PERMANENT)) return 1;
    return 0;
}

bool MembershipManager::CanShowVVIPDiscountPackage() {
    if (HasAdRemoval()) return false;
    auto player = Managers::Find<PlayerDataManager>();
    if (!player || player->CumulativeLoginDays < kDiscountMinLoginDays || player->PurchaseIAPCount() >= 1)
        return false;
    // Rolls anew on each call, so two calls in a row can differ. Ask once and keep the answer for
    // as long as the offer is displayed.
    return engine::Random::Global().Value() <= kDiscountOfferChance;
}

// ---------------------------------------------------------------- the daily reward

bool MembershipManager::CanClaimDailyReward(const std::string& productId) const {
    if (!BaseManager::IsInitialized() || !ValidateServerTime()) return false;
    const DateTime now = Now();
    const ActiveMembershipData* record = FindRecord(productId);
    if (!record || !record->IsActive) return false;
    if (!record->IsPermanent && record->ExpirationTime <= now) return false;
    if (ClaimedToday(*record, now)) return false;
    if (!record->IsPermanent) return true;
    // A player who claimed the time-limited reward and then upgraded claims once that day.
    const int32_t linked = MembershipDataSOParser::GetLinkedTimeLimitedIndex(record->MembershipData);
    if (linked < 1) return true;
    // Doesn't test IsActive, because the upgrade has already switched the time-limited record off;
    // its claim time is what counts. Once that record is erased, the permanent reward depends only
    // on its own claim.
    for (const ActiveMembershipData& entry : ActiveMemberships)
        if (entry.MembershipData && entry.MembershipData->index == linked) return !ClaimedToday(entry, now);
    return true;
}

bool MembershipManager::HasClaimableDailyReward() const {
    return std::any_of(ActiveMemberships.begin(), ActiveMemberships.end(),
                       [&](const ActiveMembershipData& e) { return CanClaimDailyReward(e.ProductId); });
}

std::optional<DateTime> MembershipManager::GetNextClaimTime(const std::string& productId) const {
    if (!BaseManager::IsInitialized() || !ValidateServerTime()) return std::nullopt;
    const ActiveMembershipData* record = FindRecord(productId);
    // There is no next time to give when the membership isn't running or the reward can be claimed
    // now.
    if (!record || !IsCurrent(*record, Now()) || CanClaimDailyReward(productId)) return std::nullopt;
    // The start of the next day on the clock that ClaimedToday uses: after a claim at 15:00 this
    // is the coming midnight.
    return Now().Date().AddDays(1);
}

// Lists what the row pays, whether or not it can be claimed now. An unknown product gives an empty
// list.
std::vector<std::pair<ECurrencyType, int32_t>> MembershipManager::GetDailyRewardInfo(
    const std::string& productId) const {
    std::vector<std::pair<ECurrencyType, int32_t>> rewards;
    const ActiveMembershipData* record = FindRecord(productId);
    if (!record || !record->MembershipData) return rewards;
    for (const auto& pair : record->MembershipData->RewardPairs())
        if (pair.second >= 1) rewards.push_back(pair);
    return rewards;
}

void MembershipManager::AddRewardAmount(RewardTally& rewards, ECurrencyType type, int32_t amount) {
    if (type == ECurrencyType::None || amount <= 0) return;
    // Amounts of the same currency add up, so two pairs of 50 and 30 appear as one entry of 80.
    rewards[type] += amount;
}

engine::Task<bool> MembershipManager::ClaimDailyMembershipRewardAsync(std::string productId) {
    if (!BaseManager::IsInitialized() || !ValidateServerTime()) co_return false;
    // Read once, so the claim is stamped with the same moment that passed the checks, even if
    // midnight falls in between.
    const DateTime now = Now();
    ActiveMembershipData* record = FindRecord(productId);
    if (!record || !record->IsActive || (!record->IsPermanent && record->ExpirationTime <= now) ||
        ClaimedToday(*record, now))
        co_return false;
    auto wallet = Managers::Find<CurrencyManager>();
    // Leaves before the claim time is set, so the reward stays claimable when there is no wallet.
    if (!wallet) co_return false;
    RewardTally tally;
    std::vector<std::shared_ptr<Chip>> chips;
    std::vector<std::shared_ptr<Equipment>> equipment;
    // RewardPairs returns its own list, so the loop stays valid even if a reward moves the
    // records.
    for (const auto& [currency, amount] : record->MembershipData->RewardPairs()) {
        if (currency == ECurrencyType::None || amount < 1) continue;
        // Random rewards are tried first and fill the popup's lists themselves; when one is
        // handled, the plain credit below must be skipped.
        if (wallet->TryProcessRandomRewardForDisplay(currency, amount, &tally, &chips, &equipment)) continue;
        // Only an amount that the wallet accepted reaches the popup.
        if (wallet->ModifyCurrency(currency, amount, false, true)) AddRewardAmount(tally, currency, amount);
    }
    // Membership days in the reward start another membership, which may move the records.
    record = FindRecord(productId);
    // Set before the save so that the saved record contains it. Nothing suspends between the check
    // and this stamp, so a second claim begun while the save is pending is refused.
    if (record) record->LastDailyRewardClaimTime = now;
    co_await SaveMembershipDataAsync();
    // The rewards are already credited, so a missing popup or an empty tally doesn't affect the
    // claim's result.
    if (!tally.empty())
        if (auto ui = UIManager::Find())
            if (auto popup = ui->Show<RewardClaimPopupUI>())
                popup->ShowAlreadyClaimedRewards(
                    tally, chips, equipment, LocalizationManager::GetLocalizedText(kDailyRewardTitle),
                    LocalizationManager::GetLocalizedText(kDailyRewardDescription), nullptr);
    // Sent after the save has finished, and even when no popup was displayed, so listeners such as
    // the badges read the stamped record.
    EventManager::Dispatch(GameEventType::MembershipRewardClaimed);
    EventManager::Dispatch(GameEventType::MembershipActivated);
    co_return true;
}

}  // namespace cb
