// The converters of the shared tables whose raw rows need more than a field copy, and the rows
// that carry operations of their own.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/records/fields.h"

namespace cb {

enum class ECurrencyType : int32_t;
enum class ETargetItemType : int32_t;
enum class ERelicGrade : int32_t;

// The reward conveyor of the infinity-craft event.
struct RevoruzeDazerTableDataJsonData {
    int32_t index = 0;
    int32_t startLevel = 0;
    int32_t endLevel = 0;
    int32_t sirenIndex = 0;
    std::vector<std::string> currencyType;  // currency names or numbers
    std::vector<int32_t> amount;
    std::string LinkPID;
    bool isFree = false;
    bool isLoop = false;
    FIELDS(index, startLevel, endLevel, sirenIndex, currencyType, amount, LinkPID, isFree, isLoop)
};
struct RevoruzeDazerTableDataData {
    int32_t index = 0;
    int32_t startLevel = 0;
    int32_t endLevel = 0;
    int32_t sirenIndex = 0;
    std::vector<ECurrencyType> currencyType;
    std::vector<int32_t> amount;  // paired with currencyType by position
    std::string LinkPID;
    bool isFree = false;
    bool isLoop = false;
};
struct RevoruzeDazerTableDataSOParser {
    // A pair whose currency names no currency is dropped whole, so the amounts stay with their
    // currencies.
    static RevoruzeDazerTableDataData FromJson(const RevoruzeDazerTableDataJsonData& raw);
};

struct JackpotPriceDataJsonData {
    int32_t index = 0;
    std::string productId;
    int32_t target = 0;
    FIELDS(index, productId, target)
};
struct JackpotPriceDataData {
    int32_t index = 0;
    std::string productId;
    ETargetItemType target{};
};
struct JackpotPriceDataSOParser {
    static JackpotPriceDataData FromJson(const JackpotPriceDataJsonData& raw);
};

struct RelicDropTableDataJsonData {
    int32_t index = 0;
    int32_t relicGrade = 0;
    int32_t weight = 0;
    FIELDS(index, relicGrade, weight)
};
struct RelicDropTableData {
    int32_t index = 0;
    ERelicGrade relicGrade{};
    int32_t weight = 0;
};
struct RelicDropTableDataParser {
    static RelicDropTableData FromJson(const RelicDropTableDataJsonData& raw);
};

struct RelicRotateTableDataJsonData {
    int32_t index = 0;
    int32_t ECurrencyType = 0;
    int32_t weightTableIndex = 0;
    int32_t addWeight = 0;
    int64_t startTimestamp = 0;
    int64_t endTimestamp = 0;
    FIELDS(index, ECurrencyType, weightTableIndex, addWeight, startTimestamp, endTimestamp)
};
struct RelicRotateTableData {
    int32_t index = 0;
    int32_t seasonNumber = 0;  // not in the raw row
    cb::ECurrencyType currencyType{};
    int32_t weightTableIndex = 0;
    int32_t addWeight = 0;
    int64_t startTimestamp = 0;
    int64_t endTimestamp = 0;
};
struct RelicRotateTableDataParser {
    static RelicRotateTableData FromJson(const RelicRotateTableDataJsonData& raw);
};

struct RelicWeightTableDataJsonData {
    int32_t index = 0;
    int32_t relicGrade = 0;
    int32_t ECurrencyType = 0;
    int32_t amount = 0;
    int32_t weight = 0;
    FIELDS(index, relicGrade, ECurrencyType, amount, weight)
};
struct RelicWeightTableData {
    int32_t index = 0;
    ERelicGrade relicGrade{};
    cb::ECurrencyType currencyType{};
    int32_t amount = 0;
    int32_t weight = 0;
};
struct RelicWeightTableDataParser {
    static RelicWeightTableData FromJson(const RelicWeightTableDataJsonData& raw);
};

// The chance that a lucky card is taken, by the number of cards of the choice.
struct LuckyCardChanceDataSO {
    struct ChanceEntry {
        int32_t selectCount = 0;
        int32_t acquireChance = 0;
        FIELDS(selectCount, acquireChance)
    };
    static constexpr int32_t kDefaultChance = 30;
    std::vector<ChanceEntry> ChanceEntries{{1, 100}, {2, 55}, {3, 40}, {4, 35}, {5, 30}};

    int32_t GetChanceByCount(int32_t count) const;
    std::map<int32_t, int32_t> GetAllChances() const;
};

struct ArkSkipPackageDataSO {
    int32_t index = 0;
    std::string productId;
    int32_t rewardArkGem = 1000;
    int32_t rewardArkEpicGachaKey = 5;
    int32_t rewardArkRareGachaKey = 20;
    FIELDS(index, productId, rewardArkGem, rewardArkEpicGachaKey, rewardArkRareGachaKey)
};

}  // namespace cb
