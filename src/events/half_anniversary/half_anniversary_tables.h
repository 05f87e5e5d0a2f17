// The HalfAnniversary event's seven balance tables, each the server's balance table of its name or
// else the copy packed at "JsonFiles/<name>", read once at the manager's start. Currency columns
// that name no member read as none: such a kill tier or mileage reward is dropped, and such a flip
// card is never drawn.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "events/half_anniversary/cumulative_recharge_provider.h"
#include "events/half_anniversary/half_anniversary_records.h"

namespace cb {

struct HalfAnniversaryTables {
    std::vector<HalfAnniversaryDataData> killRewards;          // by id
    std::vector<HalfAnniversaryFlipTableDataData> flipTable;   // by index
    std::vector<HalfAnniversaryFlipGroupDataData> flipGroups;  // by order
    std::vector<HalfAnniversaryFlipCostDataData> flipCosts;    // in file order
    std::vector<CumulativeRechargeTier> mileageTiers;          // enabled rows, by the mileage they need
    std::vector<HalfAnniversaryShopDataData> shopProducts;     // by id
    std::map<EStageGroupType, float> killRates;                // a later row of a group wins

    // Every table through `text` (a table's name to its text, or empty when it has none).
    static HalfAnniversaryTables Load();
    static HalfAnniversaryTables Parse(const std::map<std::string, std::string>& texts);
    // The balance table's text when it has any, else the packed copy's.
    static std::string GetTableJson(std::string_view tableName);
};

// A raw currency number: a member, else none (negative numbers and gaps too).
struct HalfAnniversaryDataParser {
    static ECurrencyType ToCurrencyType(int64_t raw);
};
using HalfAnniversaryFlipTableDataParser = HalfAnniversaryDataParser;

// Currency names of a mileage row, one entry each, so that a type stays paired with its amount:
// an empty name or one that is no member (compared without case; a decimal text is a number) is
// none.
struct CurrencyNameListParser {
    static std::vector<ECurrencyType> ToCurrencyTypes(const std::vector<std::string>& names);
};

}  // namespace cb
