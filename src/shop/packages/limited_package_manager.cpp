/*
 * Runs the limited packages from table to reward: products are grouped from two tables, unlocked
 * by conditions such as stage failures, offered for a number of hours, and then bought or expired.
 * The tables give the fixed side of a product and the save record gives the player's side; most
 * queries combine the two by product id. A product moves from locked to unlocked through
 * UnlockPackage, and leaves that state through PurchasePackage or ClearUnlockState. Each of these
 * changes the record, saves it and only then tells the listeners. Reforge products differ in that
 * their time runs from the popup and not from the unlock.
 */
#include "shop/packages/limited_package_manager.h"

#include <algorithm>

#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/data/remote_config_manager.h"
#include "core/data/static_tables.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/cb_constants.h"
#include "core/managers/manager_definition.h"
#include "engine/log/log.h"
#include "meta/chips/chip_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "shop/packages/package_clock.h"
#include "shop/packages/package_grant.h"
#include "shop/packages/package_save.h"
#include "shop/packages/reforge_package_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

namespace {

const ManagerRegistration<LimitedPackageManager> kRow("LimitedPackageManager");
const SaveKindRecord<LimitedPackageSaveData> kKind(ESaveDataType::LimitedPackage);

engine::Task<> ApplyLimitedPackages(std::shared_ptr<LimitedPackageSaveData> record) {
    // Passing a bare pointer is enough, since LoadFromSaveData copies the lists and keeps no hold
    // on the record.
    if (auto packages = Managers::Find<LimitedPackageManager>(); packages && record)
        packages->LoadFromSaveData(record.get());
    co_return;
}
constexpr int kApplyPlace = 70;
const SaveApplyRegistration<LimitedPackageSaveData> kApply(ESaveDataType::LimitedPackage, kApplyPlace,
                                                           &ApplyLimitedPackages);

const bool kRegistered = [] {
    RegisterRowAsset<ReforgePackageConfigSO>("reforge package configuration");
    ResourceManager::RegisterAlias(std::string(LimitedPackageManager::JSON_PATH),
                                   "tables/packages/LimitedPackage");
    ResourceManager::RegisterAlias(std::string(LimitedPackageManager::REFORGE_PACKAGE_JSON_PATH),
                                   "tables/packages/ReforgePackage");
    ResourceManager::RegisterAlias(std::string(LimitedPackageManager::REFORGE_CONFIG_PATH),
                                   "tables/packages/ReforgePackageConfig");
    return true;
}();

// The lowest rarity number that HasLegendaryOrHigherChip accepts.
constexpr int32_t kLegendaryChip = 4;

const std::vector<LimitedPackageData>& EmptyRewardList() {
    // Static, so the reference GetRewards returns for an unknown product stays valid.
    static const std::vector<LimitedPackageData> empty;
    return empty;
}

bool InRange(int32_t id, int32_t low, int32_t high) { return id >= low && id <= high; }

// A number outside the enum becomes None: 6 gives Reforge, 7 gives None. Such a product is still
// listed, but the failure check passes it over.
ELimitedPackageUnlockType UnlockTypeOf(int32_t stored) {
    auto type = static_cast<ELimitedPackageUnlockType>(stored);
    return engine::IsDefined(type) ? type : ELimitedPackageUnlockType::None;
}

}  // namespace

// ---------------------------------------------------------------- start-up

engine::Task<> LimitedPackageManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    // The configuration has to be there before the tables, because AddReforgeRows takes the hours
    // of each reforge product from it.
    if (!_reforgeConfig)
        if (auto resources = Managers::Find<ResourceManager>())
            _reforgeConfig = resources->LoadResource<ReforgePackageConfigSO>(REFORGE_CONFIG_PATH, false);
    if (!_tablesGiven) LoadTables();
    co_await LoadSaveDataAsync();
    // Subscribed after the record is loaded, so a defeat is added to the stored total.
    EventManager::Subscribe<GameOverEventData>(GameEventType::GameOver, this,
                                               &LimitedPackageManager::OnGameOver);
    // Needs both the products, for their hours, and the record, for the start times, so it runs
    // after both loads.
    CleanupExpiredPackages();
    co_await BaseManager::InitializeAsync();
}

void LimitedPackageManager::Cleanup() {
    BaseManager::Cleanup();
    EventManager::Unsubscribe<GameOverEventData>(GameEventType::GameOver, this,
                                                 &LimitedPackageManager::OnGameOver);
    // Listeners are dropped here, so a screen that wants to hear of later unlocks has to subscribe
    // again.
    OnPackageUnlocked.Clear();
    OnPackagePurchased.Clear();
    OnPackageExpired.Clear();
    OnPackageStateChanged.Clear();
}

void LimitedPackageManager::LoadTables() {
    try {
        const std::string limited = StaticTables::PackedText(JSON_PATH);
        // Without the limited table the reforge table is not read either.
        if (limited.empty()) return;
        auto table = engine::ReadJsonText<LimitedPackageJsonData>(limited);
        // This has to come before the reforge rows, since grouping starts by clearing all
        // products.
        GroupRewardsByProduct(table.datas);
        std::string reforge = StaticTables::BalanceText(REFORGE_BALANCE_TABLE);
        // The balance text has priority, and the packed table serves only when that text is empty.
        if (reforge.empty()) reforge = StaticTables::PackedText(REFORGE_PACKAGE_JSON_PATH);
        if (reforge.empty()) return;
        AddReforgeRows(engine::ReadJsonText<ReforgePackageJsonData>(reforge).datas);
    } catch (const std::exception& error) {
        // Whatever was built before the error stays: if the reforge text cannot be parsed, the
        // limited products are still offered.
        engine::Log::Warn("the limited package tables stopped loading: {}", error.what());
    }
}

void LimitedPackageManager::SetTables(std::vector<LimitedPackageData> limitedRows,
                                      std::vector<ReforgePackageData> reforgeRows) {
    // Tells InitializeAsync to leave these rows alone. The id list is dropped as well, since it
    // was built from the former products.
    _tablesGiven = true;
    _allProductIds.reset();
    GroupRewardsByProduct(limitedRows);
    AddReforgeRows(reforgeRows);
}

void LimitedPackageManager::GroupRewardsByProduct(const std::vector<LimitedPackageData>& rows) {
    _products.Clear();
    for (const LimitedPackageData& row : rows) {
        // Only the first row of a product sets its unlock columns. If rows one and two share an id
        // and give 24 and 48 hours, the product lasts 24 hours and has two rewards.
        if (!_products.Contains(row.productId)) {
            LimitedPackageProductData product;
            product.productId = row.productId;
            product.unlockType = UnlockTypeOf(row.unlockType);
            product.unlockStage = row.unlockStage;
            product.unlockConditionValue = row.unlockConditionValue;
            product.availableDurationHours = row.availableDurationHours;
            _products.InsertOrAssign(row.productId, std::move(product));
        }
        _products.Find(row.productId)->rewards.push_back(row);
    }
}

void LimitedPackageManager::AddReforgeRows(const std::vector<ReforgePackageData>& rows) {
    for (const ReforgePackageData& row : rows) {
        // A row without a positive amount is skipped whole, so it neither creates a product nor
        // sets a label.
        if (row.amount < 1) continue;
        // The duration follows from the track and not from the row.
        const int32_t hours = GetReforgeDurationHours(GetReforgeTrack(row.productId));
        if (!_products.Contains(row.productId)) {
            LimitedPackageProductData product;
            product.productId = row.productId;
            product.unlockType = ELimitedPackageUnlockType::Reforge;
            product.availableDurationHours = hours;
            _products.InsertOrAssign(row.productId, std::move(product));
        }
        // If the id already came from the limited table, that product keeps its unlock type and
        // hours and only gains the reward.
        LimitedPackageProductData& product = *_products.Find(row.productId);
        LimitedPackageData reward;
        reward.index = row.index;
        reward.productId = row.productId;
        reward.currencyType = row.currencyType;
        reward.amount = row.amount;
        reward.unlockType = static_cast<int32_t>(ELimitedPackageUnlockType::Reforge);
        reward.availableDurationHours = hours;
        product.rewards.push_back(reward);
        // The last positive label wins: labels 20, 0 and 30 leave 30, while 20 followed by 0
        // leaves 20.
        if (row.label >= 1) product.discountLabel = row.label;
    }
}

engine::Task<> LimitedPackageManager::LoadSaveDataAsync() {
    auto record = co_await LoadPackageRecordAsync<LimitedPackageSaveData>(ESaveDataType::LimitedPackage);
    // Without a stored record the present one stays in use.
    if (record) LoadFromSaveData(record.get());
}

void LimitedPackageManager::LoadFromSaveData(const LimitedPackageSaveData* record) {
    if (!record) return;
    // The manager works on its own copy, so later changes here do not reach the caller's record. A
    // field added to the record must be added to this list too, or it is lost on load.
    auto copy = std::make_shared<LimitedPackageSaveData>();
    copy->unlockDataList = record->unlockDataList;
    copy->purchaseDataList = record->purchaseDataList;
    copy->shownUnlockPopupProductIds = record->shownUnlockPopupProductIds;
    copy->totalStageFailCount = record->totalStageFailCount;
    copy->expiredFailDataList = record->expiredFailDataList;
    copy->deferredLimitedPackagePopup = record->deferredLimitedPackagePopup;
    // The lookups are not copied, so they are built from the copied lists before the record is put
    // to use.
    copy->RebuildCache();
    _saveData = std::move(copy);
    OnPackageStateChanged.Emit();
}

// Walked from the last entry, so the periods end in the order the record lists them backwards.
void LimitedPackageManager::CleanupExpiredPackages() {
    // The ids are gathered first because ClearUnlockState erases from the very list being walked.
    std::vector<std::string> expired;
    for (auto entry = _saveData->unlockDataList.rbegin(); entry != _saveData->unlockDataList.rend(); ++entry)
        if (IsExpired(entry->productId)) expired.push_back(entry->productId);
    for (const std::string& id : expired) ClearUnlockState(id);
}

void LimitedPackageManager::Save() { SavePackageRecord(ESaveDataType::LimitedPackage, _saveData); }

// ---------------------------------------------------------------- queries

bool LimitedPackageManager::IsEnabled() const {
    auto remote = Managers::Find<RemoteConfigManager>();
    // Without a remote configuration manager the packages count as enabled.
    return !remote || remote->LimitedPackageEnabled();
}

const std::vector<std::string>& LimitedPackageManager::GetAllProductIds() {
    // Built on the first call and kept until SetTables drops it.
    if (!_allProductIds) {
        _allProductIds.emplace();
        for (const auto& [id, product] : _products) _allProductIds->push_back(id);
    }
    return *_allProductIds;
}

const LimitedPackageProductData* LimitedPackageManager::GetProductData(const std::string& productId) const {
    return _products.Find(productId);
}

const std::vector<LimitedPackageData>& LimitedPackageManager::GetRewards(const std::string& productId) const {
    const LimitedPackageProductData* product = GetProductData(productId);
    return product ? product->rewards : EmptyRewardList();
}

int64_t LimitedPackageManager::GetExpirationStartBinary(const std::string& productId) {
    const LimitedPackageUnlockData* unlock = _saveData->GetUnlockData(productId);
    // The result 0 has two meanings: the product is not unlocked, or it is a reforge product whose
    // popup time has not been recorded.
    if (!unlock) return 0;
    return IsReforgePackage(productId) ? unlock->popupShownUnixTime : unlock->unlockUnixTime;
}

bool LimitedPackageManager::IsExpired(const std::string& productId) {
    // A locked product is not expired, since it has no period that could end.
    if (!_saveData->IsUnlocked(productId)) return false;
    const LimitedPackageProductData* product = GetProductData(productId);
    // An unlocked product that the tables no longer hold counts as expired, so the clean-up at
    // start-up removes its entry.
    if (!product) return true;
    const int64_t start = GetExpirationStartBinary(productId);
    if (start == 0) return false;
    // The end itself is already too late: with 24 hours from 10:00, the offer is open at 9:59 the
    // next day and expired at 10:00.
    return PackageClock::Now() >= PackageClock::FromStored(start).AddHours(product->availableDurationHours);
}

std::optional<engine::DateTime> LimitedPackageManager::GetExpirationTime(const std::string& productId) {
    const LimitedPackageProductData* product = GetProductData(productId);
    if (!_saveData->IsUnlocked(productId) || !product) return std::nullopt;
    const int64_t start = GetExpirationStartBinary(productId);
    // A reforge offer whose popup was never shown has its whole window still ahead.
    const engine::DateTime from = start == 0 ? PackageClock::Now() : PackageClock::FromStored(start);
    return from.AddHours(product->availableDurationHours);
}

std::optional<engine::TimeSpan> LimitedPackageManager::GetRemainingTime(const std::string& productId) {
    auto end = GetExpirationTime(productId);
    if (!end) return std::nullopt;
    // Held at zero, so a countdown does not turn negative after the end.
    return std::max(engine::TimeSpan::Zero(), *end - PackageClock::Now());
}

bool LimitedPackageManager::CanPurchase(const std::string& productId) {
    // Expiry is tested by the clock here, so an offer whose time has run out is refused even while
    // its unlock entry is still in the record.
    return IsEnabled() && !IsPurchased(productId) && IsUnlocked(productId) && !IsExpired(productId);
}

bool LimitedPackageManager::CanUnlock(const std::string& productId) {
    return IsEnabled() && !IsPurchased(productId) && !IsUnlocked(productId);
}

bool LimitedPackageManager::CheckUnlockCondition(const LimitedPackageProductData* product,
                                                 int32_t value) const {
    // Reaching the value is enough: a condition of 10 is met by 10 and not by 9. A null product
    // fails.
    return product && value >= product->unlockConditionValue;
}

// Refills one shared list on each call, so the returned reference shows the newest result; copy it
// to keep an older one.
const std::vector<std::string>& LimitedPackageManager::GetActiveProductIds() {
    _activeProductIds.clear();
    for (const std::string& id : GetAllProductIds())
        if (ShouldShowPackage(id)) _activeProductIds.push_back(id);
    return _activeProductIds;
}

bool LimitedPackageManager::IsPromotionTrackActive() {
    for (const std::string& id : GetActiveProductIds())
        if (IsReforgePackage(id) && GetReforgeTrack(id) == EReforgeTrack::Promotion) return true;
    return false;
}

bool LimitedPackageManager::IsHiddenBehindPromotion(const std::string& productId,
                                                    bool promotionActive) const {
    // Limited products are never hidden this way, and among reforge products the Promotion and
    // LuckyDungeon tracks stay visible.
    if (!promotionActive || !IsReforgePackage(productId)) return false;
    const EReforgeTrack track = GetReforgeTrack(productId);
    return track == EReforgeTrack::Normal || track == EReforgeTrack::Special;
}

std::vector<std::string> LimitedPackageManager::GetDisplayProductIds() {
    // Asked before the loop because it refills the same shared list that the loop walks.
    const bool promotion = IsPromotionTrackActive();
    std::vector<std::string> display;
    for (const std::string& id : GetActiveProductIds())
        if (!IsHiddenBehindPromotion(id, promotion)) display.push_back(id);
    return display;
}

bool LimitedPackageManager::IsReforgePackage(const std::string& productId) const {
    const LimitedPackageProductData* product = GetProductData(productId);
    return product && product->unlockType == ELimitedPackageUnlockType::Reforge;
}

EReforgeTrack LimitedPackageManager::GetReforgeTrack(const std::string& productId) const {
    // An entry in the configuration decides; the id's text is searched only without one. An id
    // that holds both keywords counts as Promotion, since that is tested first.
    if (_reforgeConfig)
        if (const ReforgeUnlockEntry* entry = _reforgeConfig->GetUnlockEntry(productId)) return entry->track;
    if (productId.find(PROMOTION_REFORGE_KEYWORD) != std::string::npos) return EReforgeTrack::Promotion;
    if (productId.find(SPECIAL_REFORGE_KEYWORD) != std::string::npos) return EReforgeTrack::Special;
    return EReforgeTrack::Normal;
}

std::string LimitedPackageManager::GetReforgeTitleKey(const std::string& productId) const {
    if (!_reforgeConfig) return {};
    return _reforgeConfig->GetTitleKey(GetReforgeTrack(productId));
}

int32_t LimitedPackageManager::GetReforgeDurationHours(EReforgeTrack track) const {
    if (_reforgeConfig) return _reforgeConfig->GetDurationHours(track);
    // Without a configuration a Special offer lasts 1 hour and the other tracks 24.
    return track == EReforgeTrack::Special ? 1 : 24;
}

bool LimitedPackageManager::IsNewlyUnlocked(const std::string& productId) {
    // The shown mark ends this state, while UnlockPackage clears the mark, so a product that is
    // unlocked again counts as new again.
    return IsUnlocked(productId) && !IsPurchased(productId) && !IsExpired(productId) &&
           !_saveData->HasShownUnlockPopup(productId);
}

std::vector<std::string> LimitedPackageManager::GetNewlyUnlockedProductIds() {
    std::vector<std::string> ids;
    for (const std::string& id : GetAllProductIds())
        if (IsNewlyUnlocked(id)) ids.push_back(id);
    return ids;
}

bool LimitedPackageManager::HasNewlyUnlockedPackage(bool includeReforge) {
    // The switch is tested here because IsNewlyUnlocked looks only at the record and the clock.
    if (!IsEnabled()) return false;
    for (const std::string& id : GetAllProductIds())
        if ((includeReforge || !IsReforgePackage(id)) && IsNewlyUnlocked(id)) return true;
    return false;
}

bool LimitedPackageManager::HasNewlyUnlockedReforgePackage() {
    // Taken once before the loop, as it goes through all products. LuckyDungeon offers are left
    // out here and have their own query below.
    const bool promotion = IsPromotionTrackActive();
    for (const std::string& id : GetAllProductIds())
        if (IsReforgePackage(id) && GetReforgeTrack(id) != EReforgeTrack::LuckyDungeon &&
            !IsHiddenBehindPromotion(id, promotion) && IsNewlyUnlocked(id))
            return true;
    return false;
}

bool LimitedPackageManager::HasNewlyUnlockedLuckyDungeonReforgePackage() {
    for (const std::string& id : GetAllProductIds())
        if (IsReforgePackage(id) && GetReforgeTrack(id) == EReforgeTrack::LuckyDungeon && IsNewlyUnlocked(id))
            return true;
    return false;
}

// ---------------------------------------------------------------- failures and unlocks

void LimitedPackageManager::OnGameOver(const GameOverEventData& data) {
    if (!IsInitialized()) return;
    auto stages = Managers::Find<StageManager>();
    // The stage id and wave come from the stage manager, so without a current stage the defeat
    // cannot be placed and is not counted.
    if (!stages || !stages->CurrentStageData) return;
    CountStageFailure(stages->CurrentStageData->stageID, stages->CurrentWaveIndex, data.IsVoluntaryExit);
}

void LimitedPackageManager::CountStageFailure(int32_t stageId, int32_t waveIndex, bool voluntaryExit) {
    // Both ends of each range count, and a stage outside the two ranges leaves the total
    // unchanged.
    if (!InRange(stageId, NORMAL_STAGE_FAIL_COUNT_MIN, NORMAL_STAGE_FAIL_COUNT_MAX) &&
        !InRange(stageId, ELITE_STAGE_FAIL_COUNT_MIN, ELITE_STAGE_FAIL_COUNT_MAX))
        return;
    // Leaving a stage early is no defeat; leaving it after the ninth wave is.
    if (voluntaryExit && waveIndex + 1 <= WAVE_CLEAR_THRESHOLD_FOR_VOLUNTARY_EXIT) return;
    ++_saveData->totalStageFailCount;
    // Saved before the unlock check, so the failure is kept even when no package unlocks.
    Save();
    CheckAndUnlockByStageFailCount(_saveData->totalStageFailCount);
}

bool LimitedPackageManager::HasLegendaryOrHigherChip() const {
    auto chips = Managers::Find<ChipManager>();
    // Without a chip manager the answer is no, so a returning offer is not held back.
    if (!chips) return false;
    return std::ranges::any_of(chips->ChipInventory(), [](const ChipPtr& chip) {
        return chip && static_cast<int32_t>(chip->rarity) >= kLegendaryChip;
    });
}

bool LimitedPackageManager::IsStageRequirementMet(int32_t unlockStage) const {
    // The number names the stage being reached, so the one before it must be cleared: 5 asks for
    // stage 4, while 0 and 1 ask for nothing. Without player data a higher requirement is not met.
    if (unlockStage < 2) return true;
    auto player = Managers::Find<PlayerDataManager>();
    return player && player->IsStageCleared(unlockStage - 1);
}

void LimitedPackageManager::CheckAndUnlockByStageFailCount(int32_t failCount) {
    if (!IsEnabled()) return;
    // Walks a copy, because UnlockPackage calls listeners and the id list could be reset during
    // the walk.
    for (const std::string& id : std::vector<std::string>(GetAllProductIds())) {
        const LimitedPackageProductData* product = GetProductData(id);
        if (!product || IsPurchased(id) || IsUnlocked(id) ||
            product->unlockType != ELimitedPackageUnlockType::StageFailCount)
            continue;
        const int32_t expired = _saveData->GetExpiredFailCount(id);
        // The first two packs come back after their period only to players without a top chip.
        const bool offeredBefore = (id == CBConstants::LIMITED_PACK_1 && expired >= 1) ||
                                   (id == CBConstants::LIMITED_PACK_2 && expired > 0);
        if (offeredBefore && HasLegendaryOrHigherChip()) continue;
        if (!IsStageRequirementMet(product->unlockStage)) continue;
        // Only failures since the last period count. With a condition of 5 and an expired count of
        // 12, a total of 16 gives 4 and stays locked, while 17 gives 5 and unlocks. A product that
        // never expired is measured against the whole total.
        if (failCount - expired >= product->unlockConditionValue) UnlockPackage(id);
    }
}

void LimitedPackageManager::UnlockPackage(const std::string& productId) {
    if (!CanUnlock(productId)) return;
    // The popup time starts at 0, which for a reforge product means that its hours have not begun
    // to run.
    _saveData->AddUnlockData({productId, PackageClock::ToStored(PackageClock::Now()), 0});
    _saveData->ClearExpiredFailCount(productId);
    // An old mark would keep the new unlock from counting as new.
    _saveData->ClearUnlockPopupShown(productId);
    // Saved before the signals, so a listener that reads the record finds the finished state.
    Save();
    OnPackageUnlocked.Emit(productId);
    OnPackageStateChanged.Emit();
    EventManager::DispatchText(GameEventType::LimitedPackageUnlocked, productId);
}

void LimitedPackageManager::ClearUnlockState(const std::string& productId) {
    // The present total becomes the new starting point for failures. Without it a player far
    // beyond the condition would unlock the product again at the next defeat.
    _saveData->SetExpiredFailCount(productId, _saveData->totalStageFailCount);
    _saveData->RemoveUnlockData(productId);
    _saveData->ClearUnlockPopupShown(productId);
    Save();
    OnPackageExpired.Emit(productId);
    OnPackageStateChanged.Emit();
    EventManager::DispatchText(GameEventType::LimitedPackageExpired, productId);
}

void LimitedPackageManager::MarkUnlockPopupShown(const std::string& productId, bool recordShownTime) {
    _saveData->MarkUnlockPopupShown(productId);
    if (recordShownTime && IsReforgePackage(productId)) {
        // Only the first showing sets the time, so opening the popup again does not extend the
        // offer.
        if (LimitedPackageUnlockData* unlock = _saveData->GetUnlockData(productId);
            unlock && unlock->popupShownUnixTime == 0)
            unlock->popupShownUnixTime = PackageClock::ToStored(PackageClock::Now());
        // The reforge manager is told on each recorded showing, also when the start time was set
        // earlier.
        if (auto reforge = Managers::Find<ReforgePackageManager>()) reforge->MarkReforgePopupShown(productId);
    }
    Save();
}

void LimitedPackageManager::SetDeferredPopup(bool deferred) {
    _saveData->deferredLimitedPackagePopup = deferred;
    Save();
}

// ---------------------------------------------------------------- the grant

void LimitedPackageManager::PurchasePackage(const std::string& productId, bool showRewardPopup) {
    const LimitedPackageProductData* product = GetProductData(productId);
    // A product that is already recorded as purchased grants nothing more, so a repeated call
    // gives no second reward. Expiry and the remote switch are not tested here; CanPurchase does
    // that.
    if (IsPurchased(productId) || !product) return;
    PackageGrant grant;
    for (const LimitedPackageData& row : product->rewards) {
        // A chip id takes priority: a row with both a chip and a currency gives only the chip. A
        // row with neither gives nothing.
        if (row.IsChipReward())
            grant.AddChip(row.chipId);
        else if (row.IsCurrencyReward())
            grant.AddCurrency(row.currencyType, row.amount, false);
    }
    // The goods were granted with saving off: their records go to the save service first.
    grant.SaveChangedRecords();
    // The purchase entry is what keeps CanUnlock from offering the product again. The unlock entry
    // can then go, and no failure count is written, unlike on expiry.
    _saveData->AddPurchaseData({productId, PackageClock::ToStored(PackageClock::Now())});
    _saveData->RemoveUnlockData(productId);
    Save();
    OnPackagePurchased.Emit(productId);
    OnPackageStateChanged.Emit();
    EventManager::DispatchText(GameEventType::LimitedPackageRewardClaimed, productId);
    // The popup comes last, when the goods and the purchase have been passed on for saving;
    // leaving it out does not change what is granted.
    if (showRewardPopup)
        grant.ShowRewardPopup(UIText::Get(kRewardTitleKey), UIText::Get(PackageGrant::kRewardDescriptionKey));
}

}  // namespace cb
