/*
 * Keeps one pending flag that Begin sets and that an answer, the time limit or Cancel clears,
 * after which Poll reports the end.
 */
#include "boot/account/apple_sign_in_wait.h"

#include "core/events/event_payloads.h"

namespace cb {

void AppleSignInWait::Begin() {
    _androidAppleUserId.clear();
    _waited = 0;
    _isWaitingForDeepLink = true;
}

bool AppleSignInWait::OnDeepLink(const AppleLoginEventData& data) {
    if (!_isWaitingForDeepLink) return false;
    // A failed sign-in also ends the wait, leaving the id empty, so callers must check UserId for
    // emptiness.
    _androidAppleUserId = data.IsSuccess ? data.AppleUserId : std::string();
    _isWaitingForDeepLink = false;
    return true;
}

bool AppleSignInWait::Poll() {
    if (!_isWaitingForDeepLink) return true;
    if (_waited >= kGiveUpAfter) {
        _isWaitingForDeepLink = false;
        _androidAppleUserId.clear();
        return true;
    }
    _waited += kPollStep;
    return false;
}

void AppleSignInWait::Cancel() {
    _isWaitingForDeepLink = false;
    _androidAppleUserId.clear();
}

}  // namespace cb
