// What the balance tables need of the game server: the list of tables with their hashes, which of
// them differ from the stored ones, and the tables themselves. The server client answers these;
// tests answer them with tables of their own.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/data/balance_records.h"
#include "engine/tasks/task.h"

namespace cb {

// A reply: nothing when the request failed for good, else the server's word.
template <typename T>
struct BalanceReply {
    bool hasError = false;
    std::string message;
    std::optional<std::vector<T>> data;
};

class IBalanceSource {
public:
    virtual ~IBalanceSource() = default;
    virtual engine::Task<std::optional<BalanceReply<BalanceHashData>>> GetBalanceHashAsync() = 0;
    virtual std::vector<std::string> GetUpdateRequiredTables(
        const std::vector<BalanceHashData>& serverHashes) = 0;
    virtual engine::Task<std::optional<BalanceReply<BalanceData>>> GetBalanceDataAsync(
        std::vector<std::string> tableNames) = 0;
};

}  // namespace cb
