/*
 * Answers the readiness check and the token request at once, with tasks that are already completed
 * when returned.
 */
#include "engine/device/push_messaging.h"

#include <stdexcept>

#include "engine/device/device.h"
#include "engine/tasks/completion_source.h"

namespace engine {

Task<bool> DesktopPushMessaging::CheckDependenciesAsync() {
    CompletionSource<bool> answer;
    answer.TrySetResult(available_);
    return answer.GetTask();
}

Task<std::string> DesktopPushMessaging::GetTokenAsync() {
    // Counts failed requests too: after FailNextTokenRequests(2), two calls fail, the third gives
    // the token, and TokenRequests has risen by 3.
    ++tokenRequests_;
    CompletionSource<std::string> answer;
    if (failingRequests_ > 0) {
        --failingRequests_;
        answer.TrySetException(std::make_exception_ptr(std::runtime_error("push token unavailable")));
    } else {
        Device* device = Device::Current();
        answer.TrySetResult("desktop-" + (device ? device->Id() : std::string("unknown")));
    }
    return answer.GetTask();
}

}  // namespace engine
