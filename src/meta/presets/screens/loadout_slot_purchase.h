// Buying one more loadout slot: the loadout screen takes the gems, then asks the preset manager to
// open the slot, and gives the gems back when that does not happen.
#pragma once
#include <cstdint>

#include "engine/object/ref.h"
#include "engine/tasks/task.h"

namespace cb {

class CurrencyManager;
class PresetManager;

enum class ESlotPurchaseOutcome { TooFewGems, Refused, Unlocked };

inline constexpr int32_t kLoadoutSlotPrice = 500;

// The gems are taken only when the wallet takes them, and given back on any failure after that,
// an error of the unlock included.
engine::Task<ESlotPurchaseOutcome> BuyLoadoutSlotAsync(engine::Ref<CurrencyManager> wallet,
                                                       engine::Ref<PresetManager> presets, int32_t slotIndex);

}  // namespace cb
