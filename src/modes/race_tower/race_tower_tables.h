// The race tower's nine tables: their rows as the tables write them, how each is found (the server's
// balance table first, the copy packed with the game otherwise) and the weekly opening of the towers.
// Floors are stage ids: floor n is 10000 + n, one stage table for all five towers.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/flow/battle_types.h"
#include "core/data/shared_enums.h"
#include "engine/records/fields.h"
#include "player/currency/currency_type.h"
#include "shop/time_limited/time_limited_shop_data.h"

namespace cb {

struct RaceTowerStageDataData {
    int32_t stageID = 0;
    std::string stageName;
    std::string description;
    float humanHpCoefficient = 0;
    float machineHpCoefficient = 0;
    float ancientHpCoefficient = 0;
    float alienHpCoefficient = 0;
    float natureHpCoefficient = 0;
    float stageAtkCoefficient = 0;
    std::vector<int32_t> waveIDs;
    EMarineAttackType marineAttackType = EMarineAttackType::None;
    FIELDS(stageID, stageName, description, humanHpCoefficient, machineHpCoefficient, ancientHpCoefficient,
           alienHpCoefficient, natureHpCoefficient, stageAtkCoefficient, waveIDs, marineAttackType)
};

// Kept by wave id; a tower battle plays the battle's own waves that its floor names.
struct RaceTowerWaveDataData {
    int32_t waveID = 0;
    std::vector<int32_t> enemyIDs;
    std::vector<int32_t> enemyCounts;
    std::vector<float> spawnIntervals;
    float spawnDelays = 0;
    float waveHpCoefficients = 0;
    float waveAtkCoefficients = 0;
    FIELDS(waveID, enemyIDs, enemyCounts, spawnIntervals, spawnDelays, waveHpCoefficients,
           waveAtkCoefficients)
};

// The rewards of a floor: two for a rewarded clear, one for each sweep (none when its type is None).
struct RaceTowerRewardDataData {
    int32_t stageID = 0;
    ECurrencyType rewardType1{};
    int32_t rewardAmount1 = 0;
    ECurrencyType rewardType2{};
    int32_t rewardAmount2 = 0;
    ECurrencyType sweepRewardType{};
    int32_t sweepRewardAmount = 0;
    FIELDS(stageID, rewardType1, rewardAmount1, rewardType2, rewardAmount2, sweepRewardType,
           sweepRewardAmount)
};

// An exchange-shop item; ids above 100 are shown as coming later.
struct RaceTowerShopDataSO {
    int32_t itemID = 0;
    int32_t order = 0;
    ECurrencyType rewardCurrencyType{};
    int32_t rewardAmount = 0;
    ECurrencyType costType{};
    int32_t costAmount = 0;
    int32_t purchaseLimit = 0;  // 0 or less: unlimited
    EShopCycleType shopCycleType = EShopCycleType::Daily;
    int32_t reqStage = 0;  // the weakest tower's cleared stage id must reach it
    FIELDS(itemID, order, rewardCurrencyType, rewardAmount, costType, costAmount, purchaseLimit,
           shopCycleType, reqStage)
};
using RaceTowerShopDataData = RaceTowerShopDataSO;

struct RaceTowerAchieveDataSO {
    int32_t id = 0;
    std::string achievementName;                   // a text key
    EUnitRaceType raceType = EUnitRaceType::None;  // None: all five towers
    int32_t requireStage = 0;
    ECurrencyType currencyType{};
    int32_t rewardAmount = 0;
    FIELDS(id, achievementName, raceType, requireStage, currencyType, rewardAmount)
};
using RaceTowerAchieveDataRaw = RaceTowerAchieveDataSO;

struct RaceTowerBuffDataSO {
    int32_t buffId = 0;
    std::string buffName;         // a text key
    std::string buffDescription;  // a text key whose text holds "{value}"
    EUnitRaceType targetUnitRace = EUnitRaceType::None;
    int32_t value = 0;  // percent of damage
    FIELDS(buffId, buffName, buffDescription, targetUnitRace, value)
};
using RaceTowerBuffDataRaw = RaceTowerBuffDataSO;

struct RaceTowerRankRewardDataSO {
    int32_t id = 0;
    int32_t rankStart = 0;
    int32_t rankEnd = 0;
    EUnitRaceType unitRaceType = EUnitRaceType::None;
    int32_t buffId = 0;
    FIELDS(id, rankStart, rankEnd, unitRaceType, buffId)
};
using RaceTowerRankRewardDataRaw = RaceTowerRankRewardDataSO;

// A prize of the tower once anyone on the server has reached its stage.
struct RaceTowerServerPriceDataSO {
    int32_t id = 0;
    int32_t stage = 0;
    ECurrencyType currencyType{};
    int32_t amount = 0;
    FIELDS(id, stage, currencyType, amount)
};
using RaceTowerServerPriceDataRaw = RaceTowerServerPriceDataSO;

// One weekday's open towers as delivered: race names or numbers.
struct RaceTowerWeeklyOpenRawData {
    int32_t id = 0;
    int32_t Day = 0;  // Sunday 0 to Saturday 6
    std::vector<std::string> unitRaceTypeList;
    FIELDS(id, Day, unitRaceTypeList)
};
struct RaceTowerWeeklyOepnDataData {
    int32_t id = 0;
    int32_t Day = 0;
    std::vector<EUnitRaceType> unitRaceTypeList;
};

namespace race_tower_tables {

inline constexpr std::string_view kStage = "RaceTowerStageData";
inline constexpr std::string_view kWave = "RaceTowerWaveData";
inline constexpr std::string_view kReward = "RaceTowerRewardData";
inline constexpr std::string_view kShop = "RaceTowerShopData";
inline constexpr std::string_view kAchieve = "RaceTowerAchieveData";
inline constexpr std::string_view kBuff = "RaceTowerBuffData";
inline constexpr std::string_view kRankReward = "RaceTowerRankRewardData";
inline constexpr std::string_view kServerPrice = "RaceTowerServerPriceData";
inline constexpr std::string_view kWeeklyOpen = "RaceTowerWeeklyOepnData";

// The rows of a table text {"datas": [...]}; nothing for an empty text or one without a "datas"
// list (an empty list is an empty table). A text that is not JSON throws.
template <class Row>
std::optional<std::vector<Row>> ParseRows(std::string_view text);

// When a text table falls back on its packed copy: only when the server sent nothing, or also when
// what it sent holds no rows list.
enum class Fallback { WhenEmpty, WhenNoRows };
// A table with a packed text: the balance text, else the packed one; nothing when neither reads.
template <class Row>
std::optional<std::vector<Row>> LoadTextTable(std::string_view name, Fallback fallback);
// A table with packed row files: the balance text's rows, else every packed row in path order.
template <class Row>
std::vector<Row> LoadRowTable(std::string_view name);

}  // namespace race_tower_tables

// On which weekdays each tower is open; "today" is always the server clock's weekday, passed in.
class RaceTowerWeeklyOpenService {
public:
    void Initialize();
    bool TryParseJson(std::string_view json, std::string_view sourceLabel);
    // The races of the first row of that weekday; empty when none.
    const std::vector<EUnitRaceType>& GetOpenRacesForDay(int32_t weekday) const;
    bool IsRaceOpenToday(EUnitRaceType race, int32_t todayWeekday) const;
    std::vector<int32_t> GetOpenDaysForRace(EUnitRaceType race) const;
    std::vector<int32_t> GetOpenDaysForRaceWithoutWeekend(EUnitRaceType race) const;
    const std::vector<RaceTowerWeeklyOepnDataData>& Rows() const { return _dataList; }

private:
    std::vector<RaceTowerWeeklyOepnDataData> _dataList;
};

}  // namespace cb
