/*
 * Holds the player's race tower progress, daily counters and reward tables, and works out the
 * badges that follow from them. Start-up loads the save document first, hands it to the buff,
 * achievement and shop services, then loads a first set of tables if the content is unlocked. The
 * floors, buffs and clear rewards wait for EnsureDataLoadedAsync, which a game start calls.
 * Progress and daily records are kept per race and made when first asked for. Loading tables or
 * buying a challenge ends with a badge refresh, as badges are computed from this state and not
 * updated piece by piece.
 */
#include "modes/race_tower/race_tower_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/managers/managers.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/log/log.h"
#include "engine/values/enum_names.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "modes/race_tower/race_tower_utility.h"
#include "player/currency/currency_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/progress_records.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"

namespace cb {
namespace {

// These constants register the manager and its save kind as a side effect of being constructed, so
// they must stay even though nothing here reads them.
const ManagerRegistration<RaceTowerManager> kRaceTowerRow("RaceTowerManager");
const SaveKindRecord<RaceTowerSaveData> kRaceTowerKind(ESaveDataType::RaceTower);
constexpr int kGatherPlace = 40;
const SaveGatherRegistration kGather(ESaveDataType::RaceTower, kGatherPlace,
                                     &GatherRecordOf<RaceTowerManager>);

// The placeholder takes the race's number here, unlike the settings keys for auto mode and the
// no-reward warning, which take its name.
constexpr const char* kLastEnteredKey = "RaceTower_LastEntered_{}";

}  // namespace

// The document starts out empty but not null, so progress can be read before the save has loaded.
// Each load has its own flight object; the full table load runs the smaller one inside itself, so
// the two must not share one.
RaceTowerManager::RaceTowerManager()
    : _saveData(std::make_shared<RaceTowerSaveData>()),
      _soLoad(new race_tower::SingleFlight()),
      _dataLoad(new race_tower::SingleFlight()),
      _weeklyCheck(new race_tower::SingleFlight()),
      _stageService(new RaceTowerStageService()),
      _buffService(new RaceTowerBuffService()),
      _achieveService(new RaceTowerAchieveService()),
      _shopService(new RaceTowerShopService()) {}

// Destroys the helpers the constructor made, skipping empty references, and leaves the base class
// for last.
void RaceTowerManager::OnDestroy() {
    for (engine::Object* owned : std::initializer_list<engine::Object*>{
             _soLoad.Get(), _dataLoad.Get(), _weeklyCheck.Get(), _stageService.Get(), _buffService.Get(),
             _achieveService.Get(), _shopService.Get()})
        if (owned) owned->Destroy();
    BaseManager::OnDestroy();
}

// The one place where the document is replaced. The three services are initialised again each
// time, as they would otherwise go on working with the previous document. A null document becomes
// an empty one, which keeps _saveData usable without checks.
void RaceTowerManager::AdoptSaveData(std::shared_ptr<RaceTowerSaveData> document) {
    _saveData = document ? std::move(document) : std::make_shared<RaceTowerSaveData>();
    _buffService->Initialize(_saveData);
    // The achievement service reads cleared floors through these callbacks, so it sees the
    // manager's current progress and not a copy. They capture this, so the service must not call
    // them once the manager is gone.
    _achieveService->Initialize(
        _saveData, [this](EUnitRaceType race) { return GetMaxClearedStage(race); },
        [this] { return GetMinClearedStageAcrossAllRaces(); });
    _shopService->Initialize(_saveData);
}

// The order matters: the daily reset works on the loaded document, and the badge nodes must be
// registered before the tables load, because that load ends by setting badges.
engine::Task<> RaceTowerManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    co_await LoadSaveDataAsync();
    CheckAndProcessDailyReset();
    RegisterRedDotNodes();
    auto gate = Managers::Find<ContentUnlockManager>();
    // While the content is locked the tables are left out. OnContentUnlocked loads them when the
    // unlock comes, so a locked player pays nothing for them at start-up.
    if (gate && gate->IsContentUnlocked(EContentType::Dungeon_RaceTower)) co_await LoadSoDataAsync();
    // Guards against a second initialisation subscribing the same handlers again, which would run
    // them twice per event. Cleanup clears the flag along with the subscriptions.
    if (!_subscribed) {
        EventManager::Subscribe<TimeEventData>(GameEventType::DailyReset, this,
                                               &RaceTowerManager::OnDailyReset);
        EventManager::Subscribe<ContentUnlockEventData>(GameEventType::ContentUnlocked, this,
                                                        &RaceTowerManager::OnContentUnlocked);
        _subscribed = true;
    }
}

void RaceTowerManager::Cleanup() {
    ExitFastAutoProgress();
    // With both flags down, the next request loads the tables again instead of returning early.
    _soDataLoaded = _dataSosLoaded = false;
    _claimableServerPrize.clear();
    if (_subscribed) {
        EventManager::Unsubscribe<TimeEventData>(GameEventType::DailyReset, this,
                                                 &RaceTowerManager::OnDailyReset);
        EventManager::Unsubscribe<ContentUnlockEventData>(GameEventType::ContentUnlocked, this,
                                                          &RaceTowerManager::OnContentUnlocked);
        _subscribed = false;
    }
    _stageService->Cleanup();
    BaseManager::Cleanup();
}

// A new player's document starts with this week's rank check done: no buffs for a week not played.
engine::Task<> RaceTowerManager::LoadSaveDataAsync() {
    std::shared_ptr<RaceTowerSaveData> stored;
    if (auto saves = Managers::Find<SaveDataManager>()) {
        try {
            stored = co_await saves->LoadDataAsync<RaceTowerSaveData>(ESaveDataType::RaceTower);
        } catch (const std::exception& error) {
            engine::Log::Warn("the race tower progress did not load: {}", error.what());
        }
    }
    if (!stored) {
        stored = std::make_shared<RaceTowerSaveData>();
        stored->lastWeeklyRankCheckTime = PackDate(race_tower::Now());
    }
    // Reached whether a save was found or a new one made, so the services are set up either way.
    AdoptSaveData(std::move(stored));
}

// The event also comes for other content and may report a lock, so both fields are checked before
// loading.
void RaceTowerManager::OnContentUnlocked(const ContentUnlockEventData& data) {
    if (data.ContentType != EContentType::Dungeon_RaceTower || !data.IsUnlocked) return;
    LoadSoDataQuietlyAsync().Forget();
}

// Wraps the load for callers that do not await it. Nobody would be there to receive an exception,
// so it is logged here.
engine::Task<> RaceTowerManager::LoadSoDataQuietlyAsync() {
    try {
        co_await LoadSoDataAsync();
    } catch (const std::exception& error) {
        engine::Log::Warn("the race tower tables did not load: {}", error.what());
    }
}

// ---- Tables

engine::Task<> RaceTowerManager::LoadSoDataAsync() {
    // The flag is raised only at the end of a load step that ran through, so after a failure this
    // shortcut stays closed and a later call tries again.
    if (_soDataLoaded) co_return;
    co_await _soLoad->RunAsync([this] { return LoadSoDataStepAsync(); });
}

// Loads what the badges need: the open days, the server prize rows, the achievements and the shop.
// The refresh comes last because it asks the weekly service and the achievement service.
engine::Task<> RaceTowerManager::LoadSoDataStepAsync() {
    _weeklyOpenService.Initialize();
    SetServerPriceRows(
        race_tower_tables::LoadRowTable<RaceTowerServerPriceDataSO>(race_tower_tables::kServerPrice));
    co_await _achieveService->LoadAchieveDataAsync();
    co_await _shopService->LoadShopDataAsync();
    _soDataLoaded = true;
    RefreshRedDots();
}

// Has to be awaited before floor, buff, rank reward or clear reward data is used. After the first
// success it returns at once.
engine::Task<> RaceTowerManager::EnsureDataLoadedAsync() {
    if (_dataSosLoaded) co_return;
    co_await _dataLoad->RunAsync([this] { return LoadDataStepAsync(); });
}

// Builds on the smaller table set, so that one is awaited first. A caller therefore needs only
// EnsureDataLoadedAsync to have both.
engine::Task<> RaceTowerManager::LoadDataStepAsync() {
    co_await LoadSoDataAsync();
    co_await _stageService->InitializeAsync();
    std::vector<RaceTowerBuffDataSO> buffs =
        race_tower_tables::LoadRowTable<RaceTowerBuffDataSO>(race_tower_tables::kBuff);
    SetRankRewardRows(
        race_tower_tables::LoadRowTable<RaceTowerRankRewardDataSO>(race_tower_tables::kRankReward));
    // The loader may come back with nothing, in which case the clear reward rows already held are
    // kept.
    if (auto rows = race_tower_tables::LoadTextTable<RaceTowerRewardDataData>(
            race_tower_tables::kReward, race_tower_tables::Fallback::WhenEmpty))
        SetRewardRows(std::move(*rows));
    _buffService->LoadBuffData(std::move(buffs));
    _dataSosLoaded = true;
    RefreshRedDots();
}

// Replaces the whole table, so pointers handed out earlier by GetRewardData no longer hold after
// this.
void RaceTowerManager::SetRewardRows(std::vector<RaceTowerRewardDataData> rows) {
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.stageID < b.stageID; });
    _rewardDataList = std::move(rows);
}

void RaceTowerManager::SetRankRewardRows(std::vector<RaceTowerRankRewardDataSO> rows) {
    // Sorting before grouping puts each race's rows in rank order: rows of one race starting at 11
    // and 1 are stored as 1, 11.
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.rankStart < b.rankStart; });
    // Without the clear, a second load would append every row again to its race's list.
    _rankRewardDataDict.clear();
    for (const RaceTowerRankRewardDataSO& row : rows) _rankRewardDataDict[row.unitRaceType].push_back(row);
}

void RaceTowerManager::SetServerPriceRows(std::vector<RaceTowerServerPriceDataSO> rows) {
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.stage < b.stage; });
    _serverPriceList = std::move(rows);
}

// ---- Progress

const RaceTowerProgressSaveData* RaceTowerManager::FindProgress(EUnitRaceType race) const {
    // Looks without creating, so const readers can use it; null means that the race has no record
    // yet.
    for (const RaceTowerProgressSaveData& record : _saveData->progressList)
        if (record.raceType == static_cast<int32_t>(race)) return &record;
    return nullptr;
}

// A new record starts with no floor cleared. Use the reference at once and do not keep it, since
// adding another race's record may move the list's contents.
RaceTowerProgressSaveData& RaceTowerManager::GetOrCreateProgress(EUnitRaceType race) {
    for (RaceTowerProgressSaveData& record : _saveData->progressList)
        if (record.raceType == static_cast<int32_t>(race)) return record;
    _saveData->progressList.push_back({static_cast<int32_t>(race), 0});
    return _saveData->progressList.back();
}

int32_t RaceTowerManager::GetMaxClearedStage(EUnitRaceType race) {
    // Reading a race without a record adds an empty one to the document in memory, but does not
    // start a save.
    return GetOrCreateProgress(race).maxClearedStage;
}

void RaceTowerManager::SetMaxClearedStage(int32_t race, int32_t stageId) {
    RaceTowerProgressSaveData& record = GetOrCreateProgress(static_cast<EUnitRaceType>(race));
    // Progress only goes up. Clearing floor 5 again after floor 8 changes nothing and starts no
    // save.
    if (record.maxClearedStage >= stageId) return;
    record.maxClearedStage = stageId;
    StartSave();
}

// The result is 0 when no race has a record.
int32_t RaceTowerManager::GetMaxClearedStageAcrossAllRaces() const {
    int32_t highest = 0;
    for (const RaceTowerProgressSaveData& record : _saveData->progressList)
        highest = std::max(highest, record.maxClearedStage);
    return highest;
}

// Goes through the fixed list of races and not through the records, so a race without a record
// counts as 0. Races at 12 and 8 beside one never played give 0, not 8.
int32_t RaceTowerManager::GetMinClearedStageAcrossAllRaces() const {
    int32_t lowest = INT32_MAX;
    for (EUnitRaceType race : RaceTowerUtility::AllRaceTypes) {
        const RaceTowerProgressSaveData* record = FindProgress(race);
        lowest = std::min(lowest, record ? record->maxClearedStage : 0);
    }
    return lowest;
}

// The pointer leads into the manager's own list and is null for an unknown floor. Copy the row if
// it has to outlive a table reload or a wait.
const RaceTowerRewardDataData* RaceTowerManager::GetRewardData(int32_t stageId) const {
    for (const RaceTowerRewardDataData& row : _rewardDataList)
        if (row.stageID == stageId) return &row;
    return nullptr;
}

// ---- Daily counters

RaceTowerDailySaveData& RaceTowerManager::GetOrCreateDailyData(int32_t race) {
    // One record per race holds the day's used challenges, used rewards and extra purchases. As
    // with progress, asking for a missing one adds it in memory without saving, and the reference
    // should not be kept across a wait.
    for (RaceTowerDailySaveData& record : _saveData->dailyDataList)
        if (record.raceType == race) return record;
    RaceTowerDailySaveData record;
    record.raceType = race;
    // Stamped with the current date, so a record made today does not look like one left from an
    // earlier day.
    record.lastResetTime = PackDate(race_tower::Now());
    _saveData->dailyDataList.push_back(record);
    return _saveData->dailyDataList.back();
}

int32_t RaceTowerManager::GetRemainingChallengeCount(int32_t race) {
    return MaxDailyChallenge - GetOrCreateDailyData(race).usedChallengeCount;
}
bool RaceTowerManager::CanChallenge(int32_t race) {
    // The document stores what was used, not what is left, so a fresh record starts the day with
    // the full allowance.
    return GetOrCreateDailyData(race).usedChallengeCount < MaxDailyChallenge;
}
int32_t RaceTowerManager::GetRemainingRewardCount(int32_t race) {
    return MaxDailyReward - GetOrCreateDailyData(race).usedRewardCount;
}
bool RaceTowerManager::CanClaimReward(int32_t race) {
    return GetOrCreateDailyData(race).usedRewardCount < MaxDailyReward;
}
int32_t RaceTowerManager::GetAdditionalPurchaseCount(int32_t race) {
    return GetOrCreateDailyData(race).additionalPurchaseCount;
}
int32_t RaceTowerManager::GetRemainingAdditionalPurchaseCount(int32_t race) {
    return MaxAdditionalPurchase - GetOrCreateDailyData(race).additionalPurchaseCount;
}
// The race is ignored and the price is flat, so a second purchase costs the same as the first.
int32_t RaceTowerManager::GetAdditionalPurchasePrice(int32_t) const { return AdditionalPurchaseBasePrice; }
bool RaceTowerManager::CanAdditionalPurchase(int32_t race) {
    return GetOrCreateDailyData(race).additionalPurchaseCount < MaxAdditionalPurchase;
}

// An extra challenge gives back one challenge of the day; it never raises the day's limit.
engine::Task<bool> RaceTowerManager::ExecuteAdditionalPurchaseAsync(int32_t race) {
    // The checks run before any change, and the gems are taken before the counters move, so each
    // refusal returns false with the day's record as it was.
    if (!CanAdditionalPurchase(race)) co_return false;
    auto wallet = Managers::Find<CurrencyManager>();
    const int32_t price = GetAdditionalPurchasePrice(race);
    if (!wallet || !wallet->CanAfford(ECurrencyType::Gem, price, false)) co_return false;
    // The wallet can still turn the payment down after CanAfford agreed, so its result is checked
    // before a challenge is given back.
    if (!wallet->ModifyCurrency(ECurrencyType::Gem, -price, false, true)) co_return false;
    RaceTowerDailySaveData& daily = GetOrCreateDailyData(race);
    daily.additionalPurchaseCount += 1;
    // Two used challenges become one. The lower bound of 0 keeps the remaining count from rising
    // above MaxDailyChallenge.
    daily.usedChallengeCount = std::clamp(daily.usedChallengeCount - 1, 0, MaxDailyChallenge);
    co_await race_tower::SaveDocumentAsync(_saveData);
    RefreshRedDots();
    co_return true;
}

// Stores today's text for the race, which switches its challenge badge off at the next
// RefreshRedDots; nothing is refreshed here.
void RaceTowerManager::MarkEnteredTodayForRace(int32_t race) {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    if (!settings) return;
    settings->SetString(fmt::format(kLastEnteredKey, race), race_tower::TodayText());
    settings->Flush();
}

bool RaceTowerManager::HasEnteredTodayForRace(int32_t race) const {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    // Text from an earlier day does not match, so the mark lapses without being cleared. Without a
    // settings store, the race counts as not entered.
    return settings && settings->GetString(fmt::format(kLastEnteredKey, race)) == race_tower::TodayText();
}

// ---- Badges

void RaceTowerManager::RegisterRedDotNodes() {
    // Builds the badge tree from the top down, each node naming its parent: the tower, then
    // ranking, achievements and one node per race, with challenge and sweep under each race. The
    // keys are put together the same way in the refresh methods, so a change to one has to be made
    // in the others.
    auto badges = Managers::Find<RedDotManager>();
    if (!badges) return;
    badges->AddNode(RedDotKeyRaceTower, "종족 던전", "Lobby.Dungeon");
    badges->AddNode(RedDotKeyRanking, "종족던전 랭킹", RedDotKeyRaceTower);
    badges->AddNode(RedDotKeyAchieve, "종족던전 업적", RedDotKeyRaceTower);
    for (EUnitRaceType race : RaceTowerUtility::AllRaceTypes) {
        const std::string name = engine::EnumName(race);
        const std::string node = RedDotKeyChallengePrefix + name;
        badges->AddNode(node, fmt::format("종족던전 {}", name), RedDotKeyRaceTower);
        badges->AddNode(node + RedDotKeyChallengeSuffix, fmt::format("{} 도전", name), node);
        badges->AddNode(node + RedDotKeySweepSuffix, fmt::format("{} 소탕", name), node);
        badges->AddNode(RedDotKeyRankingPrefix + name, fmt::format("{} 랭킹보상", name), RedDotKeyRanking);
        badges->AddNode(RedDotKeyAchievePrefix + name, fmt::format("{} 업적", name), RedDotKeyAchieve);
    }
}

void RaceTowerManager::RefreshRedDots() {
    auto badges = Managers::Find<RedDotManager>();
    if (!badges) return;
    // The weekday is read once, so all races in this pass are judged by the same day.
    const int weekday = static_cast<int>(race_tower::Now().WeekDay());
    bool anyRanking = false, anyAchieve = false;
    for (EUnitRaceType race : RaceTowerUtility::AllRaceTypes) {
        const auto number = static_cast<int32_t>(race);
        const std::string node = RedDotKeyChallengePrefix + engine::EnumName(race);
        const bool open = _weeklyOpenService.IsRaceOpenToday(race, weekday);
        // The challenge badge needs three things: the race is open today, at least one challenge
        // is left, and the player has not entered that race today. One visit turns it off even
        // with challenges left.
        const bool challenge =
            open && GetRemainingChallengeCount(number) >= 1 && !HasEnteredTodayForRace(number);
        // A sweep needs a floor already cleared, so a race still at floor 0 shows no sweep badge
        // even with all its rewards unused.
        const bool sweep = open && CanClaimReward(number) && GetMaxClearedStage(race) > 0;
        badges->SetRedDotActive(node + RedDotKeyChallengeSuffix, challenge);
        badges->SetRedDotActive(node + RedDotKeySweepSuffix, sweep);
        // These two gather over all races and set the shared ranking and achievement nodes after
        // the loop. The nodes of single races are left to the two tab methods below.
        anyRanking = anyRanking || HasClaimableServerPrize(race);
        anyAchieve = anyAchieve || _achieveService->HasAnyClaimable(race);
    }
    badges->SetRedDotActive(RedDotKeyRanking, anyRanking);
    badges->SetRedDotActive(RedDotKeyAchieve, anyAchieve);
}

// Sets one achievement badge per race, which RefreshRedDots does not do, so a change in what can
// be claimed needs both calls to show everywhere.
void RaceTowerManager::RefreshAchieveTabRedDots() {
    auto badges = Managers::Find<RedDotManager>();
    if (!badges) return;
    for (EUnitRaceType race : RaceTowerUtility::AllRaceTypes)
        badges->SetRedDotActive(RedDotKeyAchievePrefix + engine::EnumName(race),
                                _achieveService->HasAnyClaimable(race));
}

// Does the same for the ranking tabs, from the server prizes waiting for each race. Cleanup
// empties those prizes, so a refresh after it finds none until they are filled again.
void RaceTowerManager::RefreshRankingTabRedDots() {
    auto badges = Managers::Find<RedDotManager>();
    if (!badges) return;
    for (EUnitRaceType race : RaceTowerUtility::AllRaceTypes)
        badges->SetRedDotActive(RedDotKeyRankingPrefix + engine::EnumName(race),
                                HasClaimableServerPrize(race));
}

}  // namespace cb
