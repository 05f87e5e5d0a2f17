// The records in which the game server lists and delivers balance tables.
#pragma once
#include <string>

#include "engine/records/fields.h"

namespace cb {

// One table the server has, with its current version stamp (compared as an opaque text).
struct BalanceHashData {
    std::string tableName;
    std::string hash;
    bool HasValidHash() const { return !tableName.empty() && !hash.empty(); }
    FIELDS(tableName, hash)
};

// One delivered table: its JSON text in the shape {"datas":[...]}.
struct BalanceData {
    std::string balance_name;
    std::string hash;
    std::string jsonData;
    bool HasValidPayload() const { return !balance_name.empty() && !jsonData.empty(); }
    FIELDS(balance_name, hash, jsonData)
};

}  // namespace cb
