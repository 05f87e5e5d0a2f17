// Saved documents on the server: one document, a batch, all of them back, and the day's horde
// buffs. Documents travel as JSON text and come back as objects.
#pragma once
#include <string>
#include <vector>

#include "server/base_server_service.h"
#include "server/services/game_data_records.h"

namespace cb {

class GameDataService : public BaseServerService {
public:
    static constexpr const char* SAVE_GAME_DATA_ENDPOINT = "/gameData/save";
    static constexpr const char* SAVE_ALL_GAME_DATA_ENDPOINT = "/gameData/saveAll";
    static constexpr const char* LOAD_ALL_GAME_DATA_ENDPOINT = "/gameData/loadAll";
    static constexpr const char* GAME_REFRESH_ENDPOINT = "/game/refresh";

    engine::Task<ServerReply<>> SaveGameDataAsync(std::string key, std::string data);
    engine::Task<ServerReply<>> SaveGameDataParallelAsync(std::string key, std::string data);
    engine::Task<ServerReply<>> SaveGameDataParallelAsync(engine::Json allData);
    engine::Task<ServerReply<std::vector<GameDataItem>>> LoadAllGameDataAsync();
    engine::Task<ServerReply<GameRefreshData>> RefreshGameDataAsync();

private:
    engine::Task<ServerReply<>> SaveOneAsync(std::string key, std::string data, bool parallel);
};

// The wallet document alone, and coupons.
class CouponService : public BaseServerService {
public:
    static constexpr const char* GAME_DATA_LOAD_ENDPOINT = "/gameData/load";
    static constexpr const char* COUPON_USE_ENDPOINT = "/coupon/useCoupon";

    engine::Task<ServerReply<GameDataLoadResponse>> LoadGameDataAsync();
    engine::Task<ServerReply<CouponResponse>> UseCouponAsync(std::string couponNumber,
                                                             std::string requestId = {});
};

}  // namespace cb
