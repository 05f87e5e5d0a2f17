// The login kept on the device across launches: the access token (stored enciphered, in a file
// only its owner may read) and the gamer id. Every write is flushed at once.
#pragma once
#include <string>
#include <string_view>

namespace cb {

class AuthTokenHelper {
public:
    static constexpr std::string_view kAccessTokenKey = "AccessToken";
    static constexpr std::string_view kGamerIdKey = "GameID";

    static void SaveAccessToken(const std::string& accessToken);
    static std::string GetAccessToken();
    static bool HasAccessToken() { return !GetAccessToken().empty(); }
    static void SaveGamerID(const std::string& gamerId);
    static std::string GetGamerID();
    static void ClearAuthData();
    static void InvalidateAccessToken();
    static void HandleTokenExpired() { InvalidateAccessToken(); }
};

}  // namespace cb
