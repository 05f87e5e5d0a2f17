// How a static table is found: the server's balance table of that name first, then the copy packed
// with the game; a source whose rows are missing or empty yields nothing, and the feature keeps the
// rows it had. Tables arrive as {"datas":[...]} with member names as the raw rows spell them.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/json_helpers.h"

namespace cb {

class StaticTables {
public:
    // The rows of a table text, or nothing when the text does not read or holds no rows.
    template <class Raw>
    static std::optional<std::vector<Raw>> ReadRows(std::string_view json) {
        if (json.empty()) return std::nullopt;
        try {
            std::vector<Raw> rows = JsonHelper::FromJson<Raw>(json);
            if (rows.empty()) return std::nullopt;
            return rows;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    // Balance table, else the packed text at `packedPath` (an asset path such as
    // "tables/events/revoruze_dazer"); nothing when neither has rows.
    template <class Raw>
    static std::optional<std::vector<Raw>> LoadRows(std::string_view tableName, std::string_view packedPath) {
        if (auto rows = ReadRows<Raw>(BalanceText(tableName))) return rows;
        return ReadRows<Raw>(PackedText(packedPath));
    }

    // Where a table's packed copy is looked for, by the table's name: a JSON text or the folder of
    // its data assets. A feature registers where in the assets either lies (ResourceManager aliases).
    static constexpr std::string_view kPackedJsonFolder = "JsonFiles/";
    static constexpr std::string_view kPackedAssetFolder = "ScriptableObjects/";
    static std::string PackedJsonPath(std::string_view tableName) {
        return std::string(kPackedJsonFolder) + std::string(tableName);
    }
    static std::string PackedAssetPath(std::string_view tableName) {
        return std::string(kPackedAssetFolder) + std::string(tableName);
    }

    static std::string BalanceText(std::string_view tableName);
    static std::string PackedText(std::string_view packedPath);
};

}  // namespace cb
