// The wait for the Apple web sign-in to come back through the app's deep link. Only a link that
// arrives while a sign-in is pending counts; any other link carrying a user id is ignored.
#pragma once
#include <string>

namespace cb {

struct AppleLoginEventData;

class AppleSignInWait {
public:
    // Counted in polls of 100 ms of game time, not measured: 600 polls.
    static constexpr float kGiveUpAfter = 60.0f;
    static constexpr float kPollStep = 0.1f;
    static constexpr int kPollMs = 100;

    void Begin();
    // The deep link's answer; false when no sign-in was pending.
    bool OnDeepLink(const AppleLoginEventData& data);
    // One poll; true once the wait is over (answered, cancelled or given up).
    bool Poll();
    void Cancel();

    const std::string& UserId() const { return _androidAppleUserId; }

private:
    bool _isWaitingForDeepLink = false;
    float _waited = 0;
    std::string _androidAppleUserId;
};

}  // namespace cb
