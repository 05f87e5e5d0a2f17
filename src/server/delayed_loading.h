// Runs a server call behind the waiting popup, which stays invisible for `delaySeconds` so that a
// quick call is never seen. With a time-out (base plus 15 s per request already queued, in scaled
// game time) the player is offered Retry or Exit. The call is never sent twice: Retry waits again
// for the call already in flight, since a second send could apply points, clears or claims twice.
#pragma once
#include <functional>
#include <string>

#include "engine/app/time.h"
#include "engine/tasks/waits.h"
#include "server/network_prompts.h"
#include "server/request_queue.h"
#include "server/server_dialogs.h"

namespace cb {

class DelayedLoading {
public:
    static constexpr double kExtraSecondsPerQueuedRequest = 15;

    static double ComputeEffectiveTimeout(float baseTimeoutSeconds, int& pending) {
        pending = RequestQueue::PendingRequestCount();
        return baseTimeoutSeconds + kExtraSecondsPerQueuedRequest * pending;
    }

    template <typename T>
    static engine::Task<T> ExecuteWithDelayedLoadingAsync(std::function<engine::Task<T>()> apiCall,
                                                          std::string loadingMessage, float delaySeconds,
                                                          float timeoutSeconds);
};

template <typename T>
engine::Task<T> DelayedLoading::ExecuteWithDelayedLoadingAsync(std::function<engine::Task<T>()> apiCall,
                                                               std::string loadingMessage, float delaySeconds,
                                                               float timeoutSeconds) {
    ServerDialogs& dialogs = ServerDialogs::Current();
    engine::Task<T> call;
    while (true) {
        dialogs.ShowLoading(loadingMessage, delaySeconds);
        bool timedOut = false;
        try {
            if (!call.IsValid()) call = apiCall();
            if (timeoutSeconds > 0) {
                int pending = 0;
                const double deadline =
                    engine::Time::GameTime() + ComputeEffectiveTimeout(timeoutSeconds, pending);
                co_await engine::Until(
                    [&call, deadline] { return call.IsDone() || engine::Time::GameTime() >= deadline; });
                timedOut = !call.IsDone();
            }
            if (!timedOut) {
                T result = co_await call;
                ServerDialogs::Current().HideLoading();
                co_return result;
            }
        } catch (...) {
            ServerDialogs::Current().HideLoading();
            throw;
        }
        ServerDialogs::Current().HideLoading();
        if (!co_await NetworkPrompts::ShowNetworkTimeoutPopupAsync()) co_return T{};
    }
}

}  // namespace cb
