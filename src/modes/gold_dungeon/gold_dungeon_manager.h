// The gold dungeon: a ladder of stages that pay gold, each battle or quick clear for one gold
// ticket. Tickets come back to 2 on the first opening of a server day and are sold for gems and
// adverts, 5 of each a day. Stage ids run from 6001 and are shown as their number from 1; the Ark
// shares the ids, so a clear counts here only in the gold mode.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "battle/flow/tables/stage_rows.h"
#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/values/date_time.h"
#include "modes/gold_dungeon/dungeon_ticket_purchase.h"
#include "modes/gold_dungeon/gold_dungeon_records.h"

namespace cb {

class CurrencyManager;
class SaveDataManager;
class ServerTimeManager;
struct StageEventData;

class GoldDungeonManager : public BaseManager, public IDungeonTicketPurchase {
public:
    static constexpr int32_t MIN_GLOD_STAGE_ID = 6001;
    static constexpr int32_t MAX_GLOD_STAGE_ID = 7000;
    static constexpr int32_t DAILY_GOLD_TICKET = 2;
    static constexpr int32_t kStageNumberBase = MIN_GLOD_STAGE_ID - 1;
    static constexpr std::string_view kStageTablePath = "JsonFiles/StageData";
    static constexpr std::string_view kRewardRowsPath = "ScriptableObjects/StageExtraRewardData";
    static constexpr std::string_view kAdvertPage = "reward_gold_ticket";
    static constexpr std::string_view kNoCountLeftKey = "gold_dungeon_no_tickets_left";
    static constexpr std::string_view kTooFewGemsKey = "error_insufficient_currency";
    static constexpr std::string_view kQuickClearTitleKey = "reward_received";

    static bool IsGoldStageId(int32_t stageId) {
        return stageId >= MIN_GLOD_STAGE_ID && stageId <= MAX_GLOD_STAGE_ID;
    }

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;
    // Tables at hand in place of the packed ones (tests); the highest playable stage follows.
    void UseTables(std::vector<int32_t> stageIds, std::vector<StageExtraRewardDataSO> rewardRows);

    int32_t MaxGoldStageNumber() const { return static_cast<int32_t>(_allGoldStageIDList.size()); }
    int32_t MaxPlayableStageNumber() const;
    int32_t MaxPlayableStageID() const { return _maxPlayableStageID; }

    ECurrencyType TicketCurrencyType() const override { return ECurrencyType::GoldTicket; }
    int32_t DailyRemainBuyTicketCount() const override;
    int32_t DailyRemainADTicketCount() const override;
    void CheckDailyPurchaseCountReset() override;
    engine::Task<> ADPurchaseTicket() override;
    void GemPurchaseTicket() override;

    // The daily refill, run each time the gold dungeon screen opens: the tickets added, 0 when the
    // day's refill has been given or the clock is not synchronised.
    int32_t CheckAndGiveDailyGoldTicket();

    void StartGoldDungeon(int32_t stageNumber);
    void QuickClear(int32_t stageNumber);

    // The stage's reward row is the n-th gold row of the packed table, not the row of its id.
    const StageExtraRewardDataSO* GetRewardData(int32_t stageNumber) const;
    int32_t GetTotalGoldReward(int32_t stageNumber) const;
    bool IsStageUnLocked(int32_t stageNumber) const;
    bool CanQuickClear(int32_t stageNumber) const;
    int32_t GetCurrentDisplayStageNumber() const { return MaxPlayableStageNumber(); }
    bool CanMoveToPreviousStage(int32_t stageNumber) const { return stageNumber > 1; }
    bool CanMoveToNextStage(int32_t stageNumber) const;
    int32_t GetPreviousStageNumber(int32_t stageNumber) const;
    int32_t GetNextStageNumber(int32_t stageNumber) const;

    const GoldDungeonStageSaveData& GetSaveData() const { return _saveData; }
    GoldDungeonStageSaveData BuildSaveRecord() const { return _saveData; }
    void ApplySaveData(const GoldDungeonStageSaveData& record);

private:
    int32_t GetDailyGoldTicket(engine::DateTime giveDate);
    void OnStageCompleted(const StageEventData& data);
    void UpdateMaxPlayableStage();
    void SaveRecord();
    void LoadTables();
    // The server day, none while the clock is missing or not synchronised.
    std::optional<engine::DateTime> Today() const;
    static void ShowGrantedRewards(ECurrencyType currency, int32_t amount, std::string_view title);

    engine::Ref<ServerTimeManager> _serverTimeManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<SaveDataManager> _saveDataManager;
    std::vector<int32_t> _allGoldStageIDList;
    std::vector<StageExtraRewardDataSO> _rewardDataList;
    int32_t _maxPlayableStageID = 0;
    GoldDungeonStageSaveData _saveData;
    bool _isStageStarting = false;
    bool _isProcessingAdPurchase = false;
    bool _tablesGiven = false;
};

}  // namespace cb
