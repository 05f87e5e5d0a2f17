// The prompts that stop a flow until the player decides: the network is gone, or a request used
// up its attempts. Flows that need the same prompt at once share one popup and its answer.
#pragma once
#include "engine/tasks/task.h"

namespace cb {

class NetworkPrompts {
public:
    // Whether the machine can reach a network; the desktop always can unless told otherwise.
    static bool HasConnectedNetwork() { return reachable_; }
    // Whether the network is there; it shows nothing.
    static bool ShowRequireNetworkMessageIfNeeded() { return HasConnectedNetwork(); }
    static void SetNetworkReachable(bool reachable) { reachable_ = reachable; }

    // Returns when the network is back, the player chose exit, or no popup can be shown.
    static engine::Task<> InfinityWaitNetworkConnectFlow();
    // True when the network is reachable; false when the player left or no popup could be shown.
    static engine::Task<bool> ShowNetworkErrorPopupAndWaitAsync();
    // True when the player chose retry; false when the player left or no popup could be shown.
    static engine::Task<bool> ShowNetworkTimeoutPopupAsync();

    static void Reset();

private:
    static engine::Task<bool> AskOnce(bool timeout);

    static inline bool reachable_ = true;
};

}  // namespace cb
