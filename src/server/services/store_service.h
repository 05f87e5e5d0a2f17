// The store family: the game server's check of a paid order's receipt before the game grants it.
#pragma once
#include <string>

#include "server/base_server_service.h"

namespace cb {

class StoreService : public BaseServerService {
public:
    static constexpr const char* VERIFY_PURCHASE_ENDPOINT = "/iap/verifyPurchase";

    engine::Task<ServerReply<>> VerifyPurchaseAsync(std::string productId, std::string transactionId,
                                                    std::string receipt);
};

}  // namespace cb
