// Connects the app to the push-messaging service: checks that it is usable, fetches the device's
// push token (with a short retry), listens for new tokens, and hands every token to the
// attribution service. Shows nothing and handles no incoming message.
#pragma once
#include <optional>
#include <string>

#include "core/managers/base_manager.h"

namespace cb {

class PushMessagingManager : public BaseManager {
public:
    static constexpr int TOKEN_REQUEST_MAX_ATTEMPTS = 3;
    static constexpr double TOKEN_REQUEST_RETRY_DELAY_SECONDS = 3.0;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    bool IsMessagingInitialized() const { return _isMessagingInitialized; }
    const std::optional<std::string>& FcmToken() const { return _fcmToken; }

private:
    engine::Task<> InitializeMessagingAsync();
    engine::Task<> RequestAndRegisterTokenAsync();
    void OnTokenReceived(const std::string& token);
    void RegisterTokenToAttribution(const std::string& token);

    bool _isMessagingInitialized = false;
    std::optional<std::string> _fcmToken;
    uint64_t _listener = 0;
};

}  // namespace cb
