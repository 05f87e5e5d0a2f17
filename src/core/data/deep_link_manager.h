// The links with which the system opens or resumes the app. The one link the game knows is the
// return from the web sign-in (coilbreak://applelogin?appleUserId=ID), which it turns into the
// event AppleLoginDeepLink for the account screen. Anyone can send the app a link, so a return is
// accepted only while the account screen is waiting for a sign-in.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "core/managers/base_manager.h"

namespace cb {

class DeepLinkManager : public BaseManager {
public:
    static constexpr std::string_view kScheme = "coilbreak";
    static constexpr std::string_view kAppleLoginHost = "applelogin";
    static constexpr std::string_view kUserIdParameter = "appleUserId";

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    void OnDeepLinkActivated(std::string_view url);
    static std::map<std::string, std::string> ParseQueryString(std::string_view query);

    // The account screen opens and closes the window in which a sign-in return is expected.
    void BeginSignIn() { _signInPending = true; }
    void EndSignIn() { _signInPending = false; }

    // The platform's side: the link the app was started with, and links that arrive later, which
    // reach nobody until the manager listens (from its initialisation to its clean-up).
    static void SetLaunchUrl(std::string url);
    static bool Listening();
    static void Deliver(std::string_view url);

private:
    bool _isDeepLinkHandlerRegistered = false;
    bool _signInPending = false;
};

}  // namespace cb
