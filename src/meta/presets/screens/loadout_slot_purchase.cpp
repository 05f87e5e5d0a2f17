/*
 * Sells a slot in two steps, charge and then unlock, with a refund if the second step fails. Only
 * the Unlocked outcome leaves the gems spent.
 */
#include "meta/presets/screens/loadout_slot_purchase.h"

#include "engine/log/log.h"
#include "meta/presets/preset_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

engine::Task<ESlotPurchaseOutcome> BuyLoadoutSlotAsync(engine::Ref<CurrencyManager> wallet,
                                                       engine::Ref<PresetManager> presets,
                                                       int32_t slotIndex) {
    if (!wallet || !presets) co_return ESlotPurchaseOutcome::Refused;
    if (!wallet->CanAfford(ECurrencyType::Gem, kLoadoutSlotPrice, false))
        co_return ESlotPurchaseOutcome::TooFewGems;
    if (!wallet->ModifyCurrency(ECurrencyType::Gem, -kLoadoutSlotPrice, false, true))
        co_return ESlotPurchaseOutcome::Refused;
    bool unlocked = false;
    try {
        unlocked = co_await presets->UnlockSlotAsync(slotIndex);
    } catch (const std::exception& error) {
        // The error is only logged here; unlocked stays false, so control falls through to the
        // same refund as a plain refusal.
        engine::Log::Warn("loadout slot {} did not open: {}", slotIndex, error.what());
    }
    if (unlocked) co_return ESlotPurchaseOutcome::Unlocked;
    // Tested again because the unlock was awaited since the first test.
    if (wallet) wallet->ModifyCurrency(ECurrencyType::Gem, kLoadoutSlotPrice, false, true);
    co_return ESlotPurchaseOutcome::Refused;
}

}  // namespace cb
