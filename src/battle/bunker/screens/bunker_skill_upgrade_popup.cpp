/*
 * Shows one skill's current and next level, effect and price, and buys the next level. Opened
 * takes the skill from its first parameter, finds the managers and draws; RefreshUI fills the
 * texts and hands price and button to RefreshCostAndButton. A purchase holds _isUpgrading from the
 * press until its result is shown, which blocks a second press and keeps redraws from enabling the
 * button. After success the popup redraws itself and then the bunker screen behind it, if that is
 * open.
 */
#include "battle/bunker/screens/bunker_skill_upgrade_popup.h"

#include <algorithm>

#include "battle/bunker/progress/bunker_skill_manager.h"
#include "battle/bunker/screens/bunker_skill_item_ui.h"
#include "battle/bunker/screens/bunker_upgrade_ui.h"
#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/numeric.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/animation/ui_tweens.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/detail/item_detail_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(BunkerSkillUpgradePopup, "_upgradeButtonRedDot", "_backgroundButton");

namespace {
constexpr float kToastSeconds = 0.1f;
constexpr float kOpenSeconds = 0.3f, kCloseSeconds = 0.2f;
constexpr float kSuccessScale = 1.3f, kSuccessSeconds = 0.2f;

// The six hexadecimal digits of a colour, without its alpha.
std::string HexRgb(engine::Color color) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (float channel : {color.r, color.g, color.b}) {
        // A channel of 1.0 gives 255, digits 15 and 15, so "FF"; 0.5 gives 128, so "80". The clamp
        // keeps channels outside 0 to 1 from reading past the digit table.
        const int32_t value = std::clamp(engine::RoundToInt(channel * 255), 0, 255);
        hex += kDigits[value / 16];
        hex += kDigits[value % 16];
    }
    return hex;
}

void Toast(std::string_view key) {
    ToastManager::ShowToast(UIText::Get(key), kToastSeconds, ToastType::Default);
}
}  // namespace

void BunkerSkillUpgradePopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_upgradeButton) _upgradeButton->OnClick(this, &BunkerSkillUpgradePopup::OnUpgradeButtonClicked);
    if (_closeButton) _closeButton->OnClick(this, &BunkerSkillUpgradePopup::OnCloseButtonClicked);
    if (_backgroundButton) _backgroundButton->OnClick(this, &BunkerSkillUpgradePopup::OnCloseButtonClicked);
}

// Falls back to the popup's own node, so opening, closing and killing tweens work on the same node
// even in a layout without a "Panel".
engine::Node* BunkerSkillUpgradePopup::Panel() const {
    engine::Node* panel = GetNode()->FindDescendant("Panel");
    return panel ? panel : GetNode();
}

void BunkerSkillUpgradePopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    const EBunkerSkillType* skill = params.Get<EBunkerSkillType>(0);
    // Without a skill there is nothing to draw, so the popup hides at once, without the closing
    // animation.
    if (!skill) {
        ClosePopup();
        return;
    }
    _currentSkillType = *skill;
    if (!_upgradeButtonRedDot && _upgradeButton) {
        engine::Node* button = _upgradeButton->GetNode();
        RedDotComponent* dot = button->GetComponentInChildren<RedDotComponent>(true);
        _upgradeButtonRedDot = engine::Ref<RedDotComponent>(dot ? dot : RedDotComponent::GetOrAdd(button));
    }
    if (_upgradeButtonRedDot)
        _upgradeButtonRedDot->SetNodeID(BunkerSkillItemUI::BadgeNode(_currentSkillType));
    _bunkerSkillManager = Managers::Find<BunkerSkillManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    // Drawn before the panel grows, so the previous skill's texts are not seen during the
    // animation.
    RefreshUI();
    UiTweens::GrowIn(Panel(), 0, kOpenSeconds);
}

void BunkerSkillUpgradePopup::Closed(const UIParams& params) {
    UIBase::Closed(params);
    // Two targets: the panel carries the open and close scaling, while the success pulse is a
    // sequence made with this popup as its target.
    engine::Tweens::Kill(Panel());
    engine::Tweens::Kill(this);
}

void BunkerSkillUpgradePopup::RefreshUI() {
    if (!_bunkerSkillManager) return;
    const int32_t level = _bunkerSkillManager->GetSkillLevel(_currentSkillType);
    const bool top = !_bunkerSkillManager->GetNextUpgradeRequirement(_currentSkillType);
    if (_currentLevelText)
        _currentLevelText->SetText(UIText::Format("level_format", {std::to_string(level)}));
    if (_nextLevelText)
        _nextLevelText->SetText(top ? UIText::Get("max_level")
                                    : UIText::Format("level_format", {std::to_string(level + 1)}));
    if (const BunkerSkillSystemDataSO* row = _bunkerSkillManager->GetSkillSystemData(_currentSkillType);
        row && _skillDescriptionText) {
        const float now = _bunkerSkillManager->GetSkillEffectValue(_currentSkillType);
        // At the top level only the present value is shown. Otherwise values 10 and 12 with a pure
        // green colour give "<color=#00FF00>10 >> 12</color>", both without decimals.
        const std::string value =
            top ? engine::Compose("{0:F0}", now)
                : engine::Compose("<color=#{0}>{1:F0} >> {2:F0}</color>", HexRgb(_valueChangeColor), now,
                                  _bunkerSkillManager->GetNextSkillEffectValue(_currentSkillType));
        std::string text = UIText::Get(row->skillDescription);
        // Replaces only the first placeholder, whose length is 3. A description without one is
        // shown unchanged.
        if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
        _skillDescriptionText->SetText(text);
    }
    // The bonus shown is the sum 1 + 2 + ... + level: level 4 gives 4 * 5 / 2 = 10. One of two
    // neighbouring numbers is even, so the integer division loses nothing.
    if (_healthBonusText)
        _healthBonusText->SetText(UIText::Format(
            "bunker_health_bonus", {engine::Compose("{0}", static_cast<float>(level * (level + 1) / 2))}));
    RefreshCostAndButton();
}

// Uses the skill manager unchecked; RefreshUI has already returned if it is missing.
void BunkerSkillUpgradePopup::RefreshCostAndButton() {
    const BunkerSkillUpgradeSystemDataSO* next =
        _bunkerSkillManager->GetNextUpgradeRequirement(_currentSkillType);
    if (!next) {
        SetUpgradeButtonState(false, UIText::Get("max_level"));
        if (_costText) _costText->SetText(UIText::Get("max_level"));
        return;
    }
    SetCurrencyIcon(next->costType);
    if (_costCurrencyIcon) {
        // This runs on every redraw, so without the clear the handlers would pile up and one press
        // would open the detail popup several times, also for an earlier currency.
        _costCurrencyIcon->onClick.Clear();
        // The handler keeps a copy of the currency, not the row pointer, so it does not depend on
        // the row still being there when pressed.
        const ECurrencyType currency = next->costType;
        _costCurrencyIcon->onClick.Connect(this, [this, currency] { OnCostButtonClicked(currency); });
    }
    // Without a wallet the holding reads as 0, so any positive price shows as too high.
    const int32_t holding = _currencyManager ? _currencyManager->GetCurrency(next->costType) : 0;
    if (_costText) {
        _costText->SetText(
            engine::Compose("<color=#{0}>{1}</color>/{2}",
                            HexRgb(holding >= next->costValue ? _sufficientColor : _insufficientColor),
                            holding, next->costValue));
        _costText->color = engine::Color::White();
    }
    // Too little currency disables the button even during a purchase. With enough, the button is
    // left alone while _isUpgrading is set, so the redraw inside UpgradeAsync does not enable it
    // early.
    if (holding < next->costValue)
        SetUpgradeButtonState(false, UIText::Get("insufficient_currency"));
    else if (!_isUpgrading)
        SetUpgradeButtonState(true, UIText::Get("ui_enhance"));
}

// The sprite is loaded first as a test, so a missing row, path or image leaves the present icon in
// place.
void BunkerSkillUpgradePopup::SetCurrencyIcon(ECurrencyType currency) {
    if (!_costCurrencyIcon || !_currencyManager) return;
    const CurrencyDataSO* row = _currencyManager->GetCurrencyData(currency);
    if (!row || row->iconPath.empty() || !ResourceUtility::LoadSprite(row->iconPath)) return;
    if (auto* image = _costCurrencyIcon->GetNode()->GetComponent<engine::UiImage>())
        image->SetSprite(row->iconPath);
}

// An empty text changes only whether the button can be pressed and keeps its label.
void BunkerSkillUpgradePopup::SetUpgradeButtonState(bool interactable, const std::string& buttonText) {
    if (!_upgradeButton) return;
    _upgradeButton->interactable = interactable;
    if (buttonText.empty()) return;
    if (auto* label = _upgradeButton->GetNode()->GetComponentInChildren<engine::UiText>(true))
        label->SetText(buttonText);
}

void BunkerSkillUpgradePopup::OnCostButtonClicked(ECurrencyType currency) {
    auto ui = UIManager::Find();
    if (!ui) return;
    const int32_t holding = _currencyManager ? _currencyManager->GetCurrency(currency) : 0;
    ui->Show<ItemDetailPopupUI>({currency, holding});
}

// The flag is checked here and set at the start of UpgradeAsync, so a second press during a
// purchase starts nothing.
void BunkerSkillUpgradePopup::OnUpgradeButtonClicked() {
    if (_isUpgrading || !_bunkerSkillManager) return;
    UpgradeAsync().Forget();
}

// A refused purchase shows the failure toast. An exception from the manager shows none, and only
// the final redraw follows.
engine::Task<> BunkerSkillUpgradePopup::UpgradeAsync() {
    _isUpgrading = true;
    if (_upgradeButton) _upgradeButton->interactable = false;
    try {
        const bool upgraded = co_await _bunkerSkillManager->TryUpgradeSkillAsync(_currentSkillType);
        if (upgraded) {
            if (_nextLevelText) {
                engine::Node* text = _nextLevelText->GetNode();
                engine::Sequence* pulse = engine::Tweens::MakeSequence(this);
                pulse->Append(engine::Tweens::ScaleTo(text, {kSuccessScale, kSuccessScale}, kSuccessSeconds));
                pulse->Append(engine::Tweens::ScaleTo(text, {1, 1}, kSuccessSeconds));
                // Awaited before the redraw, so the label pulses with the level just reached:
                // going from 3 to 4, it pulses on 4 and only then changes to 5.
                co_await pulse->AsTask();
            }
            RefreshUI();
            RefreshParentBunkerUpgradeUI();
            Toast("skill_upgrade_complete");
        } else {
            Toast("skill_upgrade_failed");
        }
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception&) {
        // The redraw below shows what the manager holds.
    }
    // Must be reset before the redraw, because RefreshCostAndButton enables the button only when
    // the flag is clear. This brings the button back after a failure as well.
    _isUpgrading = false;
    RefreshUI();
}

// The bunker screen is redrawn only if it is open; it is not opened from here.
void BunkerSkillUpgradePopup::RefreshParentBunkerUpgradeUI() {
    auto ui = UIManager::Find();
    if (!ui) return;
    if (BunkerUpgradeUI* screen = ui->IsOpened<BunkerUpgradeUI>()) screen->RefreshUI();
}

void BunkerSkillUpgradePopup::OnCloseButtonClicked() { CloseAsync().Forget(); }

// The popup is hidden only after the shrinking has finished; hiding it first would cut the
// animation off, as Closed kills the panel's tweens.
engine::Task<> BunkerSkillUpgradePopup::CloseAsync() {
    co_await engine::Tweens::ScaleTo(Panel(), {0, 0}, kCloseSeconds)
        ->SetEase(engine::Ease::InBack)
        ->SetUnscaled()
        ->AsTask();
    ClosePopup();
}

void BunkerSkillUpgradePopup::ClosePopup() {
    if (auto ui = UIManager::Find()) ui->Hide<BunkerSkillUpgradePopup>();
}

}  // namespace cb
