/*
 * Shows the attack level and power before and after the next upgrade and sells that upgrade for
 * either of two currencies. Opening binds the buttons, badges and currency box and then fills in
 * the numbers; a purchase checks the balance, spends, upgrades and fills them in again. The
 * after-values count up through tweens held in a map by text widget, at most one for each, and
 * closing stops them all.
 */
#include "modes/ark/ui/lobby/ark_upgrade_popup.h"

#include <cmath>

#include "core/events/event_manager.h"
#include "core/events/game_event_type.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/invariant_text.h"
#include "modes/ark/ark_badges.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "player/currency/currency_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/detail/item_detail_popup_ui.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(ArkUpgradePopup);

namespace {

// Rounds to the nearest whole number instead of cutting off, so 9.7 reads 10 while a tween runs.
// Halves go to the even neighbour in the default rounding mode.
std::string Whole(float value) { return std::to_string(static_cast<int64_t>(std::nearbyint(value))); }

// The price on a purchase button: its first text.
void WritePrice(const engine::Ref<engine::Button>& button, int32_t price) {
    if (!button) return;
    if (auto* text = button->GetNode()->GetComponentInChildren<engine::UiText>())
        text->SetText(std::to_string(price));
}

}  // namespace

void ArkUpgradePopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void ArkUpgradePopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Looked up again on a later opening if it was not found; the other methods do nothing useful
    // without it.
    if (!_arkManager) _arkManager = Managers::Find<ArkManager>();
    SetupButtons();
    SetupRedDot();
    SetupCurrencyBox();
    UpdateUpgradeInfo();
}

void ArkUpgradePopup::Closed(const UIParams& params) {
    // Tweens are stopped before the base class closes the popup, so they do not go on writing to
    // its texts.
    KillAllTweens();
    UIBase::Closed(params);
}

void ArkUpgradePopup::SetupButtons() {
    ArkUi::Bind(_closeButton, this, [this] { OnClickCloseButton(); });
    ArkUi::Bind(_backgroundCloseButton, this, [this] { OnClickCloseButton(); });
    ArkUi::Bind(_normalPurchaseButton, this, [this] { OnClickNormalPurchaseButton(); });
    ArkUi::Bind(_specialPurchaseButton, this, [this] { OnClickSpecialPurchaseButton(); });
}

void ArkUpgradePopup::SetupRedDot() {
    if (_normalButtonRedDot) _normalButtonRedDot->SetNodeID("Lobby.Ark.NormalUpgrade");
    if (_specialButtonRedDot) _specialButtonRedDot->SetNodeID("Lobby.Ark.SpecialUpgrade");
    if (auto* badges = FeatureBadges::Find<ArkBadges>()) badges->CheckArkUpgradeAvailability();
}

void ArkUpgradePopup::SetupCurrencyBox() {
    auto wallet = Managers::Find<CurrencyManager>();
    if (_topCurrencyBox && _arkManager && wallet)
        _topCurrencyBox->Initialize({ECurrencyType::ArkGold, ECurrencyType::ArkGem}, wallet.Get(), true);
}

void ArkUpgradePopup::UpdateUpgradeInfo() {
    if (!_arkManager) return;
    const float power = _arkManager->GetArkBaseAttackPower();
    const int32_t level = _arkManager->GetCurrentAtkTotalLevel();
    ArkUi::Write(_beforeLevelText, std::to_string(level));
    ArkUi::Write(_beforeAttackText, engine::Compose("{0:F0}", power));
    const float next = _arkManager->GetArkBaseAttackPowerAtLevel(level + 1);
    // The count starts from the number on screen: after an upgrade from level 5 to 6 the text
    // still reads 6 and runs to 7. If the text is empty or not a number, start and target are
    // equal and the value simply appears.
    AnimateText(_afterLevelText.Get(), ParseFloat(_afterLevelText.Get(), static_cast<float>(level + 1)),
                static_cast<float>(level + 1));
    AnimateText(_afterAttackText.Get(), ParseFloat(_afterAttackText.Get(), next), next);
    WritePrice(_normalPurchaseButton, _arkManager->GetUpgradeCost(false));
    WritePrice(_specialPurchaseButton, _arkManager->GetUpgradeCost(true));
    // Both buttons stay active even when the player cannot pay, because a tap then opens the popup
    // about the missing currency.
    for (const auto* button : {&_normalPurchaseButton, &_specialPurchaseButton})
        if (*button) (*button)->SetInteractable(true);
}

// The number the widget shows now, so that the after-values run on from where they were left.
float ArkUpgradePopup::ParseFloat(const engine::UiText* text, float fallback) {
    if (!text || text->text.empty()) return fallback;
    std::optional<double> shown = engine::ParseDouble(text->text);
    return shown ? static_cast<float>(*shown) : fallback;
}

void ArkUpgradePopup::AnimateText(engine::UiText* text, float from, float to) {
    if (!text) return;
    // An older tween on the same text would keep writing its own values over the new ones.
    KillTween(text);
    text->SetText(Whole(from));
    engine::Ref<engine::UiText> target(text);
    // The getter and setter share this float, which has to outlive this call, so both lambdas own
    // it.
    auto shown = std::make_shared<float>(from);
    engine::Tween* tween = engine::Tweens::To<float>(
        text, [shown] { return *shown; },
        [shown, target](const float& value) {
            *shown = value;
            // The tween may run after the widget is gone, so the reference is tested at each step.
            if (target) target->SetText(Whole(value));
        },
        to, NUMBER_ANIMATION_DURATION);
    // The entry stays after the tween has finished, until the next animation of this text or the
    // closing of the popup removes it.
    _textTweens[text] = engine::Ref<engine::Tween>(tween);
}

void ArkUpgradePopup::KillTween(engine::UiText* text) {
    auto found = _textTweens.find(text);
    if (found == _textTweens.end()) return;
    if (found->second) found->second->Kill();
    _textTweens.erase(found);
}

void ArkUpgradePopup::KillAllTweens() {
    for (auto& [text, tween] : _textTweens)
        if (tween) tween->Kill();
    _textTweens.clear();
}

void ArkUpgradePopup::OnClickNormalPurchaseButton() { Purchase(false); }
void ArkUpgradePopup::OnClickSpecialPurchaseButton() { Purchase(true); }

// The price is read before the upgrade, and the same figure is used for the check, the shortage
// popup and the payment.
void ArkUpgradePopup::Purchase(bool premium) {
    if (!_arkManager) return;
    const ECurrencyType currency = premium ? ECurrencyType::ArkGem : ECurrencyType::ArkGold;
    const int32_t price = _arkManager->GetUpgradeCost(premium);
    const int32_t have = _arkManager->GetCurrency(currency);
    // With 80 held and a price of 100 the popup receives both figures and nothing is spent. A
    // balance equal to the price is enough.
    if (have < price) {
        if (auto ui = UIManager::Find())
            ui->Show<ItemDetailPopupUI>({currency, static_cast<int>(have), static_cast<int>(price)});
        return;
    }
    // The upgrade follows only a successful payment; a refused one leaves the level as it is.
    if (!_arkManager->SpendCurrency(currency, price)) return;
    _arkManager->UpgradeStat(premium);
    // Must come after UpgradeStat, since level, power and both prices are read afresh from the
    // manager.
    UpdateUpgradeInfo();
    ArkUi::ToastKey("toast_upgrade");
    // The payment and the new price can change what is affordable, so the badges are checked
    // again.
    if (auto* badges = FeatureBadges::Find<ArkBadges>()) badges->CheckArkUpgradeAvailability();
    // Sent last, so that listeners find the currency spent and the stat already raised.
    EventManager::Dispatch(GameEventType::ArkStatUpgraded);
}

void ArkUpgradePopup::OnClickCloseButton() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

}  // namespace cb
