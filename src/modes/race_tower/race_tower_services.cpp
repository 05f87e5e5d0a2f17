/*
 * Four services work on tower tables and one shared save document: floors and the way into battle,
 * rank buffs, achievements, and the exchange shop. The shared steps at the top give them saving,
 * the clock, the week start and a single-run guard. Buffs, achievements and the shop need
 * Initialize to hand them the document first, and then their rows. Claims and purchases follow one
 * path: check, move currency through the wallet, change the document in memory, then save the
 * whole of it. A failed save is logged and not reported to the caller.
 */
#include "modes/race_tower/race_tower_services.h"

#include <algorithm>

#include "boot/scenes/game_mode_type.h"
#include "boot/scenes/scene_manager.h"
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/values/numeric.h"
#include "modes/race_tower/race_tower_manager.h"
#include "modes/race_tower/race_tower_utility.h"
#include "player/currency/currency_manager.h"
#include "player/save/progress_records.h"
#include "player/save/save_data_manager.h"

namespace cb {

// ---- Shared steps

namespace race_tower {

// Taking the pointer by value keeps the document alive while the save is suspended, even if the
// service that started it has moved on to another one.
engine::Task<> SaveDocumentAsync(std::shared_ptr<RaceTowerSaveData> document) {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves || !document) co_return;
    try {
        co_await saves->SaveDataAsync(ESaveDataType::RaceTower, engine::ShareRecord(std::move(document)));
    } catch (const std::exception& error) {
        // The error stops here, so a caller that awaits the save carries on as if it had
        // succeeded, and the change stays in memory for the next save to include.
        engine::Log::Debug("the race tower was not saved: {}", error.what());
    }
}

// The first caller runs its work; a caller that arrives meanwhile has its own work dropped and
// only waits. Nothing suspends between the test of the flag and setting it, so two callers on the
// same thread cannot both start.
engine::Task<> SingleFlight::RunAsync(std::function<engine::Task<>()> work) {
    if (_running) {
        auto waiter = std::make_shared<engine::CompletionSource<>>();
        _waiters.push_back(waiter);
        co_await waiter->GetTask();
        co_return;
    }
    _running = true;
    // The error is kept instead of leaving at once, because the flag must be cleared and the
    // waiters released first; otherwise a failed run would block every later one.
    std::exception_ptr error;
    try {
        co_await work();
    } catch (...) {
        error = std::current_exception();
    }
    _running = false;
    // The flag is already down and the list is swapped out before anyone is released. A waiter
    // that resumes at once may therefore start a new run, whose waiters gather in a fresh list and
    // not in the one being walked.
    for (auto& waiter : std::exchange(_waiters, {})) {
        if (error)
            waiter->TrySetException(error);
        else
            waiter->TrySetResult();
    }
    if (error) std::rethrow_exception(error);
}

// For callers that cannot await: the save runs on by itself.
void StartSave(std::shared_ptr<RaceTowerSaveData> document) {
    SaveDocumentAsync(std::move(document)).Forget();
}

engine::DateTime Now() { return RecordNow(); }

// Gives an empty text when the date cannot be formatted.
std::string TodayText() { return Now().Format("yyyy-MM-dd").value_or(""); }

engine::DateTime StartOfWeek(engine::DateTime moment) {
    constexpr int kDaysPerWeek = 7;
    const int weekday = static_cast<int>(moment.WeekDay());  // Sunday 0 ... Saturday 6
    // Adding one before the remainder turns the weekday into days since Saturday: Saturday 6 gives
    // 0, Sunday 0 gives 1 and Friday 5 gives 6. Date() drops the time of day first.
    return moment.Date().AddDays(-((weekday + 1) % kDaysPerWeek));
}

}  // namespace race_tower

namespace {

// Grants on the wallet with natural recovery off and auto-save on.
void Grant(ECurrencyType type, int32_t amount) {
    if (auto wallet = Managers::Find<CurrencyManager>()) wallet->ModifyCurrency(type, amount, false, true);
}

}  // namespace

// ---- Floors

engine::Task<> RaceTowerStageService::InitializeAsync() {
    using race_tower_tables::Fallback;
    // When the loader returns no rows, the floors already cached stay as they are; the waves below
    // follow the same rule.
    if (auto rows = race_tower_tables::LoadTextTable<RaceTowerStageDataData>(race_tower_tables::kStage,
                                                                             Fallback::WhenNoRows))
        SetStageRows(*rows);
    if (auto rows = race_tower_tables::LoadTextTable<RaceTowerWaveDataData>(race_tower_tables::kWave,
                                                                            Fallback::WhenNoRows)) {
        _waveDataCache.clear();
        for (const RaceTowerWaveDataData& row : *rows) _waveDataCache[row.waveID] = row;
    }
    co_return;
}

// Replaces the whole table. The map orders floors by id, which the first and next lookups rely on,
// and a repeated id keeps its last row.
void RaceTowerStageService::SetStageRows(const std::vector<RaceTowerStageDataData>& rows) {
    _stageDataCache.clear();
    for (const RaceTowerStageDataData& row : rows)
        _stageDataCache[row.stageID] = std::make_shared<const RaceTowerStageDataData>(row);
}

void RaceTowerStageService::Cleanup() {
    _stageDataCache.clear();
    _waveDataCache.clear();
}

// The raw pointer is good only until the table is replaced or cleaned up; whoever must hold a row
// longer takes the shared one below.
const RaceTowerStageDataData* RaceTowerStageService::GetStageData(int32_t stageId) const {
    auto found = _stageDataCache.find(stageId);
    return found == _stageDataCache.end() ? nullptr : found->second.get();
}

std::shared_ptr<const RaceTowerStageDataData> RaceTowerStageService::GetSharedStageData(
    int32_t stageId) const {
    auto found = _stageDataCache.find(stageId);
    return found == _stageDataCache.end() ? nullptr : found->second;
}

int32_t RaceTowerStageService::GetFirstStageID() const {
    return _stageDataCache.empty() ? -1 : _stageDataCache.begin()->first;
}

int32_t RaceTowerStageService::GetNextStageID(int32_t stageId) const {
    // Steps through the ids present and does not add one, so gaps are fine: with floors 1, 2 and
    // 5, the next after 2 is 5, and 5 itself gives -1.
    auto found = _stageDataCache.find(stageId);
    if (found == _stageDataCache.end() || std::next(found) == _stageDataCache.end()) return -1;
    return std::next(found)->first;
}

engine::Task<> RaceTowerStageService::RequestEnterStageAsync(int32_t stageId, int32_t raceType) {
    // The race is stored on the manager before the load starts, because the scene call carries
    // only the stage id.
    if (auto tower = Managers::Find<RaceTowerManager>())
        tower->SetSelectedRaceType(static_cast<EUnitRaceType>(raceType));
    if (auto scenes = Managers::Find<SceneManager>())
        co_await scenes->LoadGameSceneAsync(GameModeType::RaceTower, stageId);
}

// ---- Rank buffs

void RaceTowerBuffService::Initialize(std::shared_ptr<RaceTowerSaveData> document) {
    // Initialize empties the buff rows, so LoadBuffData has to come after it.
    _buffDataList.clear();
    _saveData = std::move(document);
}

const RaceTowerBuffDataSO* RaceTowerBuffService::GetBuffData(int32_t buffId) const {
    for (const RaceTowerBuffDataSO& row : _buffDataList)
        if (row.buffId == buffId) return &row;
    return nullptr;
}

// Needs a document. The reference points into the list and may dangle once another race's record
// is appended, so use it at once and do not keep it.
RaceTowerRankBuffSaveData& RaceTowerBuffService::GetRankBuff(EUnitRaceType race) {
    const auto number = static_cast<int32_t>(race);
    for (RaceTowerRankBuffSaveData& record : _saveData->rankBuffList)
        if (record.raceType == number) return record;
    _saveData->rankBuffList.push_back({number, 0, 0, 0});
    return _saveData->rankBuffList.back();
}

// A record counts only with both a buff and an expiry set, and the buff ends at the expiry moment
// itself. Asking about a race without a record appends an empty one through GetRankBuff.
bool RaceTowerBuffService::IsRankBuffActive(EUnitRaceType race) {
    if (!_saveData) return false;
    const RaceTowerRankBuffSaveData& record = GetRankBuff(race);
    if (record.buffId == 0 || record.buffExpireTime == 0) return false;
    return race_tower::Now() < UnpackDate(record.buffExpireTime);
}

engine::Task<> RaceTowerBuffService::ApplyRankBuffAsync(EUnitRaceType race, int32_t buffId, int64_t expiry,
                                                        int32_t rank) {
    if (!_saveData) co_return;
    RaceTowerRankBuffSaveData& record = GetRankBuff(race);
    record.buffId = buffId;
    record.buffExpireTime = expiry;
    record.rank = rank;
    // All fields are written before this suspends, and the record reference is not used
    // afterwards.
    co_await race_tower::SaveDocumentAsync(_saveData);
}

// ---- Achievements

void RaceTowerAchieveService::Initialize(std::shared_ptr<RaceTowerSaveData> document, MaxClearedOf maxCleared,
                                         MinClearedOfAll minCleared) {
    _saveData = std::move(document);
    _getMaxClearedStage = std::move(maxCleared);
    _getMinClearedStageForAllRace = std::move(minCleared);
}

engine::Task<> RaceTowerAchieveService::LoadAchieveDataAsync() {
    SetRows(race_tower_tables::LoadRowTable<RaceTowerAchieveDataSO>(race_tower_tables::kAchieve));
    co_return;
}

void RaceTowerAchieveService::SetRows(std::vector<RaceTowerAchieveDataSO> rows) {
    // Ascending by required floor, which is also the order ClaimAllAsync pays in. The sort is not
    // stable, so rows with equal requirements have no fixed order.
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.requireStage < b.requireStage; });
    _allAchieves = std::move(rows);
}

bool RaceTowerAchieveService::IsClaimed(const RaceTowerAchieveDataSO& row) const {
    if (!_saveData) return false;
    const auto& claimed = _saveData->claimedAchievementIds;
    return std::find(claimed.begin(), claimed.end(), row.id) != claimed.end();
}

// A row with race None is measured by the weakest tower: with towers at 30, 25 and 18, a
// requirement of 20 is not met yet. A missing callback counts as floor 0.
int32_t RaceTowerAchieveService::CurrentStageFor(const RaceTowerAchieveDataSO& row) const {
    if (row.raceType == EUnitRaceType::None)
        return _getMinClearedStageForAllRace ? _getMinClearedStageForAllRace() : 0;
    return _getMaxClearedStage ? _getMaxClearedStage(row.raceType) : 0;
}

bool RaceTowerAchieveService::CanClaim(const RaceTowerAchieveDataSO& row) const {
    // IsClaimed answers false without a document, so the document is tested here as well.
    if (!_saveData || IsClaimed(row)) return false;
    return CurrentStageFor(row) >= row.requireStage;
}

// Rows with race None count for whichever race is asked about.
bool RaceTowerAchieveService::HasAnyClaimable(EUnitRaceType race) const {
    return std::any_of(_allAchieves.begin(), _allAchieves.end(), [&](const RaceTowerAchieveDataSO& row) {
        return (row.raceType == EUnitRaceType::None || row.raceType == race) && CanClaim(row);
    });
}

// The row is taken by value, so it outlives the suspension even if the list it came from is
// replaced.
engine::Task<std::optional<RaceTowerRewardMap>> RaceTowerAchieveService::ClaimAsync(
    RaceTowerAchieveDataSO row) {
    if (!CanClaim(row)) co_return std::nullopt;
    RaceTowerRewardMap granted;
    if (auto wallet = Managers::Find<CurrencyManager>()) {
        CurrencyManager::CurrencyMap resolved;
        wallet->ModifyCurrency(row.currencyType, row.rewardAmount, resolved, false, true);
        // What is reported comes from the amounts the wallet resolved, not from the row.
        for (const auto& [type, amount] : resolved) granted[type] += amount;
    }
    // The id is recorded before the save suspends, so a second claim made meanwhile fails
    // CanClaim.
    _saveData->claimedAchievementIds.push_back(row.id);
    co_await race_tower::SaveDocumentAsync(_saveData);
    co_return granted;
}

// Nothing suspends inside the loop, and one save covers all claims. Each id is recorded as soon as
// it is paid, so a repeated id is paid once. Sums come from the rows: 50 and 30 of one currency
// give 80.
engine::Task<RaceTowerRewardMap> RaceTowerAchieveService::ClaimAllAsync() {
    RaceTowerRewardMap sums;
    for (const RaceTowerAchieveDataSO& row : _allAchieves) {
        if (!CanClaim(row)) continue;
        Grant(row.currencyType, row.rewardAmount);
        _saveData->claimedAchievementIds.push_back(row.id);
        sums[row.currencyType] += row.rewardAmount;
    }
    if (!sums.empty()) co_await race_tower::SaveDocumentAsync(_saveData);
    co_return sums;
}

// ---- Exchange shop

void RaceTowerShopService::Initialize(std::shared_ptr<RaceTowerSaveData> document) {
    _saveData = std::move(document);
}

engine::Task<> RaceTowerShopService::LoadShopDataAsync() {
    auto rows = race_tower_tables::LoadTextTable<RaceTowerShopDataSO>(race_tower_tables::kShop,
                                                                      race_tower_tables::Fallback::WhenEmpty);
    // Without rows the present items stay and no reset is checked.
    if (!rows) co_return;
    SetItems(std::move(*rows));
    // Must follow SetItems, since a reset finds each purchase's cycle through its item row.
    CheckResets();
}

void RaceTowerShopService::SetItems(std::vector<RaceTowerShopDataSO> items) {
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    _allItems = std::move(items);
}

const RaceTowerShopDataSO* RaceTowerShopService::FindItem(int32_t itemId) const {
    for (const RaceTowerShopDataSO& item : _allItems)
        if (item.itemID == itemId) return &item;
    return nullptr;
}

// Needs a document. A new record lives only in memory until some later save, and appending may
// invalidate references taken earlier.
RaceTowerPurchaseSaveData& RaceTowerShopService::GetOrCreatePurchaseData(int32_t itemId) {
    for (RaceTowerPurchaseSaveData& record : _saveData->purchaseList)
        if (record.itemID == itemId) return record;
    _saveData->purchaseList.push_back({itemId, 0, 0});
    return _saveData->purchaseList.back();
}

int32_t RaceTowerShopService::GetPurchaseCount(int32_t itemId) {
    return GetOrCreatePurchaseData(itemId).purchaseCount;
}

// An unknown item gives 0 and a limit below 1 means unlimited. With a limit of 5 and 2 bought, 3
// remain. Unlike GetPurchaseCount, this does not append a record for an item never bought.
int32_t RaceTowerShopService::GetRemainingPurchaseCount(int32_t itemId) {
    const RaceTowerShopDataSO* item = FindItem(itemId);
    if (!item) return 0;
    if (item->purchaseLimit < 1) return kUnlimited;
    for (const RaceTowerPurchaseSaveData& record : _saveData->purchaseList)
        if (record.itemID == itemId) return item->purchaseLimit - record.purchaseCount;
    return item->purchaseLimit;
}

// Counts only what the wallet can pay for, rounded down: 250 held at a cost of 100 gives 2. The
// purchase limit plays no part, and a cost of 0 gives 0, which also avoids dividing by it.
int32_t RaceTowerShopService::GetMaxPurchaseCount(int32_t itemId) const {
    const RaceTowerShopDataSO* item = FindItem(itemId);
    auto wallet = Managers::Find<CurrencyManager>();
    if (!item || item->costAmount == 0 || !wallet) return 0;
    return wallet->GetCurrency(item->costType) / item->costAmount;
}

// Checks come first, then payment, grant, count and save. Up to the save nothing suspends, so the
// record reference stays usable and no other purchase slips in between check and count. True means
// the trade went through, whether or not the save did.
engine::Task<std::pair<bool, std::optional<RaceTowerRewardMap>>> RaceTowerShopService::TryPurchaseAsync(
    int32_t itemId, int32_t clearedStageId, int32_t amount) {
    using Result = std::pair<bool, std::optional<RaceTowerRewardMap>>;
    const RaceTowerShopDataSO* found = FindItem(itemId);
    auto wallet = Managers::Find<CurrencyManager>();
    if (!found || !wallet || !_saveData || amount < 1 || clearedStageId < found->reqStage) co_return Result{};
    // A copy, so the remaining steps do not depend on a pointer into the item list.
    const RaceTowerShopDataSO item = *found;
    RaceTowerPurchaseSaveData& record = GetOrCreatePurchaseData(itemId);
    // With a limit of 5 and 3 already bought, an amount of 3 makes 6 and is refused whole, not cut
    // down to 2. A limit of 0 or less skips the test.
    if (item.purchaseLimit > 0 && record.purchaseCount + amount > item.purchaseLimit) co_return Result{};
    // Saturating keeps a huge amount from wrapping round to a negative price, which would turn the
    // payment into a gift.
    const int32_t price = engine::SaturatingMul(item.costAmount, amount);
    const int32_t reward = engine::SaturatingMul(item.rewardAmount, amount);
    if (!wallet->CanAfford(item.costType, price, false)) co_return Result{};
    if (!wallet->ModifyCurrency(item.costType, -price, false, true)) co_return Result{};
    CurrencyManager::CurrencyMap resolved;
    // A grant the wallet refuses gives the price back: nothing was bought.
    if (!wallet->ModifyCurrency(item.rewardCurrencyType, reward, resolved, false, true)) {
        wallet->ModifyCurrency(item.costType, price, false, true);
        co_return Result{};
    }
    // Counted only after both payment and grant succeeded, so a refused purchase uses up none of
    // the limit.
    record.purchaseCount += amount;
    record.lastPurchaseTime = PackDate(race_tower::Now());
    RaceTowerRewardMap granted;
    for (const auto& [type, count] : resolved) granted[type] += count;
    co_await race_tower::SaveDocumentAsync(_saveData);
    co_return Result{true, std::move(granted)};
}

// Needs a document and does not save; CheckResets does that. Records whose item has left the table
// keep their count, as their cycle is unknown.
void RaceTowerShopService::ResetPurchasesByType(EShopCycleType cycle) {
    for (RaceTowerPurchaseSaveData& record : _saveData->purchaseList)
        if (const RaceTowerShopDataSO* item = FindItem(record.itemID); item && item->shopCycleType == cycle)
            record.purchaseCount = 0;
}

// Monthly and seasonal limits count over the whole life of the save: only days and weeks reset.
void RaceTowerShopService::CheckResets() {
    // Without items no count could be matched to a cycle, so going on would move the dates forward
    // and lose the reset.
    if (!_saveData || _allItems.empty()) return;
    const engine::DateTime now = race_tower::Now();
    const engine::DateTime today = now.Date();
    bool changed = false;
    // A stored 0 means no reset was ever handled: the day is stamped and the counts stay.
    if (_saveData->shopLastDailyResetTime == 0) {
        _saveData->shopLastDailyResetTime = PackDate(today);
        // Only a later day resets, so a clock that moves back changes nothing, and several missed
        // days lead to a single reset.
        changed = true;
    } else if (today > UnpackDate(_saveData->shopLastDailyResetTime).Date()) {
        ResetPurchasesByType(EShopCycleType::Daily);
        _saveData->shopLastDailyResetTime = PackDate(today);
        changed = true;
    }
    // The stored value is a week's Saturday. If that is the 6th, Friday the 12th still yields the
    // 6th and nothing happens, while Saturday the 13th yields the 13th and clears the weekly
    // counts.
    const engine::DateTime weekStart = race_tower::StartOfWeek(now);
    if (_saveData->shopLastWeeklyResetTime == 0) {
        _saveData->shopLastWeeklyResetTime = PackDate(weekStart);
        changed = true;
    } else if (weekStart > UnpackDate(_saveData->shopLastWeeklyResetTime)) {
        ResetPurchasesByType(EShopCycleType::Weekly);
        _saveData->shopLastWeeklyResetTime = PackDate(weekStart);
        changed = true;
    }
    // One save covers both cycles, started without waiting because this method is not a task.
    if (changed) race_tower::StartSave(_saveData);
}

}  // namespace cb
