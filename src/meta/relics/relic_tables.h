// Where the relic tables are found and how one is read: the server's balance table of the name
// first, the copy packed with the game ("JsonFiles/<name>") otherwise. A table that is absent, does
// not read or has no rows leaves what the reader held before; the other tables still load.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "core/data/static_tables.h"

namespace cb {

class RelicTables {
public:
    static constexpr std::string_view kRelicTable = "RelicData";
    static constexpr std::string_view kUpgradeTable = "RelicUpgradeData";
    static constexpr std::string_view kRankupTable = "RelicRankupData";
    static constexpr std::string_view kSkillTable = "RelicSkillData";
    static constexpr std::string_view kGachaConfigTable = "RelicGachaConfigData";
    static constexpr std::string_view kDropTable = "RelicDropData";
    static constexpr std::string_view kWeightTable = "RelicWeightTable";
    static constexpr std::string_view kRotateTable = "RelicRotateTable";
    static constexpr std::string_view kPityTable = "RelicPityData";

    // The raw rows of a table, or nothing when it is absent, unreadable or empty.
    template <class Raw>
    static std::optional<std::vector<Raw>> Load(std::string_view tableName) {
        try {
            return StaticTables::LoadRows<Raw>(tableName, StaticTables::PackedJsonPath(tableName));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // A table with rows replaces the map's content, row by row in table order (a later key wins).
    template <class Raw, class Row, class Map, class KeyOf>
    static void ReadInto(std::string_view tableName, Map& map, Row (*convert)(const Raw&), KeyOf keyOf) {
        auto rows = Load<Raw>(tableName);
        if (!rows) return;
        map.Clear();
        for (const Raw& raw : *rows) {
            Row row = convert(raw);
            map.InsertOrAssign(keyOf(row), std::move(row));
        }
    }

    // A table with rows replaces the list.
    template <class Raw, class Row>
    static void ReadList(std::string_view tableName, std::vector<Row>& list, Row (*convert)(const Raw&)) {
        auto rows = Load<Raw>(tableName);
        if (!rows) return;
        list.clear();
        for (const Raw& raw : *rows) list.push_back(convert(raw));
    }
};

}  // namespace cb
