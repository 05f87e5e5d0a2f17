// The local server's web sign-in page, which stands in for the platform's: the game opens
// "/v1/appleAuth/start?gamerId=ID" in the browser and the page ends by sending the browser to the
// app's link coilbreak://applelogin?appleUserId=USER. The page signs the player in as the user
// named by its "appleUser" parameter, else as the user already linked to that account, else as a
// user of its own for that account. An unknown account ends in the link without a user.
#pragma once
#include <string>
#include <string_view>

namespace cb::local {

class LocalDatabase;

struct SignInPage {
    static constexpr std::string_view kPath = "/v1/appleAuth/start";
    static constexpr std::string_view kPlatformType = "IOS";
    static constexpr std::string_view kReturnLink = "coilbreak://applelogin";
    static constexpr std::string_view kOwnUserPrefix = "apple-";

    int status = 302;
    std::string location;
    std::string html;

    static SignInPage Answer(LocalDatabase& db, std::string_view gamerId, std::string_view appleUser);
};

}  // namespace cb::local
