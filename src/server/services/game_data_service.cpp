#include "server/services/game_data_service.h"

#include "server/request_api.h"

namespace cb {
namespace {

constexpr int kRetries = 3;
constexpr const char* kSaveKeyEmpty = "Save key is empty";

}  // namespace

engine::Task<ServerReply<>> GameDataService::SaveOneAsync(std::string key, std::string data, bool parallel) {
    if (auto refused = NotReady<engine::Json>()) co_return refused;
    if (key.empty()) co_return ErrorReply<>(kSaveKeyEmpty);
    try {
        engine::Json body = engine::Json::MakeObject();
        body["key"] = key;
        body["data"] = data;
        co_return co_await RequestApiAsync<engine::Json>(SAVE_GAME_DATA_ENDPOINT, body, kRetries, false,
                                                         parallel, false);
    } catch (const std::exception& error) {
        co_return ErrorReply<>(error.what());
    }
}

engine::Task<ServerReply<>> GameDataService::SaveGameDataAsync(std::string key, std::string data) {
    return SaveOneAsync(std::move(key), std::move(data), false);
}

engine::Task<ServerReply<>> GameDataService::SaveGameDataParallelAsync(std::string key, std::string data) {
    return SaveOneAsync(std::move(key), std::move(data), true);
}

engine::Task<ServerReply<>> GameDataService::SaveGameDataParallelAsync(engine::Json allData) {
    if (auto refused = NotReady<engine::Json>()) co_return refused;
    if (allData.empty()) co_return ErrorReply<>(kSaveKeyEmpty);
    try {
        engine::Json body = engine::Json::MakeObject();
        body["allData"] = std::move(allData);
        co_return co_await RequestApiAsync<engine::Json>(SAVE_ALL_GAME_DATA_ENDPOINT, body, kRetries, false,
                                                         true, false);
    } catch (const std::exception& error) {
        co_return ErrorReply<>(error.what());
    }
}

engine::Task<ServerReply<std::vector<GameDataItem>>> GameDataService::LoadAllGameDataAsync() {
    if (auto refused = NotReady<std::vector<GameDataItem>>()) co_return refused;
    try {
        co_return co_await RequestApiAsync<std::vector<GameDataItem>>(
            LOAD_ALL_GAME_DATA_ENDPOINT, engine::Json::MakeObject(), kRetries, false, false, false);
    } catch (const std::exception& error) {
        co_return ErrorReply<std::vector<GameDataItem>>(error.what());
    }
}

engine::Task<ServerReply<GameRefreshData>> GameDataService::RefreshGameDataAsync() {
    if (auto refused = NotReady<GameRefreshData>()) co_return refused;
    try {
        co_return co_await RequestApiAsync<GameRefreshData>(GAME_REFRESH_ENDPOINT, engine::Json::MakeObject(),
                                                            kRetries, false, false, false);
    } catch (const std::exception& error) {
        co_return ErrorReply<GameRefreshData>(error.what());
    }
}

engine::Task<ServerReply<GameDataLoadResponse>> CouponService::LoadGameDataAsync() {
    if (auto refused = NotReady<GameDataLoadResponse>()) co_return refused;
    try {
        engine::Json body = engine::Json::MakeObject();
        body["key"] = "currency";
        co_return co_await RequestApiAsync<GameDataLoadResponse>(GAME_DATA_LOAD_ENDPOINT, body, kRetries,
                                                                 false, false, false);
    } catch (const std::exception& error) {
        co_return ErrorReply<GameDataLoadResponse>(error.what());
    }
}

engine::Task<ServerReply<CouponResponse>> CouponService::UseCouponAsync(std::string couponNumber,
                                                                        std::string requestId) {
    if (auto refused = NotReady<CouponResponse>()) co_return refused;
    if (couponNumber.empty()) co_return ErrorReply<CouponResponse>("Coupon number is required");
    ServerReply<CouponResponse> reply;
    try {
        engine::Json body = engine::Json::MakeObject();
        body["coupon_number"] = couponNumber;
        WithRequestId(body, requestId);
        reply = co_await RequestApiAsync<CouponResponse>(COUPON_USE_ENDPOINT, body, kRetries, false, false,
                                                         false);
    } catch (const std::exception& error) {
        co_return ErrorReply<CouponResponse>(error.what());
    }
    if (!reply || reply->hasError || !reply->data) co_return reply;
    // An accepted reply that grants nothing is an invalid coupon. It stays the server's answer, with
    // the server's code and time: the redemption is settled, not lost on the way.
    if (!reply->data->changedItems.empty() || reply->data->success) co_return reply;
    LogWarning("redeeming the coupon failed: the coupon is not valid");
    ServerResponse<CouponResponse> invalid = std::move(*reply);
    invalid.hasError = true;
    invalid.message = "coupon_invalid";
    invalid.data.reset();
    co_return invalid;
}

}  // namespace cb
