// The starting records of a new account and of a reset, and the deletion of saved kinds.
#include <memory>

#include "core/data/balance_data_manager.h"
#include "engine/records/record_json.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "player/currency/currency_manager.h"
#include "player/currency/currency_save_data.h"
#include "player/profile/player_save_data.h"
#include "player/save/progress_records.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_kinds.h"
#include "player/tables/currency_tables.h"

namespace cb {

namespace {

using engine::AnyRecord;
using engine::Json;
using engine::Task;

constexpr int kDeleteCloudDelayMs = 50;
constexpr int kFirstNormalStage = 2001;
constexpr int kFirstEliteStage = 3001;

// Records whose features keep their own types are written as documents of the same shape; the
// cache decodes them into the feature's record when the feature first reads its kind.
AnyRecord Document(Json document) { return engine::ShareRecord(std::make_shared<Json>(std::move(document))); }

// The elements of an initializer list are const, so each value is copied into the object, even one
// that the caller moved into the list.
Json Members(std::initializer_list<std::pair<std::string_view, Json>> members) {
    Json out = Json::MakeObject();
    for (const auto& [name, value] : members) out[name] = value;
    return out;
}

// The first normal stage is both unlocked and selected. The elite stage is only selected: it does
// not go into the list of unlocked normal stages.
ProgressSaveDataType StartingProgress() {
    ProgressSaveDataType progress;
    progress.unlockedNormalStages = {kFirstNormalStage};
    progress.lastSelectedNormalStageID = kFirstNormalStage;
    progress.lastSelectedEliteStageID = kFirstEliteStage;
    return progress;
}

// The reset date is stored as day-only text, not as a packed date like the times in the other
// starting records.
Json StartingStaminaPurchase() {
    return Members({{"dailyRecords", Json::MakeArray()},
                    {"stackedGemPurchaseCount", 5},
                    {"lastStackResetDate", *RecordNow().Format("yyyy-MM-dd")}});
}

Json StartingHordeDungeon() {
    constexpr int kFirstTheme = 40;
    constexpr int kThemeCount = 5;
    // Read once before the loop, so the first and last play times are equal in all the themes.
    int64_t now = PackDate(engine::DateTime::SystemUtcNow());
    Json themes = Json::MakeArray();
    // Theme number and stage advance together: i = 0 gives theme 40 with stage 4001, and i = 4
    // gives theme 44 with stage 4401.
    for (int i = 0; i < kThemeCount; ++i)
        themes.Push(Members({{"themeNumber", kFirstTheme + i},
                             {"highestStageID", 4001 + 100 * i},
                             {"firstPlayTime", now},
                             {"lastPlayTime", now}}));
    return Members({{"themeProgresses", std::move(themes)},
                    {"dailyChallenges", Members({{"currentChallenges", 3}, {"maxChallenges", 3}})},
                    {"weeklyRewardReset", Members({{"weeklyRewardStatus", Json::MakeArray()}})},
                    {"themeRotationBaseDate", PackDate(engine::DateTime::Make(2025, 9, 22))},
                    {"currentSelectedTheme", kFirstTheme}});
}

// The names are the document's keys, so they must match the fields that the feature's record
// reads. Each listed unit starts at level 1.
Json StartingUnits() {
    Json units = Json::MakeObject();
    for (const char* field :
         {"archonLevel", "carrierLevel", "dragoonLevel", "drFrostLevel", "marauderLevel", "templerLevel",
          "turretLevel", "vesselLevel", "ninjaLevel", "thorLevel", "airManLevel"})
        units[field] = 1;
    return units;
}

// Nothing is owned or worn yet, but the enhancement list already has a row at level 0 for each
// slot type from 0 to 5.
Json StartingEquipment() {
    constexpr int kSlotTypes = 6;
    Json enhancement = Json::MakeArray();
    for (int slot = 0; slot < kSlotTypes; ++slot)
        enhancement.Push(Members({{"equipmentType", slot}, {"enhancementLevel", 0}}));
    return Members({{"equippedEquipments", Json::MakeArray()},
                    {"inventoryEquipments", Json::MakeArray()},
                    {"enhancementData", std::move(enhancement)}});
}

// The tutorial's stage is the same constant that StartingProgress unlocks, so the two records
// agree on where a new player begins.
Json StartingTutorial() {
    return Members({{"currentStep", 0},
                    {"isCompleted", false},
                    {"completedSteps", Json::MakeArray()},
                    {"currentStageForTutorial", kFirstNormalStage}});
}

Json StartingArk() {
    Json slots = Json::MakeArray();
    // Slots 0 to 4 are unlocked; the hero placed below in slot 2 must stay within that range.
    for (int i = 0; i < 5; ++i) slots.Push(i);
    Json equipped = Json::MakeArray();
    equipped.Push(Members({{"slotIndex", 2}, {"unitType", 0}}));  // the hero
    return Members({{"unlockedUnitSlots", std::move(slots)}, {"equippedUnits", std::move(equipped)}});
}

Json StartingNewbieTraining() {
    // Only the day is packed, without the time of day, so accounts started on the same day get the
    // same start date.
    return Members({{"eventStartDate", PackDate(RecordNow().Date())},
                    {"totalPassExp", 0},
                    {"isPremiumUnlocked", false},
                    {"questProgress", Json::MakeArray()},
                    {"claimedMilestoneIndices", Json::MakeArray()},
                    {"claimedPremiumMilestoneIndices", Json::MakeArray()}});
}

}  // namespace

CurrencySaveDataType SaveDataManager::GenerateDefaultCurrencyData() {
    // The start settings come from the server's balance tables only; without them the built-in
    // values, which the packed tables repeat, apply.
    CurrencyTables tables;
    // Without the manager the tables stay empty, and each lookup below returns its last argument.
    if (auto balance = Managers::Find<BalanceDataManager>())
        tables = LoadCurrencyTables([&](std::string_view name) { return balance->LoadBalanceData(name); },
                                    nullptr);
    const std::vector<CurrencySettingsDataSO>& settings = tables.currencySettings;
    const std::vector<StaminaSettingDataSO>& stamina = tables.staminaSettings;
    CurrencySaveDataType wallet;
    // A GOLD_START row with defaultValue 500 gives 500 gold; with no such row the wallet starts
    // with 1000. The other amounts are found in the same way.
    wallet.gold = GetCurrencySettingValue(settings, "GOLD_START", 1000);
    wallet.gem = GetCurrencySettingValue(settings, "GEM_START", 10);
    wallet.revivalInjection = GetCurrencySettingValue(settings, "REVIVAL_START", 3);
    wallet.turretKit = GetCurrencySettingValue(settings, "TURRETKIT_START", 75);
    wallet.marineKit = GetCurrencySettingValue(settings, "MARINEKIT_START", 10);
    wallet.stamina = GetStaminaSettingValue(stamina, EStaminaSettingID::START_STAMINA, 20);
    wallet.maxStamina = GetStaminaSettingValue(stamina, EStaminaSettingID::MAX_STAMINA, 30);
    wallet.lastStaminaUpdate = PackDate(RecordNow());
    return wallet;
}

PlayerSaveDataType SaveDataManager::GenerateDefaultPlayerData() {
    PlayerSaveDataType player;
    player.level = 1;
    player.exp = 0;
    player.cumulativeLoginDays = 0;
    player.lastLoginDate = PackDate(RecordNow());
    // Copied rather than read from the clock again, so the two times are exactly equal in a new
    // record.
    player.lastSaveTime = player.lastLoginDate;
    return player;
}

// The one place where a starting record enters the cache. With queue set it goes through
// StoreInCacheAndQueue; otherwise it is written to the cache alone and this call queues no upload.
// The records version is bumped on both paths.
void SaveDataManager::CacheAndQueueStartingRecord(ESaveDataType kind, AnyRecord record, bool queue) {
    if (queue)
        StoreInCacheAndQueue(kind, std::move(record));
    else
        _cachedData[kind] = std::move(record);
    _recordsVersion.Bump();
}

// Used by LoadAllDataForNewAccountAsync. The kinds queued here must include the three that
// SaveNewAccountInitialDataAsync checks after its upload, or that check would pass without them
// ever having been queued.
void SaveDataManager::InitializeAllDefaultDataInMemory() {
    // Queued as well as cached: a first upload that fails is then retried by the auto-save, and
    // the next start does not find an account without its required documents.
    constexpr bool kQueue = true;
    CacheAndQueueStartingRecord(ESaveDataType::Currency, engine::ShareRecord(GenerateDefaultCurrencyData()),
                                kQueue);
    CacheAndQueueStartingRecord(ESaveDataType::Player, engine::ShareRecord(GenerateDefaultPlayerData()),
                                kQueue);
    CacheAndQueueStartingRecord(ESaveDataType::Progress, engine::ShareRecord(StartingProgress()), kQueue);
    CacheAndQueueStartingRecord(ESaveDataType::StaminaPurchase, Document(StartingStaminaPurchase()), kQueue);
    CacheAndQueueStartingRecord(ESaveDataType::HordeDungeon, Document(StartingHordeDungeon()), kQueue);
    CacheAndQueueStartingRecord(ESaveDataType::Units, Document(StartingUnits()), kQueue);
    CacheAndQueueStartingRecord(
        ESaveDataType::Hero, Document(Members({{"currentRankID", 1}, {"upgradeOptions", Json::MakeArray()}})),
        kQueue);
    CacheAndQueueStartingRecord(ESaveDataType::Equipment, Document(StartingEquipment()), kQueue);
    CacheAndQueueStartingRecord(ESaveDataType::Tutorial, Document(StartingTutorial()), kQueue);
    CacheAndQueueStartingRecord(ESaveDataType::Rewards, engine::ShareRecord(RewardsSaveDataType{}), kQueue);
    CacheAndQueueStartingRecord(ESaveDataType::Ark, Document(StartingArk()), kQueue);
}

// Decides whether the account is really new by loading first: records found on the server are kept
// as they are, and the starting records are made only on the other path.
Task<bool> SaveDataManager::LoadAllDataForNewAccountAsync() {
    try {
        bool ok = co_await LoadAllDataFromServerOnceAsync();
        // A successful load is not enough, because a new account can answer with no records at
        // all; the cache must hold something too.
        if (ok && !_cachedData.empty()) {
            IsDataLoaded = true;
            MarkCurrencyDataAppliedForNewAccount();
            co_return true;
        }
        InitializeAllDefaultDataInMemory();
        IsDataLoaded = true;
        // Tells SaveNewAccountInitialDataAsync that there are starting records to upload. It is
        // not set for an account whose records were loaded.
        _isNewAccountPendingSave = true;
        MarkCurrencyDataAppliedForNewAccount();
        co_return true;
    } catch (const engine::TaskCanceled&) {
        // This handler stands first so that a cancellation reaches the caller and is not turned
        // into a plain false by the general handler below.
        throw;
    } catch (const std::exception&) {
        IsDataLoaded = false;
        co_return false;
    }
}

void SaveDataManager::MarkCurrencyDataAppliedForNewAccount() {
    if (auto wallet = Managers::Find<CurrencyManager>()) wallet->MarkServerDataApplied();
}

// Second half of the new-account start, to be called after LoadAllDataForNewAccountAsync. With
// nothing pending it returns true without an upload.
Task<bool> SaveDataManager::SaveNewAccountInitialDataAsync() {
    if (!_isNewAccountPendingSave) co_return true;
    // Cleared before the upload is awaited, so a second call made in the meantime does not start
    // another one.
    _isNewAccountPendingSave = false;
    // The starting records are queued; when this upload fails they stay queued for the auto-save.
    co_await SaveImmediateAsync();
    bool stored = true;
    // Success is read from the queue: a kind that is no longer queued counts as stored. Only these
    // three decide the result, so Units still waiting in the queue does not make it false.
    for (ESaveDataType kind : {ESaveDataType::Currency, ESaveDataType::Player, ESaveDataType::Progress})
        stored = stored && !IsQueued(kind);
    co_return stored;
}

// The reset's counterpart to InitializeAllDefaultDataInMemory. It caches without queueing, and
// leaves out Currency, Progress, StaminaPurchase and HordeDungeon because
// SaveEssentialInitialDataAsync has just saved them itself.
void SaveDataManager::InitializeDefaultDataInMemory() {
    constexpr bool kCacheOnly = false;
    CacheAndQueueStartingRecord(ESaveDataType::Player, engine::ShareRecord(GenerateDefaultPlayerData()),
                                kCacheOnly);
    CacheAndQueueStartingRecord(ESaveDataType::Units, Document(StartingUnits()), kCacheOnly);
    CacheAndQueueStartingRecord(
        ESaveDataType::Hero, Document(Members({{"currentRankID", 1}, {"upgradeOptions", Json::MakeArray()}})),
        kCacheOnly);
    CacheAndQueueStartingRecord(ESaveDataType::Equipment, Document(StartingEquipment()), kCacheOnly);
    CacheAndQueueStartingRecord(ESaveDataType::Tutorial, Document(StartingTutorial()), kCacheOnly);
    CacheAndQueueStartingRecord(ESaveDataType::Rewards, engine::ShareRecord(RewardsSaveDataType{}),
                                kCacheOnly);
    CacheAndQueueStartingRecord(ESaveDataType::NewbieTraining, Document(StartingNewbieTraining()),
                                kCacheOnly);
}

Task<> SaveDataManager::SaveEssentialInitialDataAsync() {
    // The four records are collected first so that they go out in a single save call.
    RecordMap essential;
    essential[ESaveDataType::Currency] = engine::ShareRecord(GenerateDefaultCurrencyData());
    essential[ESaveDataType::Progress] = engine::ShareRecord(StartingProgress());
    essential[ESaveDataType::StaminaPurchase] = Document(StartingStaminaPurchase());
    essential[ESaveDataType::HordeDungeon] = Document(StartingHordeDungeon());
    // Awaited before the remaining defaults are cached, so an exception from the save skips both
    // them and the loaded flag.
    co_await SaveMultipleDataAsync(std::move(essential));
    InitializeDefaultDataInMemory();
    IsDataLoaded = true;
}

Task<bool> SaveDataManager::DeleteDataAsync(ESaveDataType kind) {
    if (!_isInitialized) co_return false;
    try {
        // The cloud step comes first: if it throws, the cached record stays in place and the
        // caller gets false.
        co_await DeleteCloudDataAsync(kind);
        _cachedData.Erase(kind);
        _recordsVersion.Bump();
        co_return true;
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception&) {
        co_return false;
    }
}

Task<> SaveDataManager::DeleteCloudDataAsync(ESaveDataType kind) {
    // The server keeps every document; a reset replaces the essential ones by uploading them.
    (void)GetSaveKey(kind);
    co_await engine::DelayMs(kDeleteCloudDelayMs);
}

// Runs DeleteDataAsync for each declared kind and waits for all of them. The result is true only
// when each one succeeded.
Task<bool> SaveDataManager::DeleteAllDataAsync() {
    if (!_isInitialized) co_return false;
    std::vector<Task<bool>> deletions;
    for (ESaveDataType kind : engine::EnumValues<ESaveDataType>()) deletions.push_back(DeleteDataAsync(kind));
    std::vector<bool> results = co_await engine::WhenAll(std::move(deletions));
    // Empties the cache whatever the single results were, so a kind whose deletion returned false
    // does not keep its old record in memory.
    _cachedData.Clear();
    _recordsVersion.Bump();
    // Stays false until a later step sets it; in a reset that is the end of
    // SaveEssentialInitialDataAsync.
    IsDataLoaded = false;
    bool all = true;
    for (bool ok : results) all = all && ok;
    co_return all;
}

// The order matters: the deletion clears the whole cache and the loaded flag, so running it after
// the new records were written would wipe them again.
Task<bool> SaveDataManager::ResetToDefaultAsync() {
    if (!_isInitialized) co_return false;
    try {
        // The returned bool is not used: the cache has been cleared either way, and the starting
        // records are written next.
        co_await DeleteAllDataAsync();
        co_await SaveEssentialInitialDataAsync();
        co_return true;
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception&) {
        co_return false;
    }
}

}  // namespace cb
