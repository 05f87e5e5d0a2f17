// What the endpoint operations of ServerManager share: the refusal before the manager is
// initialised, and the call behind the waiting popup. Only the manager's own files include it.
#pragma once
#include <functional>

#include "server/delayed_loading.h"
#include "server/server_dialogs.h"
#include "server/server_response.h"

namespace cb::facade {

inline constexpr float kLoadingDelaySeconds = 5;
inline constexpr float kLoadingTimeoutSeconds = 10;

template <typename T>
engine::Task<ServerReply<T>> Refused() {
    return engine::Task<ServerReply<T>>::FromResult(ErrorReply<T>(kServerNotInitialized));
}

// The call behind the waiting popup, which shows "server_loading_default" after `delaySeconds`.
template <typename T>
engine::Task<ServerReply<T>> WithLoading(std::function<engine::Task<ServerReply<T>>()> call,
                                         float delaySeconds = kLoadingDelaySeconds,
                                         float timeoutSeconds = kLoadingTimeoutSeconds) {
    return DelayedLoading::ExecuteWithDelayedLoadingAsync<ServerReply<T>>(
        std::move(call), ServerDialogs::Current().Text("server_loading_default"), delaySeconds,
        timeoutSeconds);
}

}  // namespace cb::facade
