// The level tables of the passes: one row per level with the rewards of the three tracks and the
// experience the level needs. The daily, horde, skin and minion rows hold a season threshold; the
// level pass's rows follow the player level and hold an increment, counted in internal levels.
// The JSON files write reward types as numbers, except the level pass's second track, a list of
// currency names.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records/fields.h"
#include "player/currency/currency_type.h"

namespace cb {

// The row of the daily, horde, skin and minion passes.
struct PassLevelRowSO {
    int32_t level = 0;
    ECurrencyType firstRewardType = ECurrencyType::None;
    int32_t firstRewardValue = 0;
    ECurrencyType secondRewardType = ECurrencyType::None;
    int32_t secondRewardValue = 0;
    ECurrencyType thirdRewardType = ECurrencyType::None;
    int32_t thirdRewardValue = 0;
    int32_t battlePassLevelXP = 0;  // the season's total XP that stands on this level
    FIELDS(level, firstRewardType, firstRewardValue, secondRewardType, secondRewardValue, thirdRewardType,
           thirdRewardValue, battlePassLevelXP)
};

// Four passes share the layout; each keeps a type of its own so that a row says which pass it is.
struct DailyBattlePassSO : PassLevelRowSO {};
struct HordeBattlePassSO : PassLevelRowSO {};
struct SkinBattlePassSO : PassLevelRowSO {};
struct MinionPassDataSO : PassLevelRowSO {};

struct LevelBattlePassSO {
    int32_t level = 0;  // the player level that earns the row
    ECurrencyType firstRewardType = ECurrencyType::None;
    int32_t firstRewardValue = 0;
    std::vector<ECurrencyType> secondRewardType;  // paired by position with secondRewardValue
    std::vector<int32_t> secondRewardValue;
    int32_t battlePassLevelXP = 0;  // the XP this row adds
    int32_t internalLevel = 0;      // the pass level the row stands for
    FIELDS(level, firstRewardType, firstRewardValue, secondRewardType, secondRewardValue, battlePassLevelXP,
           internalLevel)
};

// The Ark mode's pass rows; a slot module id of 1 or more makes that track's reward a module. The
// XP is the Ark stage to clear, below 1 the level number itself.
struct ArkPassDataSO {
    int32_t level = 0;
    ECurrencyType firstRewardType = ECurrencyType::None;
    int32_t firstRewardValue = 0;
    ECurrencyType secondRewardType = ECurrencyType::None;
    int32_t secondRewardValue = 0;
    int32_t secondSlotModuleId = 0;
    ECurrencyType thirdRewardType = ECurrencyType::None;
    int32_t thirdRewardValue = 0;
    int32_t thirdSlotModuleId = 0;
    int32_t battlePassLevelXP = 0;
    FIELDS(level, firstRewardType, firstRewardValue, secondRewardType, secondRewardValue, secondSlotModuleId,
           thirdRewardType, thirdRewardValue, thirdSlotModuleId, battlePassLevelXP)
};

// The duel mode's pass rows: every track may give a module; the XP is a season threshold.
struct VanguardPassDataSO {
    int32_t level = 0;
    ECurrencyType firstRewardType = ECurrencyType::None;
    int32_t firstRewardValue = 0;
    int32_t firstSlotModuleId = 0;
    ECurrencyType secondRewardType = ECurrencyType::None;
    int32_t secondRewardValue = 0;
    int32_t secondSlotModuleId = 0;
    ECurrencyType thirdRewardType = ECurrencyType::None;
    int32_t thirdRewardValue = 0;
    int32_t thirdSlotModuleId = 0;
    int32_t battlePassLevelXP = 0;
    FIELDS(level, firstRewardType, firstRewardValue, firstSlotModuleId, secondRewardType, secondRewardValue,
           secondSlotModuleId, thirdRewardType, thirdRewardValue, thirdSlotModuleId, battlePassLevelXP)
};

// Reads the JSON form of the level tables, rows in file order; a text without `datas` gives none.
class BattlePassDataParser {
public:
    struct DailyBattlePassJson {
        int32_t level = 0;
        int32_t firstRewardType = 0;
        int32_t firstRewardValue = 0;
        int32_t secondRewardType = 0;
        int32_t secondRewardValue = 0;
        int32_t thirdRewardType = 0;
        int32_t thirdRewardValue = 0;
        int32_t battlePassLevelXP = 0;
        FIELDS(level, firstRewardType, firstRewardValue, secondRewardType, secondRewardValue, thirdRewardType,
               thirdRewardValue, battlePassLevelXP)
        template <class Row>
        Row FromJson() const;
    };
    using HordeBattlePassJson = DailyBattlePassJson;
    using SkinBattlePassJson = DailyBattlePassJson;
    using MinionBattlePassJson = DailyBattlePassJson;

    struct LevelBattlePassJson {
        int32_t level = 0;
        int32_t firstRewardType = 0;
        int32_t firstRewardValue = 0;
        std::vector<std::string> secondRewardType;
        std::vector<int32_t> secondRewardValue;
        int32_t battlePassLevelXP = 0;
        int32_t internalLevel = 0;
        FIELDS(level, firstRewardType, firstRewardValue, secondRewardType, secondRewardValue,
               battlePassLevelXP, internalLevel)
        LevelBattlePassSO FromJson() const;
    };

    // The files' one member `datas`, the rows.
    template <class Raw>
    struct ListWrapper {
        std::vector<Raw> datas;
        FIELDS(datas)
    };
    using DailyBattlePassListWrapper = ListWrapper<DailyBattlePassJson>;
    using HordeBattlePassListWrapper = ListWrapper<HordeBattlePassJson>;
    using SkinBattlePassListWrapper = ListWrapper<SkinBattlePassJson>;
    using MinionBattlePassListWrapper = ListWrapper<MinionBattlePassJson>;
    using LevelBattlePassListWrapper = ListWrapper<LevelBattlePassJson>;

    static std::vector<DailyBattlePassSO> ParseDailyBattlePassJson(std::string_view json);
    static std::vector<LevelBattlePassSO> ParseLevelBattlePassJson(std::string_view json);
    static std::vector<HordeBattlePassSO> ParseHordeBattlePassJson(std::string_view json);
    static std::vector<SkinBattlePassSO> ParseSkinBattlePassJson(std::string_view json);
    static std::vector<MinionPassDataSO> ParseMinionBattlePassJson(std::string_view json);
};

// Where the tables lie in the packed assets.
namespace PassTablePaths {
inline constexpr std::string_view DailyJson = "JsonFiles/DailyBattlePass";
inline constexpr std::string_view LevelJson = "JsonFiles/LevelBattlePass";
inline constexpr std::string_view HordeJson = "JsonFiles/HordeBattlePass";
inline constexpr std::string_view SkinJson = "JsonFiles/SkinBattlePass";
inline constexpr std::string_view MinionJson = "JsonFiles/MinionPassData";
inline constexpr std::string_view MinionBalanceTable = "MinionPassData";
inline constexpr std::string_view ScheduleJson = "JsonFiles/BattlePassSchedule";
inline constexpr std::string_view DailyRows = "ScriptableObjects/DailyBattlePass";
inline constexpr std::string_view HordeRows = "ScriptableObjects/HordeBattlePass";
inline constexpr std::string_view LevelRows = "ScriptableObjects/LevelBattlePass";
inline constexpr std::string_view ArkRows = "ScriptableObjects/ArkPassData";
inline constexpr std::string_view VanguardRows = "ScriptableObjects/VanguardPassData";
}  // namespace PassTablePaths

}  // namespace cb
