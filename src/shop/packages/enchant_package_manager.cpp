/*
 * Watches for defeats and, on the first one that meets the account age, level, stage and purchase
 * history conditions, opens a timed offer by writing its start and end to the record. The active
 * state, the remaining time and the popup decisions are then derived from that record and the
 * current time on each call. Only the first product in index order is ever activated, while a
 * purchase of any product in the table ends the offer for all of them. Showing or closing a popup
 * stamps the same day field, so the first popup and the ending reminder share one quiet period.
 */
#include "shop/packages/enchant_package_manager.h"

#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/assets/resource_manager.h"
#include "core/data/static_tables.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/time/server_time_manager.h"
#include "engine/log/log.h"
#include "engine/values/stable_sort.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "server/server_manager.h"
#include "shop/packages/package_clock.h"
#include "shop/packages/package_grant.h"
#include "shop/packages/package_save.h"
#include "shop/packages/revival_package_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

namespace {

const ManagerRegistration<EnchantPackageManager> kRow("EnchantPackageManager");
const SaveKindRecord<EnchantPackageSaveData> kKind(ESaveDataType::EnchantPackage);
// The manager takes over this very object, not a copy, so whoever else holds the pointer sees its
// later changes.
engine::Task<> ApplyEnchantPackageManager(std::shared_ptr<EnchantPackageSaveData> record) {
    if (auto packages = Managers::Find<EnchantPackageManager>(); packages && record)
        packages->LoadFromSaveData(std::move(record));
    co_return;
}
const SaveApplyRegistration<EnchantPackageSaveData> kApply(ESaveDataType::EnchantPackage, 76,
                                                           &ApplyEnchantPackageManager);
const bool kAlias = (ResourceManager::RegisterAlias(std::string(EnchantPackageManager::JSON_PATH),
                                                    "tables/packages/EnchantPackageData"),
                     true);

}  // namespace

engine::Task<> EnchantPackageManager::InitializeAsync() {
    // Running twice would subscribe OnGameOver a second time and swap the live record for a loaded
    // one.
    if (IsInitialized()) co_return;
    if (!_rowsGiven) {
        try {
            const std::string text = StaticTables::PackedText(JSON_PATH);
            if (!text.empty()) GroupByProduct(engine::ReadJsonText<EnchantPackageJsonData>(text).datas);
        } catch (const std::exception& error) {
            engine::Log::Warn("the enchant packages did not load: {}", error.what());
        }
    }
    // A null result leaves the default record in place, which keeps _saveData usable without null
    // checks.
    if (auto record = co_await LoadPackageRecordAsync<EnchantPackageSaveData>(ESaveDataType::EnchantPackage))
        _saveData = std::move(record);
    EventManager::Subscribe<GameOverEventData>(GameEventType::GameOver, this,
                                               &EnchantPackageManager::OnGameOver);
    co_await BaseManager::InitializeAsync();
}

void EnchantPackageManager::Cleanup() {
    BaseManager::Cleanup();
    EventManager::Unsubscribe<GameOverEventData>(GameEventType::GameOver, this,
                                                 &EnchantPackageManager::OnGameOver);
    OnActivated.Clear();
}

void EnchantPackageManager::SetRows(std::vector<EnchantPackageRaw> rows) {
    _rowsGiven = true;
    GroupByProduct(std::move(rows));
}

// The index order decides which product comes first and so which one is offered. The map sorts by
// id, hence the separate id list: rows 1 "b", 2 "a", 3 "b" give the list b, a, and product b holds
// the rewards of rows 1 and 3.
void EnchantPackageManager::GroupByProduct(std::vector<EnchantPackageRaw> rows) {
    _products.clear();
    _productIds.clear();
    engine::StableSortBy(rows, &EnchantPackageRaw::index);
    for (const EnchantPackageRaw& row : rows) {
        if (row.productId.empty()) continue;
        // try_emplace leaves an existing product alone, so the names, stage and hours come from
        // its lowest-index row and later rows add only a reward.
        auto [product, added] = _products.try_emplace(row.productId);
        if (added) {
            product->second = {row.productId,   row.productName,     row.productDesc,
                               row.label,       row.requiredStageId, row.countRestriction,
                               row.activeHours, row.purchaseLimit,   {}};
            _productIds.push_back(row.productId);
        }
        product->second.rewards.push_back({row.currencyType, row.amount});
    }
}

void EnchantPackageManager::Save() { SavePackageRecord(ESaveDataType::EnchantPackage, _saveData); }

const EnchantPackageProduct* EnchantPackageManager::GetProduct(const std::string& productId) const {
    auto found = _products.find(productId);
    return found == _products.end() ? nullptr : &found->second;
}

const std::vector<EnchantPackageReward>& EnchantPackageManager::GetRewards(
    const std::string& productId) const {
    // The result is a reference, so an unknown id needs an empty list that outlives the call.
    static const std::vector<EnchantPackageReward> none;
    const EnchantPackageProduct* product = GetProduct(productId);
    return product ? product->rewards : none;
}

// Points into _productIds and becomes invalid when SetRows groups the rows again.
const std::string* EnchantPackageManager::GetPrimaryProductId() const {
    return _productIds.empty() ? nullptr : &_productIds.front();
}

const EnchantPackageProduct* EnchantPackageManager::GetPrimaryProduct() const {
    return _productIds.empty() ? nullptr : GetProduct(_productIds.front());
}

// Uses the system's UTC clock until the server time is synced, so every window and day check has a
// time to work with.
engine::DateTime EnchantPackageManager::GetServerNow() const {
    auto clock = Managers::Find<ServerTimeManager>();
    if (clock && clock->IsServerTimeSynced()) return clock->NowUnscaled();
    return engine::DateTime::SystemUtcNow();
}

// ---------------------------------------------------------------- activation

// A stage left by the player himself is no defeat. The stage is compared by id across the modes.
void EnchantPackageManager::OnGameOver(const GameOverEventData& data) {
    if (data.IsVoluntaryExit) return;
    auto stages = Managers::Find<StageManager>();
    // With no current stage the id is -1, which lies below any required stage of 0 or more, so
    // such a defeat activates nothing.
    TryActivate(stages && stages->CurrentStageData ? stages->CurrentStageData->stageID : -1);
}

// An unknown creation date counts as not new. The limit is inclusive and compares fractions of
// days: exactly 14.0 days passes, 14.1 does not.
bool EnchantPackageManager::IsWithinNewUserWindow() const {
    auto server = Managers::Find<ServerManager>();
    const std::optional<engine::DateTime> created = server ? server->AccountCreatedUtc() : std::nullopt;
    return created && (GetServerNow() - *created).TotalDays() <= NEW_USER_MAX_ACCOUNT_AGE_DAYS;
}

// One purchase of any revival product is enough; without that manager the player counts as having
// none.
bool EnchantPackageManager::HasRevivalPurchaseHistory() const {
    auto revival = Managers::Find<RevivalPackageManager>();
    if (!revival) return false;
    for (const std::string& id : revival->GetAllProductIds())
        if (revival->GetPurchaseCount(id) >= 1) return true;
    return false;
}

// Nothing here clears hasActivated, so a record opens the offer once. For a product requiring
// stage 2005, a level 4 player who loses at 2005 passes these two checks; level 3, or a loss at
// 2004, does not.
void EnchantPackageManager::TryActivate(int32_t failedStageId) {
    const EnchantPackageProduct* product = GetPrimaryProduct();
    if (!product || _saveData->hasActivated || _saveData->purchased || !IsWithinNewUserWindow()) return;
    auto player = Managers::Find<PlayerDataManager>();
    if (!player || player->CurrentLevel < REQUIRED_LEVEL || failedStageId < product->requiredStageId) return;
    if (HasRevivalPurchaseHistory()) return;
    Activate(*product);
}

void EnchantPackageManager::Activate(const EnchantPackageProduct& product) {
    // One reading of the clock serves both ends, so the window is exactly activeHours long: 48
    // hours from Monday 10:00 ends on Wednesday 10:00.
    const engine::DateTime now = GetServerNow();
    _saveData->hasActivated = true;
    _saveData->activatedTimeBinary = PackageClock::ToStored(now);
    _saveData->endTimeBinary = PackageClock::ToStored(now.AddHours(product.activeHours));
    // Saved before the signal, so listeners find the offer already switched on.
    Save();
    OnActivated.Emit(product.productId);
}

// ---------------------------------------------------------------- the window and the popups

bool EnchantPackageManager::IsActive() const {
    // A stored time of 0 means not set, and such a record is never active, whatever its flags say.
    if (!_saveData->hasActivated || _saveData->purchased || _saveData->activatedTimeBinary == 0 ||
        _saveData->endTimeBinary == 0)
        return false;
    const engine::DateTime now = GetServerNow();
    return PackageClock::FromStored(_saveData->activatedTimeBinary) <= now &&
           now <= PackageClock::FromStored(_saveData->endTimeBinary);
}

engine::TimeSpan EnchantPackageManager::GetRemainingTime() const {
    if (!IsActive()) return engine::TimeSpan::Zero();
    // The clock is read again after IsActive, so the end may pass between the two readings; the
    // comparison below turns a negative rest into zero.
    const engine::TimeSpan left = PackageClock::FromStored(_saveData->endTimeBinary) - GetServerNow();
    return left > engine::TimeSpan::Zero() ? left : engine::TimeSpan::Zero();
}

// Compares calendar days, not 24 hours: a popup stamped at 23:50 keeps the offers quiet for ten
// minutes, until the date changes.
bool EnchantPackageManager::IsSuppressedToday() const {
    return _saveData->lastFullPopupDayBinary != 0 &&
           PackageClock::FromStored(_saveData->lastFullPopupDayBinary).Date() == GetServerNow().Date();
}

// Changes the field only; the callers in this class save afterwards.
void EnchantPackageManager::MarkFullPopupDay() {
    _saveData->lastFullPopupDayBinary = PackageClock::ToStored(GetServerNow().Date());
}

bool EnchantPackageManager::ShouldShowFirstPopup() const {
    return IsActive() && !_saveData->firstPopupShown && !IsSuppressedToday();
}

void EnchantPackageManager::MarkFirstPopupShown() {
    _saveData->firstPopupShown = true;
    MarkFullPopupDay();
    Save();
}

// Due once 24 hours or less remain, so for a 48-hour window from its second day on. A window of 24
// hours or less meets that at once, and then the day stamp of the first popup is what holds the
// reminder back.
bool EnchantPackageManager::ShouldShowEndingReminder() const {
    return IsActive() && !_saveData->endingReminderShown && !IsSuppressedToday() &&
           GetRemainingTime().TotalHours() <= ENDING_REMINDER_HOURS;
}

void EnchantPackageManager::MarkEndingReminderShown() {
    _saveData->endingReminderShown = true;
    MarkFullPopupDay();
    Save();
}

// Leaves firstPopupShown and endingReminderShown as they are, so a popup not yet marked as shown
// can still come on a later day while the offer is active.
void EnchantPackageManager::MarkPopupClosed() {
    MarkFullPopupDay();
    Save();
}

// ---------------------------------------------------------------- the grant

// An order confirmed after the window ended is still granted.
void EnchantPackageManager::PurchasePackage(const std::string& productId) {
    const EnchantPackageProduct* product = GetProduct(productId);
    // The flag belongs to the whole table: after one product is bought, the others are refused
    // too.
    if (!product || _saveData->purchased) return;
    PackageGrant grant;
    for (const EnchantPackageReward& reward : product->rewards)
        grant.AddCurrency(reward.currencyType, reward.amount, true);
    _saveData->purchased = true;
    Save();
    std::string title = UIText::Get("purchase_completed");
    std::string description = UIText::Get("purchase_completed_desc");
    // An empty description text falls back to the title, so the popup is not left without one.
    grant.ShowRewardPopup(title, description.empty() ? title : description);
}

}  // namespace cb
