// The balance tables: the server's list of tables with their hashes, which of them differ from
// the hashes stored on this device, and the tables themselves, fetched in parallel batches of 10.
#pragma once
#include <string>
#include <vector>

#include "core/data/balance_records.h"
#include "server/base_server_service.h"

namespace cb {

class BalanceDataService : public BaseServerService {
public:
    static constexpr const char* GET_BALANCE_HASH_ENDPOINT = "/server/getBalanceHash";
    static constexpr const char* GET_BALANCE_DATA_ENDPOINT = "/server/getBalanceData";

    static constexpr int BATCH_SIZE = 10;

    engine::Task<ServerReply<std::vector<BalanceHashData>>> GetBalanceHashAsync();
    engine::Task<ServerReply<std::vector<BalanceData>>> GetBalanceDataAsync(
        std::vector<std::string> balanceNames);
    // The tables whose stored hash ("balance_" + name) is missing or differs from the server's.
    std::vector<std::string> GetUpdateRequiredTables(const std::vector<BalanceHashData>& serverHashes) const;

    static std::vector<BalanceHashData> FilterValidHashData(std::vector<BalanceHashData> serverHashes);
    static std::vector<BalanceData> FilterValidBalanceData(std::vector<BalanceData> balanceData);

private:
    engine::Task<ServerReply<std::vector<BalanceData>>> RequestBalanceDataBatchAsync(
        std::vector<std::string> batchNames, bool skipQueueWait);
};

}  // namespace cb
