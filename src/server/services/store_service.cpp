/*
 * Sends a purchase to the server for verification and returns the server's reply, or an error
 * envelope if the service is not ready, an id is missing or the request throws a std::exception.
 */
#include "server/services/store_service.h"

#include "server/request_api.h"

namespace cb {

namespace {
constexpr int kRetries = 3;
}

engine::Task<ServerReply<>> StoreService::VerifyPurchaseAsync(std::string productId,
                                                              std::string transactionId,
                                                              std::string receipt) {
    if (auto refused = NotReady<engine::Json>()) co_return refused;
    // Either id being empty stops the call before any request. The receipt is not tested here and
    // goes out as given.
    if (productId.empty() || transactionId.empty())
        co_return ErrorReply<>("productId and transactionId are required");
    try {
        engine::Json body = engine::Json::MakeObject();
        body["productId"] = productId;
        body["transactionId"] = transactionId;
        body["receipt"] = receipt;
        co_return co_await RequestApiAsync<engine::Json>(VERIFY_PURCHASE_ENDPOINT, body, kRetries, false,
                                                         false, false);
    } catch (const std::exception& error) {
        co_return ErrorReply<>(error.what());
    }
}

}  // namespace cb
