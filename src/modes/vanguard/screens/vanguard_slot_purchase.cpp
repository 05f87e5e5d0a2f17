/*
 * Checks the price against the player's balance, asks for confirmation, and then awaits the
 * caller's unlock task while a loading popup is up.
 */
#include "modes/vanguard/screens/vanguard_slot_purchase.h"

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "modes/vanguard/screens/vanguard_hint_popup.h"
#include "player/currency/currency_manager.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {
constexpr float kToastSeconds = 2;
}

void VanguardSlotPurchase::Request(int32_t cost, std::function<engine::Task<bool>()> unlock) {
    if (cost < 1 || !unlock) return;
    // Without a wallet the balance test is passed over and the confirmation still opens.
    engine::Ref<CurrencyManager> wallet = Managers::Find<CurrencyManager>();
    if (wallet && wallet->GetCurrency(ECurrencyType::VanguardStandardDS) < cost)
        return ToastManager::ShowToast(LocalizationManager::GetLocalizedText("insufficient_currency"),
                                       kToastSeconds, ToastType::Default);
    VanguardHintPopup::Confirm(
        LocalizationManager::GetLocalizedTextFormat("vanguard_unlock_confirm_desc", cost),
        [unlock] { RunAsync(unlock).Forget(); }, std::nullopt);
}

// A refusal shows nothing: the screens redraw from their sources' change events.
engine::Task<> VanguardSlotPurchase::RunAsync(std::function<engine::Task<bool>()> unlock) {
    ServerLoadingPopupUI::Show(LocalizationManager::GetLocalizedText("loading"));
    // C++ has no finally, so Hide stands on both the failing and the normal path. `unlock` is a
    // by-value parameter, so the coroutine keeps its own copy across the await.
    try {
        co_await unlock();
    } catch (...) {
        ServerLoadingPopupUI::Hide();
        throw;
    }
    ServerLoadingPopupUI::Hide();
}

}  // namespace cb
