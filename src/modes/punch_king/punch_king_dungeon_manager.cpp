/*
 * Keeps the punch king record and derives from it and the server clock what the mode offers today:
 * boss, challenges, rewards and shop counts. Initialisation loads the tables, then the record,
 * then applies a daily or weekly reset that has come due; later resets arrive as events. Queries
 * read the record and tolerate its absence, while commands change it in memory first and save
 * afterwards. A save that throws is logged and does not undo the change in memory.
 */
#include "modes/punch_king/punch_king_dungeon_manager.h"

#include <algorithm>

#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/assets/resource_manager.h"
#include "core/data/balance_value_manager.h"
#include "core/data/static_tables.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/log/log.h"
#include "engine/records/json.h"
#include "engine/records/record_json.h"
#include "engine/values/stable_sort.h"
#include "modes/punch_king/punch_king_boss_of_day.h"
#include "player/currency/currency_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/progress_records.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"

namespace cb {
namespace {

const ManagerRegistration<PunchKingDungeonManager> kPunchKingRow("PunchKingDungeonManager");
const SaveKindRecord<PunchKingSaveDataType> kPunchKingKind(ESaveDataType::PunchKing);
constexpr int kGatherPlace = 41;
const SaveGatherRegistration kGather(ESaveDataType::PunchKing, kGatherPlace,
                                     &GatherRecordOf<PunchKingDungeonManager>);

constexpr std::string_view kRewardTable = "JsonFiles/PunchKingRewardData";
constexpr std::string_view kRankingTable = "JsonFiles/PunchKingRankingData";
constexpr int kDaysPerWeek = 7;

const bool kRegistered = [] {
    ResourceManager::RegisterAlias(std::string(kRewardTable), "tables/punch_king/PunchKingRewardData");
    ResourceManager::RegisterAlias(std::string(kRankingTable), "tables/punch_king/PunchKingRankingData");
    return true;
}();

// The rows of a packed table text, or none when it is missing, unreadable or has no rows list.
template <class Row>
std::optional<std::vector<Row>> PackedRows(std::string_view path) {
    const std::string text = StaticTables::PackedText(path);
    if (text.empty()) return std::nullopt;
    try {
        const engine::Json wrapper = engine::Json::Parse(text);
        const engine::Json* rows = wrapper.IsObject() ? wrapper.Find("datas") : nullptr;
        if (!rows || !rows->IsArray()) return std::nullopt;
        return engine::FromJson<std::vector<Row>>(*rows);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

engine::Ref<ServerTimeManager> Clock() { return Managers::Find<ServerTimeManager>(); }

// Empty when the manager or the id is missing, so the caller picks its own default.
std::optional<int32_t> BalanceInt(int32_t id) {
    auto values = Managers::Find<BalanceValueManager>();
    if (!values || !values->HasData(id)) return std::nullopt;
    return static_cast<int32_t>(values->GetValue(id));
}

// Keeps one entry per item: adding item 7 twice leaves a single entry with count 2. CountIn relies
// on this when it stops at the first match.
void AddTo(std::vector<PunchKingShopPurchaseEntry>& list, int32_t itemId) {
    for (PunchKingShopPurchaseEntry& entry : list)
        if (entry.itemId == itemId) {
            ++entry.count;
            return;
        }
    list.push_back({itemId, 1});
}

int32_t CountIn(const std::vector<PunchKingShopPurchaseEntry>& list, int32_t itemId) {
    for (const PunchKingShopPurchaseEntry& entry : list)
        if (entry.itemId == itemId) return entry.count;
    return 0;
}

// 0 marks a field without a date; it is kept away from UnpackDate and becomes a default DateTime.
engine::DateTime DateOf(int64_t packed) { return packed == 0 ? engine::DateTime() : UnpackDate(packed); }

}  // namespace

engine::Task<> PunchKingDungeonManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    LoadTables();
    // The record must be loaded before the resets, which return at once without one. The daily
    // reset goes first and stamps the day, so in a new week the weekly one finds the day already
    // begun and leaves it alone apart from the minimum of one challenge.
    co_await LoadSaveDataAsync();
    co_await ProcessDailyResetAsync();
    co_await ProcessWeeklyResetAsync();
    if (!_subscribed) {
        EventManager::Subscribe<TimeEventData>(GameEventType::DailyReset, this,
                                               &PunchKingDungeonManager::OnDailyReset);
        EventManager::Subscribe<TimeEventData>(GameEventType::WeeklyReset, this,
                                               &PunchKingDungeonManager::OnWeeklyReset);
        _subscribed = true;
    }
}

void PunchKingDungeonManager::Cleanup() {
    if (_subscribed) {
        EventManager::Unsubscribe<TimeEventData>(GameEventType::DailyReset, this,
                                                 &PunchKingDungeonManager::OnDailyReset);
        EventManager::Unsubscribe<TimeEventData>(GameEventType::WeeklyReset, this,
                                                 &PunchKingDungeonManager::OnWeeklyReset);
        _subscribed = false;
    }
    BaseManager::Cleanup();
}

void PunchKingDungeonManager::LoadTables() {
    // A table that cannot be read leaves its list as it was, which is empty on a first load.
    if (auto rows = PackedRows<PunchKingRewardData>(kRewardTable)) SetRewardRows(std::move(*rows));
    if (auto rows = PackedRows<PunchKingRankingData>(kRankingTable)) SetRankingRows(std::move(*rows));
}

// Equal keys keep the file's order.
void PunchKingDungeonManager::SetRewardRows(std::vector<PunchKingRewardData> rows) {
    // Sorted by minDamage so that the last row, the fallback of GetRewardForDamage, is the one
    // that starts highest.
    engine::StableSortBy(rows, &PunchKingRewardData::minDamage);
    _rewardDataList = std::move(rows);
}

void PunchKingDungeonManager::SetRankingRows(std::vector<PunchKingRankingData> rows) {
    // Ascending order is a precondition of GetRankingReward, which scans from the back for the
    // largest cutline not above the rank.
    engine::StableSortBy(rows, &PunchKingRankingData::rankingCutline);
    _rankingDataList = std::move(rows);
}

engine::Task<> PunchKingDungeonManager::LoadSaveDataAsync() {
    std::shared_ptr<PunchKingSaveDataType> stored;
    if (auto saves = Managers::Find<SaveDataManager>()) {
        try {
            stored = co_await saves->LoadDataAsync<PunchKingSaveDataType>(ESaveDataType::PunchKing);
        } catch (const std::exception& error) {
            engine::Log::Warn("the punch king record did not load: {}", error.what());
        }
    }
    // Whether no record came back, the load threw or there was no save manager, _saveData ends up
    // non-null here, with a fresh record if need be.
    _saveData = stored ? std::move(stored) : std::make_shared<PunchKingSaveDataType>();
}

engine::Task<> PunchKingDungeonManager::SaveDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves || !_saveData) co_return;
    try {
        co_await saves->SaveDataAsync(ESaveDataType::PunchKing, engine::ShareRecord(_saveData));
    } catch (const std::exception& error) {
        engine::Log::Debug("the punch king record was not saved: {}", error.what());
    }
}

void PunchKingDungeonManager::StartSave() { SaveDataAsync().Forget(); }

// ---- Resets

void PunchKingDungeonManager::OnDailyReset(const TimeEventData&) { ProcessDailyResetQuietlyAsync().Forget(); }
void PunchKingDungeonManager::OnWeeklyReset(const TimeEventData&) {
    ProcessWeeklyResetQuietlyAsync().Forget();
}

engine::Task<> PunchKingDungeonManager::ProcessDailyResetQuietlyAsync() {
    // The event handler forgets this task, so no caller awaits it and an exception would have
    // nobody to reach.
    try {
        co_await ProcessDailyResetAsync();
    } catch (const std::exception&) {
    }
}

engine::Task<> PunchKingDungeonManager::ProcessWeeklyResetQuietlyAsync() {
    try {
        co_await ProcessWeeklyResetAsync();
    } catch (const std::exception&) {
    }
}

// The caller must have checked _saveData and must save afterwards. Challenges are set to 1, not
// raised by 1, so the weekly reset, which keeps the held ones, reads the count before calling
// this.
void PunchKingDungeonManager::ResetDay(engine::DateTime now) {
    _saveData->todayBestDamage = 0;
    _saveData->currentChallenges = 1;
    _saveData->purchasedChallenges = 0;
    _saveData->lastDailyResetDate = PackDate(now.Date());
    _saveData->dailyShopPurchases.clear();
}

// Challenges left at the end of a day do not carry over: the day starts with the one free.
engine::Task<> PunchKingDungeonManager::ProcessDailyResetAsync() {
    auto clock = Clock();
    if (!_saveData || !clock) co_return;
    const engine::DateTime now = clock->NowUnscaled();
    // Only a later calendar date resets, so a second call on the same day or a clock moved back
    // changes nothing.
    if (now.Date() <= DateOf(_saveData->lastDailyResetDate).Date()) co_return;
    ResetDay(now);
    co_await SaveDataAsync();
}

engine::DateTime PunchKingDungeonManager::GetLastFridayUtc(engine::DateTime now) {
    const int weekday = static_cast<int>(now.WeekDay());
    // Counts the days back to Friday, with Sunday as 0: Friday gives (5 + 2) % 7 = 0, Saturday 1,
    // and Thursday (4 + 2) % 7 = 6. The time of day is dropped, so a Friday yields its own 00:00.
    return now.Date().AddDays(-((weekday + 2) % kDaysPerWeek));
}

// A new week clears the week's best and claim, and starts the day afresh without taking away the
// challenges already held. On a day already begun (an app left running over Friday 00:00, then
// started again) the day stays as it is: its best, its purchases and its shop counts.
engine::Task<> PunchKingDungeonManager::ProcessWeeklyResetAsync() {
    auto clock = Clock();
    if (!_saveData || !clock) co_return;
    const engine::DateTime now = clock->NowUnscaled();
    const engine::DateTime weekStart = GetLastFridayUtc(now);
    // The stored value is the week's start, not the moment of the reset, so it equals weekStart
    // for the rest of the week and a repeated call stops here.
    if (!(DateOf(_saveData->lastWeeklyResetDate) < weekStart)) co_return;
    // This flag and the held count are read before the changes below, because ResetDay stamps
    // today's date and sets the challenges to 1.
    const bool dayAlreadyReset = DateOf(_saveData->lastDailyResetDate).Date() >= now.Date();
    const int32_t held = _saveData->currentChallenges;
    _saveData->weeklyBestDamage = 0;
    _saveData->weeklyRankRewardClaimed = false;
    _saveData->lastWeeklyResetDate = PackDate(weekStart);
    if (!dayAlreadyReset) ResetDay(now);
    // Puts back what ResetDay overwrote: 3 held stay 3, and 0 held become 1. The minimum of one
    // also applies when the day had already begun.
    _saveData->currentChallenges = std::max(held, 1);
    _saveData->seasonalShopPurchases.clear();
    co_await SaveDataAsync();
}

// ---- Queries

int64_t PunchKingDungeonManager::WeeklyBestDamage() const {
    // The flag decides, not the value, so a fetched 0 still takes precedence over a larger local
    // best.
    if (_hasServerWeeklyBestDamage) return _serverWeeklyBestDamage;
    return _saveData ? _saveData->weeklyBestDamage : 0;
}

void PunchKingDungeonManager::SetServerWeeklyBestDamage(int64_t damage) {
    _serverWeeklyBestDamage = damage;
    _hasServerWeeklyBestDamage = true;
}

int32_t PunchKingDungeonManager::CardSelectionCount() const {
    const std::optional<int32_t> value = BalanceInt(BALANCE_ID_CARD_SELECTION_COUNT);
    // A stored count of 0 or less falls back to the default; the two queries below take a stored
    // value as it is.
    return value && *value > 0 ? *value : DEFAULT_CARD_SELECTION_COUNT;
}
int32_t PunchKingDungeonManager::TimeLimitSeconds() const {
    return BalanceInt(BALANCE_ID_TIME_LIMIT).value_or(DEFAULT_TIME_LIMIT_SECONDS);
}
int32_t PunchKingDungeonManager::LevelUpCardMaxCount() const {
    return BalanceInt(BALANCE_ID_LEVELUP_CARD_MAX_COUNT).value_or(DEFAULT_LEVELUP_CARD_MAX_COUNT);
}

int32_t PunchKingDungeonManager::GetTodayBossIndex() const {
    auto clock = Clock();
    if (!clock) return 0;
    return punch_king::BossIndexOfDate(clock->NowUnscaled(), static_cast<int32_t>(BOSS_IDS.size()));
}

int32_t PunchKingDungeonManager::GetTodayStageID() const {
    // The index is drawn from the size of BOSS_IDS, so STAGE_IDS must have as many entries in the
    // same order: index 2 pairs stage 7003 with boss 13401.
    return STAGE_IDS[static_cast<size_t>(GetTodayBossIndex())];
}

int32_t PunchKingDungeonManager::GetTodayBossID() const {
    const size_t index = static_cast<size_t>(GetTodayBossIndex());
    // The stage's own bossID wins when it is positive; BOSS_IDS covers a missing manager, stage or
    // id.
    if (auto stages = Managers::Find<StageManager>())
        if (const StageDataSO* stage = stages->LoadStageData(STAGE_IDS[index]); stage && stage->bossID > 0)
            return stage->bossID;
    return BOSS_IDS[index];
}

bool PunchKingDungeonManager::IsLobbyVisitedToday() const {
    auto clock = Clock();
    // Answering true when today cannot be known keeps TryMarkLobbyVisitedToday from writing a
    // date.
    if (!clock || !_saveData) return true;
    return DateOf(_saveData->lastLobbyVisitDate).Date() >= clock->NowUnscaled().Date();
}

const PunchKingRewardData* PunchKingDungeonManager::GetRewardForDamage(int64_t damage) const {
    for (const PunchKingRewardData& row : _rewardDataList)
        if (row.IsInRange(damage)) return &row;
    // Damage that no row covers gets the last one, even when it lies below the first. The pointer
    // goes into the list and lasts until SetRewardRows replaces it.
    return _rewardDataList.empty() ? nullptr : &_rewardDataList.back();
}

std::map<ECurrencyType, int32_t> PunchKingDungeonManager::GetRewardsForDamageAsDictionary(
    int64_t damage) const {
    // Unlike GetRewardForDamage, this gathers from every row in range, adding up amounts of the
    // same currency, and has no fallback: damage that matches no row gives an empty map, which
    // ExecuteSweepAsync takes as nothing to pay.
    std::map<ECurrencyType, int32_t> rewards;
    for (const PunchKingRewardData& row : _rewardDataList)
        if (row.IsInRange(damage) && row.rewardType != ECurrencyType::None && row.rewardAmount > 0)
            rewards[row.rewardType] += row.rewardAmount;
    return rewards;
}

const PunchKingRankingData* PunchKingDungeonManager::GetRankingReward(int32_t rank) const {
    if (_rankingDataList.empty()) return nullptr;
    // With cutlines 1, 2 and 11, rank 5 passes over 11 and takes 2. A rank below every cutline,
    // such as 0, runs through the loop and gets the last row.
    for (auto row = _rankingDataList.rbegin(); row != _rankingDataList.rend(); ++row)
        if (row->rankingCutline <= rank) return &*row;
    return &_rankingDataList.back();
}

PunchKingRewardMap PunchKingDungeonManager::GetRankingRewardAsDictionary(int32_t rank) const {
    PunchKingRewardMap rewards;
    const PunchKingRankingData* row = GetRankingReward(rank);
    if (!row) return rewards;
    const std::pair<ECurrencyType, int32_t> pairs[] = {{row->currency1Type, row->rank1Count},
                                                       {row->currency2Type, row->rank2Count},
                                                       {row->currency3Type, row->rank3Count}};
    // Adding instead of assigning keeps both amounts when two of the three columns name the same
    // currency.
    for (auto [type, count] : pairs)
        if (count > 0 && type != ECurrencyType::None) rewards[type] += count;
    return rewards;
}

PunchKingRewardMap PunchKingDungeonManager::CalculateSweepReward() const {
    const int64_t best = WeeklyBestDamage();
    if (!_saveData || best <= 0) return {};
    return GetRewardsForDamageAsDictionary(best);
}

int32_t PunchKingDungeonManager::GetShopPurchaseCount(int32_t itemId) const {
    return _saveData ? CountIn(_saveData->dailyShopPurchases, itemId) : 0;
}
int32_t PunchKingDungeonManager::GetSeasonShopPurchaseCount(int32_t itemId) const {
    return _saveData ? CountIn(_saveData->seasonalShopPurchases, itemId) : 0;
}

// ---- Commands

bool PunchKingDungeonManager::TryMarkLobbyVisitedToday() {
    auto clock = Clock();
    if (IsLobbyVisitedToday() || !clock || !_saveData) return false;
    _saveData->lastLobbyVisitDate = PackDate(clock->NowUnscaled());
    StartSave();
    return true;
}

engine::Task<bool> PunchKingDungeonManager::TryUseChallengeAsync() {
    if (!_saveData || _saveData->currentChallenges < 1) co_return false;
    // Taken before the await, so a second call made while the save is pending sees the lower
    // count. The event goes out after the save attempt; TryUseChallenge sends none.
    _saveData->currentChallenges -= 1;
    co_await SaveDataAsync();
    EventManager::Dispatch(GameEventType::PunchKingChallengeUsed);
    co_return true;
}

bool PunchKingDungeonManager::TryUseChallenge() {
    if (!_saveData || _saveData->currentChallenges <= 0) return false;
    _saveData->currentChallenges -= 1;
    StartSave();
    return true;
}

engine::Task<bool> PunchKingDungeonManager::TryPurchaseChallengeAsync() {
    auto wallet = Managers::Find<CurrencyManager>();
    // CanPurchaseChallenge answers true without a record, so _saveData is tested on its own.
    if (!_saveData || !CanPurchaseChallenge() || !wallet ||
        wallet->GetCurrency(ECurrencyType::Gem) < CHALLENGE_PURCHASE_COST)
        co_return false;
    // The counters change only after the debit succeeded; a refused one leaves the record
    // untouched.
    if (!wallet->ModifyCurrency(ECurrencyType::Gem, -CHALLENGE_PURCHASE_COST, false, true)) co_return false;
    _saveData->currentChallenges += 1;
    _saveData->purchasedChallenges += 1;
    co_await SaveDataAsync();
    co_return true;
}

// A sweep that would pay nothing gives the challenge back.
engine::Task<std::optional<PunchKingRewardMap>> PunchKingDungeonManager::ExecuteSweepAsync() {
    // A true result also proves _saveData non-null, which the refund below depends on.
    if (!TryUseChallenge()) co_return std::nullopt;
    PunchKingRewardMap rewards = CalculateSweepReward();
    if (rewards.empty()) {
        // Balances the decrement in TryUseChallenge: 2 becomes 1 and then 2 again. A second save
        // is needed because TryUseChallenge has already started one for the lower count.
        _saveData->currentChallenges += 1;
        co_await SaveDataAsync();
        co_return std::nullopt;
    }
    if (auto wallet = Managers::Find<CurrencyManager>())
        for (const auto& [type, amount] : rewards) wallet->ModifyCurrency(type, amount, false, true);
    co_return rewards;
}

void PunchKingDungeonManager::IncrementShopPurchaseCount(int32_t itemId) {
    if (!_saveData) return;
    AddTo(_saveData->dailyShopPurchases, itemId);
    StartSave();
}

void PunchKingDungeonManager::IncrementSeasonShopPurchaseCount(int32_t itemId) {
    if (!_saveData) return;
    AddTo(_saveData->seasonalShopPurchases, itemId);
    StartSave();
}

void PunchKingDungeonManager::MarkWeeklyRankRewardClaimed() {
    if (!_saveData) return;
    // Stays set until ProcessWeeklyResetAsync clears it for the new week.
    _saveData->weeklyRankRewardClaimed = true;
    StartSave();
}

}  // namespace cb
