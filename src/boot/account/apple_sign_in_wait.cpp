#include "boot/account/apple_sign_in_wait.h"

#include "core/events/event_payloads.h"

namespace cb {

void AppleSignInWait::Begin() {
    _userId.clear();
    _waited = 0;
    _pending = true;
}

bool AppleSignInWait::OnDeepLink(const AppleLoginEventData& data) {
    if (!_pending) return false;
    _userId = data.IsSuccess ? data.AppleUserId : std::string();
    _pending = false;
    return true;
}

bool AppleSignInWait::Poll() {
    if (!_pending) return true;
    if (_waited >= kGiveUpAfter) {
        _pending = false;
        _userId.clear();
        return true;
    }
    _waited += kPollStep;
    return false;
}

void AppleSignInWait::Cancel() {
    _pending = false;
    _userId.clear();
}

}  // namespace cb
