// The gather of all game data: a current record of every gathered kind from the live managers,
// for the tutorial's save of everything at the end of its blocks.
#include "engine/records/record_json.h"
#include "engine/tasks/waits.h"
#include "player/currency/currency_manager.h"
#include "player/currency/currency_save_data.h"
#include "player/profile/player_data_manager.h"
#include "player/save/progress_records.h"
#include "player/save/save_data_manager.h"

namespace cb {

namespace {

using engine::AnyRecord;

template <typename T>
AnyRecord Share(T record) {
    return engine::ShareRecord(std::make_shared<T>(std::move(record)));
}

}  // namespace

engine::Task<SaveDataManager::RecordMap> SaveDataManager::CollectAllGameDataAsync() {
    RecordMap gathered;
    const int64_t now = PackDate(RecordNow());
    auto profile = Managers::Find<PlayerDataManager>();
    auto wallet = Managers::Find<CurrencyManager>();

    if (profile) {
        PlayerSaveDataType player;
        player.level = profile->CurrentLevel;
        player.exp = profile->CurrentExp;
        player.cumulativeLoginDays = profile->CumulativeLoginDays;
        player.lastLoginDate =
            profile->LastLoginDate == engine::DateTime::MinValue() ? 0 : PackDate(profile->LastLoginDate);
        player.lastSaveTime = now;
        player.totalGamePlayCount = profile->TotalGamePlayCount;
        gathered[ESaveDataType::Player] = Share(player);
        gathered[ESaveDataType::StagePlayTimeRecord] = engine::ShareRecord(profile->GetStagePlayTimeRecord());
    }
    // The full record: the gathered one replaces the stored wallet, so it must carry every
    // currency, those without a field of their own included.
    if (wallet) gathered[ESaveDataType::Currency] = Share(wallet->BuildFullCurrencySaveData());

    // Progress is assembled only with the stage unlock service and the content gate, which are not
    // part of the game yet; until then the cached record, which the profile shares, stays in force.

    if (profile) {
        auto cached = co_await LoadDataAsync<RewardsSaveDataType>(ESaveDataType::Rewards);
        RewardsSaveDataType rewards;
        rewards.claimedTreasureBoxes = profile->GetClaimedTreasureBoxesForSave();
        for (const LevelUpRecord& record : profile->GetPendingLevelUpRewards())
            rewards.pendingLevelUpRewards.emplace_back(record);
        for (EUnitType unit : profile->GetPendingUnlockedUnits())
            rewards.pendingUnlockedUnits.push_back(static_cast<int32_t>(unit));
        if (cached) {
            rewards.freeRewardStates = cached->freeRewardStates;
            rewards.claimedGemFirstPurchaseItemIds = cached->claimedGemFirstPurchaseItemIds;
        }
        gathered[ESaveDataType::Rewards] = Share(std::move(rewards));
    }
    gathered[ESaveDataType::System] = Share(SystemSaveDataType{});
    // The other kinds come from their own managers as those become part of the game.
    co_await engine::NextFrame();
    co_return gathered;
}

engine::Task<bool> SaveDataManager::SaveAllDataAsync() {
    if (!_isInitialized || IsSavingBlocked) co_return false;
    RecordMap gathered = co_await CollectAllGameDataAsync();
    co_return co_await SaveMultipleDataAsync(std::move(gathered));
}

engine::Task<bool> SaveDataManager::SaveAllDataParallelAsync() {
    if (!_isInitialized || IsSavingBlocked) co_return false;
    RecordMap gathered = co_await CollectAllGameDataAsync();
    for (auto& [kind, record] : gathered) SaveDataAsync(kind, record).Forget();
    co_return true;
}

}  // namespace cb
