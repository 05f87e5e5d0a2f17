// The golden-Dozedove pick board: one covered tile per normal reward; each pick uncovers a tile and
// pays a normal reward drawn at that moment among those not yet on the board. The golden dozedove
// pays a rare reward instead and clears the board; once every rare reward is won they are all
// offered again. Picks cost gems, one pick a day is free, and wins of the two rarest rare rewards
// are posted to a list all players of the season share. The record is saved whole at every command.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "engine/values/date_time.h"
#include "engine/values/enum_names.h"
#include "engine/values/ordered_map.h"
#include "events/schedule/event_type.h"
#include "player/currency/currency_type.h"
#include "server/services/draw_records.h"

namespace cb {

class CurrencyManager;
class ServerManager;
class UIManager;
struct EventScheduleEndedEventData;

CB_ENUM(EEventRewardType, int32_t, Normal = 0, Rare = 1)

// One reward of the pick board's table.
struct GoldenDozedoveSO {
    int32_t index = 0;
    EEventRewardType rewardType{};
    ECurrencyType currencyType{};
    int32_t amount = 0;
    int32_t weight = 0;
    FIELDS(index, rewardType, currencyType, amount, weight)
};

// One price row of an event; the board reads the rows of its own event.
struct EventOptionDataSO {
    int32_t index = 0;
    EEventType eventType{};
    ECurrencyType currencyType{};
    int32_t cost = 0;
    FIELDS(index, eventType, currencyType, cost)
};

// The board's save record ("eventdozedove"); its field names are the stored document's keys.
struct EventDozedoveSaveData {
    std::vector<bool> rareRewardedList;         // a flag per rare reward: won in this rare cycle
    std::vector<bool> normalRewardedList;       // a flag per normal reward: on the board
    std::vector<int32_t> boardRewardIndexList;  // per slot: the normal reward uncovered there, -1 covered
    int32_t currentSeasonNumber = 0;
    int64_t lastFreeButtonClickTime = 0;  // Unix seconds (UTC) of the last free pick
    int32_t selectCount = 0;              // picks since the rare rewards were last offered again
    FIELDS(rareRewardedList, normalRewardedList, boardRewardIndexList, currentSeasonNumber,
           lastFreeButtonClickTime, selectCount)
};

class EventDozedoveManager : public BaseManager {
public:
    static constexpr int32_t MAX_SELECT_COUNT = 10;
    static constexpr int32_t kRewardListCount = 10;
    static constexpr const char* kTablePath = "ScriptableObjects/GoldenDozedove";
    static constexpr const char* kPriceTablePath = "ScriptableObjects/EventOptionData";

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // ---- picks (each needs the gate the screen opens with SetSelectable)
    void SetSelectable(bool selectable);
    bool IsSelectable() const { return _isSelectable; }
    void SelectDozedove(int32_t slotIndex);
    void RandomSelectDozedove(int32_t maxSelectCount);
    void AutoSelectDozedove() { RandomSelectDozedove(MAX_SELECT_COUNT); }
    void FreeSelectDozedove();
    void ResetAllRewards();
    // Shows and empties the pending rewards; after a full reset it does nothing.
    void ShowRewardPopup(std::function<void()> onClose);

    engine::Signal<int32_t, bool> OnDozedoveSelect;                            // slot, golden
    engine::Signal<const std::vector<int32_t>&, bool> OnDozedoveRandomSelect;  // slots in pick order, golden
    engine::Signal<> OnRewardInfoListUpdated;

    // ---- the record
    engine::Task<> SaveDozedoveData();
    engine::Task<> LoadFromDozedoveSaveDataAsync(std::shared_ptr<EventDozedoveSaveData> data);
    // A fresh record of the current tables whose free pick is due at once; not saved.
    void ResetDozedoveData();
    void SetDozedoveEventSeasonNumber(int32_t seasonNumber);
    void SetDozedoveEventEndTime(int64_t endTime) { EndTimestamp = endTime; }
    bool HasSaveData() const { return _dozedoveSaveData != nullptr; }
    // A copy that later picks do not change; none before a record was applied.
    std::shared_ptr<EventDozedoveSaveData> GetSaveData() const;

    // ---- queries
    const std::vector<GoldenDozedoveSO>& GetNormalRewardList() const { return _normalRewardList; }
    const std::vector<GoldenDozedoveSO>& GetRareRewardList() const { return _rareRewardList; }
    std::vector<int32_t> GetBoardRewardIndexList() const;
    const std::vector<int32_t>& GetPreBoardRewardIndexList() const { return _preBoardRewardList; }
    int32_t GetCurrentRareRewardIndex() const { return _currentRareRewardIndex; }
    int32_t GetPlayerCurrentSeasonNumber() const;
    std::string GetDozedoveEventNormalRweardIcon(int32_t rewardIndex) const;
    std::string GetDozedoveEventRareRweardIcon(int32_t rewardIndex) const;
    std::string GetDozedoveEventRareRweardFrame(int32_t rewardIndex) const;
    int32_t GetDozedoveEventNormalRweardCount(int32_t rewardIndex) const;
    int32_t GetDozedoveEventRareRweardCount(int32_t rewardIndex) const;
    ECurrencyType GetRareRewardCurrencyType(int32_t rareRewardIndex) const;
    // The rare reward at that position is not yet won in this rare cycle.
    bool CheckRareReward(int32_t rewardIndex) const;
    bool HasTopTwoRareRewards() const;
    bool IsTopTwoRareRewards(int32_t rewardIndex) const;          // a row's own index
    bool IsTopTwoRareRewardIndex(int32_t rewardListIndex) const;  // a position in the rare list
    bool CanAffordSelectOne() const;
    bool CanAffordSelectTen() const;
    // The last free pick lies on an earlier UTC date than the server's clock; false before the
    // clock is set.
    bool CheckFreeDozedoveSelectable() const;
    std::vector<ECurrencyType> GetMarineSkinRewardList() const;

    int32_t SelectOnePrice() const { return _selectOnePrice; }
    int32_t SelectTenPrice() const { return _selectTenPrice; }
    int64_t EndTimestamp = 0;
    bool IsResetRareBoard = false;

    // ---- the shared list of notable wins
    std::vector<EventDozedoveRewardListItem> RareRewardInfoList;
    engine::Task<> GetRewardInfoListAsync();

    // For tests: the tables as rows, in table order.
    void UseTablesForTest(std::vector<GoldenDozedoveSO> rows, std::vector<EventOptionDataSO> prices);
    const engine::OrderedMap<ECurrencyType, int32_t>& PendingRewards() const { return _rewardedDict; }

private:
    void CheckEventDataCache();
    void TakeRows(const std::vector<GoldenDozedoveSO>& rows);
    void TakePrices(const std::vector<EventOptionDataSO>& prices);
    static int32_t GetRandomRewardByWeight(const std::vector<bool>& rewardedList,
                                           const std::vector<GoldenDozedoveSO>& rewardDataList);
    struct Pick {
        bool placed = false;  // a tile was uncovered
        bool golden = false;  // it was the golden dozedove
    };
    Pick PickSlot(int32_t slotIndex);
    const GoldenDozedoveSO* ProcessRareReward();
    void ClearBoard();
    void GrantReward(const GoldenDozedoveSO& row);
    void AddPending(ECurrencyType type, int32_t amount);
    std::vector<int32_t> ShuffledCoveredSlots() const;
    std::optional<int32_t> ValidSlot(int32_t slotIndex) const;
    std::vector<int32_t> TopTwoPositions() const;
    engine::Task<> SendRewardInfo(ECurrencyType rewardCurrencyType, int32_t rewardAmount);
    void TakeRewardList(const ServerReply<std::vector<EventDozedoveRewardListItem>>& reply);
    void HandleEventScheduleEnded(const EventScheduleEndedEventData& data);
    std::optional<engine::DateTime> SafeServerTime() const;

    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<ServerManager> _serverManager;
    std::shared_ptr<EventDozedoveSaveData> _dozedoveSaveData;
    std::vector<GoldenDozedoveSO> _normalRewardList, _rareRewardList;
    bool _isSelectable = false;
    bool _isResetButtonClicked = false;
    engine::OrderedMap<ECurrencyType, int32_t> _rewardedDict;
    std::vector<int32_t> _preBoardRewardList;
    int32_t _currentRareRewardIndex = -1;
    bool _isTopTwoReward = false;
    int32_t _preSelectCount = 0;
    int32_t _selectOnePrice = 0, _selectTenPrice = 0;
    bool _tablesForTest = false;
    bool _subscribed = false;
};

}  // namespace cb
