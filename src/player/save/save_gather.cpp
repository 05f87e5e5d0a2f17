// The gather of all game data: a current record of every gathered kind from the live managers,
// for the tutorial's save of everything at the end of its blocks.
#include "engine/records/record_json.h"
#include "engine/tasks/waits.h"
#include "player/currency/currency_manager.h"
#include "player/currency/currency_save_data.h"
#include "player/profile/player_data_manager.h"
#include "player/save/progress_records.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"

namespace cb {

namespace {

using engine::AnyRecord;

}  // namespace

// Merges this service's own steps with the registered ones and awaits them one after another. A
// step that returns an empty record leaves its kind out of the result, so a save of the gather
// does not touch what is cached for that kind.
engine::Task<SaveDataManager::RecordMap> SaveDataManager::CollectAllGameDataAsync() {
    // Counted while it runs, however it ends, so that the auto-save waits for its records.
    ++_gathersRunning;
    // The decrement sits in a destructor so that a step that throws lowers the count too; a count
    // left above zero would keep IsGathering true and hold the auto-save back for good.
    struct Counted {
        int& running;
        ~Counted() { --running; }
    } counted{_gathersRunning};
    RecordMap gathered;
    // Read once and handed to each step, so records that use it carry the same moment even when a
    // step suspends in between.
    const engine::DateTime reference = RecordNow();
    using Step = SavePassStep<SaveGatherStep>;
    std::vector<Step> own = {
        {ESaveDataType::Player, kGatherPlayerPlace, &GatherPlayerAsync},
        {ESaveDataType::StagePlayTimeRecord, kGatherPlayerPlace, &GatherStagePlayTimesAsync},
        {ESaveDataType::Currency, kGatherCurrencyPlace, &GatherCurrencyAsync},
        {ESaveDataType::Rewards, kGatherRewardsPlace,
         [this](engine::DateTime) { return GatherRewardsAsync(); }},
        {ESaveDataType::System, kGatherSystemPlace, &GatherSystemAsync},
    };
    for (const Step& step : MergeSaveSteps(std::move(own), RegisteredSaveGatherSteps()))
        if (AnyRecord record = co_await step.run(reference)) gathered[step.kind] = std::move(record);
    // Still counted here, so even a gather whose steps never suspend spans a frame.
    co_await engine::NextFrame();
    co_return gathered;
}

engine::Task<AnyRecord> SaveDataManager::GatherPlayerAsync(engine::DateTime reference) {
    auto profile = Managers::Find<PlayerDataManager>();
    if (!profile) co_return AnyRecord();
    PlayerSaveDataType player;
    player.level = profile->CurrentLevel;
    player.exp = profile->CurrentExp;
    player.cumulativeLoginDays = profile->CumulativeLoginDays;
    // MinValue means no login date is set and is stored as 0 instead of a packed date.
    player.lastLoginDate =
        profile->LastLoginDate == engine::DateTime::MinValue() ? 0 : PackDate(profile->LastLoginDate);
    player.lastSaveTime = PackDate(reference);
    player.totalGamePlayCount = profile->TotalGamePlayCount;
    co_return engine::ShareRecord(std::move(player));
}

engine::Task<AnyRecord> SaveDataManager::GatherStagePlayTimesAsync(engine::DateTime) {
    auto profile = Managers::Find<PlayerDataManager>();
    co_return profile ? engine::ShareRecord(profile->GetStagePlayTimeRecord()) : AnyRecord();
}

engine::Task<AnyRecord> SaveDataManager::GatherCurrencyAsync(engine::DateTime) {
    // The full record: the gathered one replaces the stored wallet, so it must carry every
    // currency, those without a field of their own included.
    auto wallet = Managers::Find<CurrencyManager>();
    co_return wallet ? engine::ShareRecord(wallet->BuildFullCurrencySaveData()) : AnyRecord();
}

// Built from two sources: claimed boxes, pending level-ups and pending units come from the live
// profile, the rest from the cached record, which is loaded first when absent.
engine::Task<AnyRecord> SaveDataManager::GatherRewardsAsync() {
    auto profile = Managers::Find<PlayerDataManager>();
    if (!profile) co_return AnyRecord();
    auto cached = co_await LoadDataAsync<RewardsSaveDataType>(ESaveDataType::Rewards);
    RewardsSaveDataType rewards;
    rewards.claimedTreasureBoxes = profile->GetClaimedTreasureBoxesForSave();
    for (const LevelUpRecord& record : profile->GetPendingLevelUpRewards())
        rewards.pendingLevelUpRewards.emplace_back(record);
    for (EUnitType unit : profile->GetPendingUnlockedUnits())
        rewards.pendingUnlockedUnits.push_back(static_cast<int32_t>(unit));
    // The gathered record replaces the whole cached one, so these two lists must be carried over
    // or a save would empty them. With no cached record they stay at their defaults.
    if (cached) {
        rewards.freeRewardStates = cached->freeRewardStates;
        rewards.claimedGemFirstPurchaseItemIds = cached->claimedGemFirstPurchaseItemIds;
    }
    co_return engine::ShareRecord(std::move(rewards));
}

// Reads no manager: the record always holds the default values.
engine::Task<AnyRecord> SaveDataManager::GatherSystemAsync(engine::DateTime) {
    co_return engine::ShareRecord(SystemSaveDataType{});
}

// True means the records are queued, not uploaded. Saving blocked during the gather, or an empty
// gather, gives false, as SaveMultipleDataAsync checks both again.
engine::Task<bool> SaveDataManager::SaveAllDataAsync() {
    if (!_isInitialized || IsSavingBlocked) co_return false;
    RecordMap gathered = co_await CollectAllGameDataAsync();
    co_return co_await SaveMultipleDataAsync(std::move(gathered));
}

// SaveDataAsync completes without suspending, so the records are queued on return although the
// tasks are forgotten. Their results are dropped, so an empty gather still gives true.
engine::Task<bool> SaveDataManager::SaveAllDataParallelAsync() {
    if (!_isInitialized || IsSavingBlocked) co_return false;
    RecordMap gathered = co_await CollectAllGameDataAsync();
    for (auto& [kind, record] : gathered) SaveDataAsync(kind, record).Forget();
    co_return true;
}

}  // namespace cb
