/*
 * Fetches the server's list of balance tables with their hashes, compares it with the hashes in
 * the device settings and downloads table contents. The steps are separate calls: the caller
 * passes the hash list to the comparison and the resulting names to the download. Both requests
 * drop invalid entries from successful replies, and exceptions thrown while requesting come back
 * as error replies. Nothing here writes a stored hash, so a table keeps being reported as outdated
 * until other code saves its new one.
 */
#include "server/services/balance_data_service.h"

#include <algorithm>

#include "core/data/balance_data_manager.h"
#include "engine/device/device.h"
#include "engine/tasks/combinators.h"
#include "server/request_api.h"

namespace cb {
namespace {

constexpr int kRetries = 3;

}  // namespace

// Works on its own copy, which the caller moves in, and keeps the remaining entries in the
// server's order.
std::vector<BalanceHashData> BalanceDataService::FilterValidHashData(
    std::vector<BalanceHashData> serverHashes) {
    std::erase_if(serverHashes, [](const BalanceHashData& entry) { return !entry.HasValidHash(); });
    return serverHashes;
}

std::vector<BalanceData> BalanceDataService::FilterValidBalanceData(std::vector<BalanceData> balanceData) {
    std::erase_if(balanceData, [](const BalanceData& entry) { return !entry.HasValidPayload(); });
    return balanceData;
}

engine::Task<ServerReply<std::vector<BalanceHashData>>> BalanceDataService::GetBalanceHashAsync() {
    if (auto refused = NotReady<std::vector<BalanceHashData>>()) co_return refused;
    try {
        auto reply = co_await RequestApiAsync<std::vector<BalanceHashData>>(
            GET_BALANCE_HASH_ENDPOINT, engine::Json::MakeObject(), kRetries, false, false, false);
        // Only a successful reply with data is filtered; an absent or failed one goes back to the
        // caller as it came.
        if (reply && !reply->hasError && reply->data)
            reply->data = FilterValidHashData(std::move(*reply->data));
        co_return reply;
    } catch (const std::exception& error) {
        co_return ErrorReply<std::vector<BalanceHashData>>(error.what());
    }
}

// Neither checks readiness nor catches exceptions; GetBalanceDataAsync does both around its calls.
engine::Task<ServerReply<std::vector<BalanceData>>> BalanceDataService::RequestBalanceDataBatchAsync(
    std::vector<std::string> batchNames, bool skipQueueWait) {
    engine::Json names = engine::Json::MakeArray();
    for (const std::string& name : batchNames) names.Push(name);
    engine::Json body = engine::Json::MakeObject();
    body["balanceNames"] = std::move(names);
    auto reply = co_await RequestApiAsync<std::vector<BalanceData>>(GET_BALANCE_DATA_ENDPOINT, body, kRetries,
                                                                    false, skipQueueWait, false);
    if (reply && !reply->hasError && reply->data)
        reply->data = FilterValidBalanceData(std::move(*reply->data));
    co_return reply;
}

engine::Task<ServerReply<std::vector<BalanceData>>> BalanceDataService::GetBalanceDataAsync(
    std::vector<std::string> balanceNames) {
    using Reply = ServerReply<std::vector<BalanceData>>;
    if (auto refused = NotReady<std::vector<BalanceData>>()) co_return refused;
    // An empty request is answered locally with an empty list rather than absent data, so callers
    // can iterate over it.
    if (balanceNames.empty()) {
        ServerResponse<std::vector<BalanceData>> none;
        none.message = "No balance names provided";
        none.data.emplace();
        co_return none;
    }
    try {
        // Up to and including 10 names take this path. The co_await must stay inside the try, or a
        // failure in the batch would escape the catch below.
        if (balanceNames.size() <= static_cast<size_t>(BATCH_SIZE))
            co_return co_await RequestBalanceDataBatchAsync(balanceNames, false);
        // Several batches go out side by side; their replies are read in the order of the names.
        std::vector<engine::Task<Reply>> batches;
        // With 23 names the batches cover 0-9, 10-19 and 20-22; std::min cuts the last one short.
        for (size_t start = 0; start < balanceNames.size(); start += BATCH_SIZE) {
            size_t end = std::min(balanceNames.size(), start + BATCH_SIZE);
            batches.push_back(RequestBalanceDataBatchAsync(
                {balanceNames.begin() + start, balanceNames.begin() + end}, true));
        }
        std::vector<Reply> replies = co_await engine::WhenAll(std::move(batches));
        ServerResponse<std::vector<BalanceData>> merged;
        merged.data.emplace();
        for (Reply& reply : replies) {
            // One failed or absent batch fails the whole call, and tables already merged are
            // discarded, so the caller never gets a partial set as a success.
            if (!reply || reply->hasError) {
                std::string message =
                    reply && !reply->message.empty() ? reply->message : "Batch request failed";
                co_return ErrorReply<std::vector<BalanceData>>(message);
            }
            if (reply->data)
                merged.data->insert(merged.data->end(), reply->data->begin(), reply->data->end());
        }
        co_return merged;
    } catch (const std::exception& error) {
        co_return ErrorReply<std::vector<BalanceData>>(error.what());
    }
}

std::vector<std::string> BalanceDataService::GetUpdateRequiredTables(
    const std::vector<BalanceHashData>& serverHashes) const {
    std::vector<std::string> outdated;
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    for (const BalanceHashData& entry : serverHashes) {
        std::string key = std::string(BalanceDataManager::BALANCE_HASH_PREFIX) + entry.tableName;
        std::string stored = settings ? settings->GetString(key) : std::string();
        // Without settings every listed table counts as outdated. The empty test also catches an
        // entry whose own hash is empty, which the comparison alone would take as equal.
        if (stored.empty() || stored != entry.hash) outdated.push_back(entry.tableName);
    }
    return outdated;
}

}  // namespace cb
