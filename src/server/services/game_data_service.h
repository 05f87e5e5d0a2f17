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
    engine::Task<ServerReply<GameDataLoadResponse>> LoadGameDataAsync();
    engine::Task<ServerReply<CouponResponse>> UseCouponAsync(std::string couponNumber);
};

}  // namespace cb
