// The rules of the Zozavuzu jackpot roulette: the slot, target and price tables, the season's
// target kind, the slots grouped by player level, each group's jackpot (its lightest row) and the
// weighted draw. It keeps no player state: the manager hands in the level and the claimed slots.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/data/table_converters.h"
#include "engine/records/fields.h"
#include "player/currency/currency_type.h"

namespace cb {

class BalanceDataManager;

// One roulette slot.
struct JackpotTableData {
    int32_t index = 0;
    ETargetItemType target{};  // Currency when 0
    int32_t startLevel = 0;
    int32_t endLevel = 0;
    ECurrencyType currencyType = ECurrencyType::None;
    bool isSkinBox = false;
    int32_t rewardBoxId = 0;
    int32_t amount = 0;
    int32_t weight = 0;  // 0 or less never wins
};
struct JackpotTableDataJsonData {
    int32_t index = 0;
    int32_t target = 0;
    int32_t startLevel = 0;
    int32_t endLevel = 0;
    int32_t currencyType = 0;
    bool isSkinBox = false;
    int32_t rewardBoxId = 0;
    int32_t amount = 0;
    int32_t weight = 0;
    FIELDS(index, target, startLevel, endLevel, currencyType, isSkinBox, rewardBoxId, amount, weight)
};
struct JackpotTableDataSOParser {
    static JackpotTableData FromJson(const JackpotTableDataJsonData& raw);
};

// The target kind of one season.
struct JackpotTargetDataData {
    int32_t season = 0;
    ETargetItemType target{};  // Currency when 0
};
struct JackpotTargetDataJsonData {
    int32_t season = 0;
    int32_t target = 0;
    FIELDS(season, target)
};
struct JackpotTargetDataSOParser {
    static JackpotTargetDataData FromJson(const JackpotTargetDataJsonData& raw);
};

class ZozavuzuRouletteService {
public:
    static constexpr const char* kTableName = "JackpotTable";
    static constexpr const char* kTargetTableName = "JackpotTargetData";
    static constexpr const char* kPriceTableName = "JackpotPriceData";
    static constexpr const char* FALLBACK_TABLE_PATH = "JsonFiles/JackpotTable";
    static constexpr const char* FALLBACK_TARGET_PATH = "JsonFiles/JackpotTargetData";
    static constexpr const char* FALLBACK_PRICE_PATH = "JsonFiles/JackpotPriceData";

    // Each table from the server's balance tables, else its packed copy; a table that does not
    // read stays empty or partial.
    void LoadTableData(BalanceDataManager* balance);
    // Keeps the rows of the season's target kind; rebuilt only when the kind changes.
    void ApplyTargetFilter(int32_t seasonNumber);
    ETargetItemType GetTargetForSeason(int32_t seasonNumber) const;

    // The rows of the level's group, or an empty list.
    const std::vector<JackpotTableData>& GetSlotDataForLevel(int32_t level) const;
    const JackpotTableData* GetTargetItemForLevel(int32_t level) const;
    int32_t GetTotalWeightForLevel(int32_t level, bool excludeTarget,
                                   const std::vector<int32_t>* claimedIndexes) const;
    // The index of the row drawn among the unclaimed rows of the level's group.
    int32_t SelectByWeightForLevel(int32_t level, bool excludeTarget,
                                   const std::vector<int32_t>* claimedIndexes) const;
    const JackpotTableData* GetDataByIndex(int32_t index) const;
    // The price row of a purchase step; past the last step the last row again.
    const JackpotPriceDataData* GetNextPriceData(int32_t purchaseIndex) const;

    bool IsDataLoaded() const { return _isDataLoaded; }
    bool IsTargetFilterApplied() const { return _isTargetFilterApplied; }
    ETargetItemType CurrentTarget() const { return _currentTarget; }
    const std::vector<JackpotPriceDataData>& AllPriceData() const { return _allPriceData; }

    // For tests and tools: the three tables as texts in the balance form ({"datas": [...]}).
    void LoadFromTexts(const std::string& targets, const std::string& slots, const std::string& prices);

private:
    using GroupKey = std::pair<int32_t, int32_t>;  // (startLevel, endLevel)

    void Clear();
    void ClearFiltered();
    void BuildLevelGroups();
    void BuildTargetItems();
    std::optional<GroupKey> FindGroup(int32_t level) const;

    std::vector<JackpotTableData> _allTableData;
    std::vector<JackpotPriceDataData> _allPriceData;
    std::map<int32_t, ETargetItemType> _targetDataMap;
    std::vector<JackpotTableData> _tableData;
    std::vector<JackpotPriceDataData> _priceData;
    std::vector<std::pair<GroupKey, std::vector<JackpotTableData>>> _levelGroupCaches;  // first-seen order
    std::map<int32_t, JackpotTableData> _dataByIndex;
    std::map<GroupKey, std::optional<JackpotTableData>> _targetItemByGroup;
    std::map<GroupKey, int32_t> _cachedTotalWeight;
    std::map<GroupKey, int32_t> _cachedWeightExcludingTarget;
    ETargetItemType _currentTarget{};
    bool _isDataLoaded = false;
    bool _isTargetFilterApplied = false;
};

}  // namespace cb
