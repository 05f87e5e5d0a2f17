/*
 * Shows the present level and attack beside those of one level more, and sells that level for
 * either of two currencies. Opening wires the buttons and draws the numbers. A purchase runs
 * through TryUpgrade, which checks the balance, spends, upgrades and then calls UpdateUpgradeInfo,
 * so the labels count on from what they show. The running count-ups are kept per label in
 * _textTweens: AnimateText replaces a label's entry and Closed ends them all.
 */
#include "modes/vanguard/screens/vanguard_fortress_upgrade_popup.h"

#include <cmath>

#include "core/events/event_manager.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/invariant_text.h"
#include "modes/vanguard/vanguard_analytics.h"
#include "modes/vanguard/vanguard_manager.h"
#include "player/currency/currency_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(VanguardFortressUpgradePopup, "_closeButton", "_backgroundCloseButton");

namespace {
constexpr float kToastSeconds = 2;

// Rounds to the nearest whole number, halves away from zero, so 12.5 reads "13". The plain digits
// matter, as ParseFloat reads the label back as an integer.
std::string Whole(float value) { return std::to_string(static_cast<int64_t>(std::lround(value))); }

// Looked up afresh on each call; null when there is no manager, which callers must check.
VanguardStatService* Stats() {
    engine::Ref<VanguardManager> manager = Managers::Find<VanguardManager>();
    return manager ? manager->MutableStatService() : nullptr;
}
}  // namespace

void VanguardFortressUpgradePopup::Opened(const UIParams& params) {
    VanguardPopupBase::Opened(params);
    // This runs on every opening, so the old connection is dropped first; otherwise a second
    // opening would make one press buy twice.
    auto wire = [this](const engine::Ref<engine::Button>& button,
                       void (VanguardFortressUpgradePopup::*handler)()) {
        if (!button) return;
        button->onClick.DisconnectOwner(this);
        button->OnClick(this, handler);
    };
    wire(_backgroundCloseButton, &VanguardFortressUpgradePopup::ClosePopup);
    wire(_normalPurchaseButton, &VanguardFortressUpgradePopup::OnClickNormalPurchaseButton);
    wire(_specialPurchaseButton, &VanguardFortressUpgradePopup::OnClickSpecialPurchaseButton);
    engine::Ref<CurrencyManager> wallet = Managers::Find<CurrencyManager>();
    if (_topCurrencyBox && wallet && Managers::Find<VanguardManager>())
        _topCurrencyBox->Initialize({ECurrencyType::VanguardStandardDS, ECurrencyType::VanguardSpecialDS},
                                    wallet.Get());
    UpdateUpgradeInfo();
}

void VanguardFortressUpgradePopup::Closed(const UIParams& params) {
    VanguardPopupBase::Closed(params);
    // Ends count-ups that are still running, so none goes on writing to the labels of a closed
    // popup.
    KillAllTweens();
}

void VanguardFortressUpgradePopup::UpdateUpgradeInfo() {
    const VanguardStatService* stats = Stats();
    if (!stats) return;
    const int32_t level = stats->CurrentLevel();
    if (_beforeLevelText) _beforeLevelText->SetText(std::to_string(level));
    if (_beforeAttackText) _beforeAttackText->SetText(engine::Compose("{0:F0}", stats->AttackPower()));
    const auto nextLevel = static_cast<float>(level + 1);
    const float nextAttack = VanguardStatService::GetAttackPowerAtLevel(level + 1);
    // The label's own text is the start of the count. At level 5 an empty label starts and ends at
    // 6, so nothing moves; after buying level 6 it still reads "6" and counts to 7.
    AnimateText(_afterLevelText.Get(), ParseFloat(_afterLevelText.Get(), nextLevel), nextLevel);
    AnimateText(_afterAttackText.Get(), ParseFloat(_afterAttackText.Get(), nextAttack), nextAttack);
    UpdateButtonCost(_normalPurchaseButton.Get(), stats->GetUpgradeCost(false));
    UpdateButtonCost(_specialPurchaseButton.Get(), stats->GetUpgradeCost(true));
}

float VanguardFortressUpgradePopup::ParseFloat(const engine::UiText* text, float fallback) {
    if (!text || text->text.empty()) return fallback;
    const std::optional<int64_t> value = engine::ParseInt64(text->text);
    return value ? static_cast<float>(*value) : fallback;
}

// A second purchase counts on from where the first animation has got to.
void VanguardFortressUpgradePopup::AnimateText(engine::UiText* text, float from, float to) {
    if (!text) return;
    // The old tween must end before a new one starts, or both would write to the same label in
    // turn.
    if (auto running = _textTweens.find(text); running != _textTweens.end()) {
        if (running->second) running->second->Kill();
        _textTweens.erase(running);
    }
    text->SetText(Whole(from));
    // The tween's callbacks outlive this call, so the value they share lives on the heap. It also
    // keeps the fraction that the rounded label loses.
    auto shown = std::make_shared<float>(from);
    // A Ref, so that a label destroyed during the count is skipped by the setter.
    engine::Ref<engine::UiText> label(text);
    engine::Tween* tween = engine::Tweens::To<float>(
        text, [shown] { return *shown; },
        [shown, label](const float& value) {
            *shown = value;
            if (label) label->SetText(Whole(value));
        },
        to, NUMBER_ANIMATION_DURATION);
    _textTweens[text] = engine::Ref<engine::Tween>(tween);
}

void VanguardFortressUpgradePopup::UpdateButtonCost(engine::Button* button, int32_t cost) {
    if (!button) return;
    if (auto* label = button->GetNode()->GetComponentInChildren<engine::UiText>(true))
        label->SetText(std::to_string(cost));
}

void VanguardFortressUpgradePopup::KillAllTweens() {
    for (auto& [text, tween] : _textTweens)
        if (tween) tween->Kill();
    _textTweens.clear();
}

void VanguardFortressUpgradePopup::OnClickNormalPurchaseButton() {
    TryUpgrade(false, ECurrencyType::VanguardStandardDS);
}

void VanguardFortressUpgradePopup::OnClickSpecialPurchaseButton() {
    TryUpgrade(true, ECurrencyType::VanguardSpecialDS);
}

// Short of stones the currency's detail tells how many are owned and needed.
void VanguardFortressUpgradePopup::TryUpgrade(bool premium, ECurrencyType currency) {
    VanguardStatService* stats = Stats();
    engine::Ref<CurrencyManager> wallet = Managers::Find<CurrencyManager>();
    if (!stats || !wallet) return;
    // Read once, before the upgrade changes the level, so the check, the spending and the
    // analytics entry all use the same amount.
    const int32_t cost = stats->GetUpgradeCost(premium);
    const int32_t balance = wallet->GetCurrency(currency);
    if (balance < cost) {
        ScreenRegistry::ShowByName("ItemDetailPopupUI", UIParams{currency, balance, cost});
        return;
    }
    // Spending can still be refused after the balance check. It comes before Upgrade so that no
    // level is given without payment.
    if (!wallet->SpendCurrency(currency, cost, true)) return;
    // Spending is recorded as a negative flow, a cost of 50 as -50, with the balance read again
    // after it.
    VanguardAnalytics::AccumulateCurrencyFlow(currency, -cost, "atk", wallet->GetCurrency(currency));
    stats->Upgrade(premium);
    UpdateUpgradeInfo();
    ToastManager::ShowToast(LocalizationManager::GetLocalizedText("toast_upgrade"), kToastSeconds,
                            ToastType::Default);
    // Sent last, so listeners that read the stats find the upgrade already made.
    EventManager::Dispatch(GameEventType::VanguardStatUpgraded);
}

}  // namespace cb
