// Buying a lineup cell or a chip socket with standard stones, as every duel screen asks it: short of
// stones a toast, else the warning that can be skipped for the day, then the purchase under the
// waiting popup, which is hidden however the purchase ends.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/tasks/task.h"

namespace cb {

struct VanguardSlotPurchase {
    // Nothing for a price below 1; `unlock` runs only once confirmed.
    static void Request(int32_t cost, std::function<engine::Task<bool>()> unlock);
    static engine::Task<> RunAsync(std::function<engine::Task<bool>()> unlock);
};

}  // namespace cb
