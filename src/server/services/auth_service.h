// The account family: guest and platform logins, token and gamer-id logins, linking, withdrawal,
// renaming, the platform-login search and the session check. Every successful login reply is
// handed over to the login store, the link cache and the player's profile.
#pragma once
#include <string>

#include "server/base_server_service.h"
#include "server/services/account_records.h"

namespace cb {

class AuthService : public BaseServerService {
public:
    engine::Task<ServerReply<UserData>> LoginAccountByTokenAsync(std::string token);
    engine::Task<ServerReply<UserData>> LoginAccountByGamerIdAsync(std::string gamerId, bool saveToken);
    engine::Task<ServerReply<UserData>> CreateAccountOrLoginAsync(std::string platformType,
                                                                  std::string platformData,
                                                                  std::string platformEmail);
    // The create-or-login request alone, with no hand-over: the re-login checks whose account it
    // reached before it keeps anything.
    engine::Task<ServerReply<UserData>> RequestCreateAccountOrLoginAsync(std::string platformType,
                                                                         std::string platformData,
                                                                         std::string platformEmail);
    engine::Task<ServerReply<UserData>> LoginWithTokenRetryAndFallbackAsync(std::string platformType,
                                                                            std::string platformData);
    engine::Task<bool> ValidateTokenAsync(std::string token);
    engine::Task<ServerReply<LinkAccountResponseData>> LinkOtherPlatformAccountAsync(
        std::string platformType, std::string platformData, std::string platformEmail);
    engine::Task<ServerReply<>> WithdrawAccountAsync();
    engine::Task<ServerReply<>> UpdateNicknameAsync(std::string nickName);
    engine::Task<ServerReply<PlatformAccountData>> SearchPlatformLoginDataAsync(std::string platformType,
                                                                                std::string platformData);
    engine::Task<ServerReply<UserData>> SessionCheckAsync();

    // Keeps what a successful login reply carries; `saveToken` false leaves the device store alone.
    void HandOverLogin(const ServerReply<UserData>& reply, bool saveToken);
};

}  // namespace cb
