// The rock-paper-scissors mini game's rules and points: what a game costs, the four reward
// roulettes with their weighted draw, the reward of a finished game with its win streak and
// multiplier, and the season's event points, which the server learns gain by gain (a gain it
// did not take waits in the record and goes out at the next initialisation).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/app/random.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "engine/values/enum_names.h"
#include "engine/values/ordered_map.h"
#include "events/curtain_call/curtain_call_module.h"
#include "player/currency/currency_type.h"

namespace cb {

class Chip;
class CurrencyManager;
class Equipment;
class ServerManager;

CB_ENUM(ECurtainCallRouletteType, int32_t, Base = 0, Bonus = 1, Roulette = 2, Random = 3)
CB_ENUM(EResultFeedbackType, int32_t, Good = 0, Normal = 1, Bad = 2)

// One row of a mini-game roulette.
struct CurtainCallPercentageDataSO {
    int32_t index = 0;
    int32_t slotIndex = 0;  // the row's place on its wheel
    ECurtainCallRouletteType rouletteType = ECurtainCallRouletteType::Base;
    ECurrencyType rewardType = ECurrencyType::None;  // None: the event's tickets
    int32_t rewardAmount = 0;
    int32_t weight = 0;       // below 0 counts as 0
    bool isBonus = false;     // a Base row: drawn again in the Bonus table
    bool isRoulette = false;  // a Base row: drawn again in the Roulette table
    bool isCurrency = false;
    bool isPoint = false;
    bool isRandom = false;  // a Base row: drawn again in the Random table
    int32_t winStreakBonusAmount = 0;
    EResultFeedbackType resultFeedbackType = EResultFeedbackType::Normal;
    FIELDS(index, slotIndex, rouletteType, rewardType, rewardAmount, weight, isBonus, isRoulette, isCurrency,
           isPoint, isRandom, winStreakBonusAmount, resultFeedbackType)
};

// The reward of one game: what it granted (after the grant, what was obtained) and the rows drawn.
struct CurtainCallRewardResult {
    engine::OrderedMap<ECurrencyType, int32_t> CurrencyRewards;
    std::vector<std::shared_ptr<Chip>> GrantedChips;
    std::vector<std::shared_ptr<Equipment>> GrantedEquipments;
    int32_t PointReward = 0;
    bool IsBonus = false;
    bool IsRoulette = false;
    bool IsRandom = false;
    std::optional<CurtainCallPercentageDataSO> BaseEntry;
    std::optional<CurtainCallPercentageDataSO> FinalEntry;
};

class CurtainCallMiniGameService : public CurtainCallModuleBase {
public:
    static constexpr const char* PercentageDataPath = "ScriptableObjects/CurtainCallPercentageData";
    static constexpr float kToastSeconds = 1.0f;

    // Charges one game of `cost` tickets (at least 1); false with a toast when it can't.
    engine::Task<bool> StartGameAsync(int32_t cost);
    // Draws, grants, adds the points and saves; none when the save failed.
    engine::Task<std::optional<CurtainCallRewardResult>> ResolveAndApplyRewardAsync(int32_t winStreak,
                                                                                    int32_t multiplier);
    CurtainCallRewardResult ResolveReward(int32_t winStreak, int32_t multiplier);
    std::optional<CurtainCallPercentageDataSO> RollEntry(ECurtainCallRouletteType type);
    // The currency a currency row pays: the one it names, else the stage's own ticket.
    static ECurrencyType PaidCurrency(const CurtainCallPercentageDataSO& row);
    // The rows of one roulette by slot, then index; empty for a roulette without rows.
    std::vector<CurtainCallPercentageDataSO> GetRouletteEntries(ECurtainCallRouletteType type) const;
    void LoadPercentageData();

    // ---- points
    engine::Signal<int32_t> OnPointChanged;
    int32_t GetCurrentPoint() const { return _currentPoint; }
    int32_t PendingSyncPoint() const { return _pendingSyncPoint; }
    int32_t PendingSyncSeasonId() const { return _pendingSyncSeasonId; }
    void NotifyPointChanged();
    engine::Task<> SyncPointToServerAsync(int32_t addPoint);
    void EnqueuePendingSync(int32_t point);
    engine::Task<> TryFlushPendingSyncAsync();
    void SyncPointFromServer(int32_t serverPoint);
    int32_t ResolveSeasonId() const;

    void UseRowsForTest(std::vector<CurtainCallPercentageDataSO> rows);

protected:
    void OnInitialize() override;
    void OnCleanup() override;

private:
    void IndexRows(std::vector<CurtainCallPercentageDataSO> rows);
    void GrantCurrencies(CurtainCallRewardResult& result);
    void StorePending();
    void RequestSave();

    std::vector<CurtainCallPercentageDataSO> _percentageData;
    std::map<ECurtainCallRouletteType, std::vector<CurtainCallPercentageDataSO>> _rouletteTable;
    // The wheels draw from a sequence of their own, so that a run of one seed draws the same rewards
    // whatever else takes from the shared source.
    static constexpr uint64_t kDrawStream = 0x6363'7768'6565'6cULL;
    engine::Random _draws = engine::Random::OnLaunchSeed(kDrawStream);
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<ServerManager> _serverManager;
    int32_t _currentPoint = 0;
    int32_t _pendingSyncPoint = 0;
    int32_t _pendingSyncSeasonId = 0;
};

}  // namespace cb
