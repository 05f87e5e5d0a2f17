// The cloud push-messaging service: a readiness check, the device's push token and a notice when
// the token changes. The desktop form is always ready and hands out a token made from the device
// id; tests can make the check or the token request fail.
#pragma once
#include <string>

#include "engine/signals/signal.h"
#include "engine/tasks/task.h"

namespace engine {

class PushMessaging {
public:
    virtual ~PushMessaging() = default;
    // True when the service's dependencies are available (repaired where the platform can).
    virtual Task<bool> CheckDependenciesAsync() = 0;
    // The token; throws when it cannot be had.
    virtual Task<std::string> GetTokenAsync() = 0;

    Signal<const std::string&> onTokenReceived;
};

class DesktopPushMessaging : public PushMessaging {
public:
    Task<bool> CheckDependenciesAsync() override;
    Task<std::string> GetTokenAsync() override;

    void SetAvailable(bool available) { available_ = available; }
    void FailNextTokenRequests(int count) { failingRequests_ = count; }
    // As the service does when it rotates the token.
    void RotateToken(std::string token) { onTokenReceived.Emit(token); }
    int TokenRequests() const { return tokenRequests_; }

private:
    bool available_ = true;
    int failingRequests_ = 0;
    int tokenRequests_ = 0;
};

}  // namespace engine
