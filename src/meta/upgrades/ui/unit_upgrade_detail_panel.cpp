/*
 * Fills the panel from a unit's current and next upgrade rows and runs the upgrade when its button
 * is tapped. Initialize has to come first, as it wires the buttons and stores the parent; Show
 * then stores the unit and both rows, and the refresh methods read them from there. A null next
 * row means the top level throughout. The panel does not raise the level itself: a tap asks the
 * upgrade manager whether it may, hands the request to the parent and waits for the answer. The
 * completion event comes in separately and updates just the critical bonus and a toast.
 */
#include "meta/upgrades/ui/unit_upgrade_detail_panel.h"

#include <cmath>

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "battle/cards/ui/card_detail_panels.h"
#include "battle/cards/ui/card_info_panels.h"
#include "battle/damage/damage_calculation_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/invariant_text.h"
#include "meta/upgrades/ui/card_unlock_rows.h"
#include "meta/upgrades/ui/unit_card_info_ui.h"
#include "meta/upgrades/ui/upgrade_screen_helpers.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "modes/ark/ark_manager.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/destroy_all.h"
#include "ui/widgets/touch_button_scale.h"

namespace cb {

REGISTER_COMPONENT(UnitUpgradeParameterItem, "_parameterNameText", "_currentValueText");
REGISTER_COMPONENT(UnitUpgradeDetailPanel, "_panelRoot", "_unitNameText", "_currentLevelText",
                   "_unitTypeText", "_unitDescriptionText", "_unitIcon", "_kitIcon", "_criticalBonusText",
                   "_cardInfoButton", "_unitSkinButton", "_parameterContainer", "_parameterItemTemplate",
                   "_cardUnlockContainer", "_cardUnlockItemTemplate", "_cardUnlockSection",
                   "_unitUpgradeEffect", "_upgradeButtonEffect");

namespace {

constexpr int32_t kTutorialBlock = 3;
constexpr float kToastSeconds = 0.1f;
constexpr float kLevelToastSeconds = 3.0f;
constexpr int kSecondEffectDelayMs = 100;
// Changes up to this size count as none. It matches the smallest step that SignedChange can print
// with three decimals, so a change that passes the test does not read as zero.
constexpr float kSameValue = 0.001f;
constexpr float kRadiusDisplayScale = 100;

// An empty result tells the callers that the text is a word and not a number, so they keep it as
// it is or look it up as a text key.
std::optional<float> ParseNumber(const std::string& text) {
    auto value = engine::ParseDouble(text);
    if (!value) return std::nullopt;
    return static_cast<float>(*value);
}

// Plain "damage" counts only for units whose primary damage parameter is that key; for other units
// the row's raw number is shown.
bool IsDamageKey(EUnitType unit, const std::string& key) {
    if (key == "explosionDamage" || key == "splashDamage") return true;
    return key == "damage" && DamageCalculationManager::GetPrimaryDamageParameter(unit) == "damage";
}

// Splash damage takes the explosion formula only when the unit has both plain and splash damage.
// For a unit with splash alone it goes through the base damage formula.
float DamageOf(DamageCalculationManager& damage, EUnitType unit, const std::string& key, float value) {
    const bool explosion =
        key == "explosionDamage" ||
        (key == "splashDamage" && DamageCalculationManager::HasBothDamageAndSplashDamage(unit));
    if (explosion) return damage.CalculateExplosionDamageWithMultiplier(unit, value, 1, {0, 0}, false);
    return damage.CalculateBaseDamageOnlyWithMultiplier(unit, value, 1, 0, {0, 0}, false, false);
}

// A radius of "1.5" becomes "150.0"; text that is not a number comes back unchanged.
std::string ScaledRadius(const std::string& text) {
    auto value = ParseNumber(text);
    return value ? engine::Compose("{0:F1}", *value * kRadiusDisplayScale) : text;
}

// Owning exactly the price is enough: 1500 against 1500 is green, 1499 against 1500 is red.
std::string OwnedAgainstPrice(int32_t owned, int32_t price) {
    return engine::Compose("<color={0}>{1:N0}</color>/{2:N0}", owned < price ? "#FF0000" : "#00FF00", owned,
                           price);
}

}  // namespace

// ---------------------------------------------------------------- parameter rows

// A step's change with one decimal, or as many more (up to three) as it takes not to read as
// zero: a gain of 0.02 read "+0.0".
std::string UnitUpgradeParameterItem::SignedChange(float difference) {
    // Tries the shortest format first and stops at the first that shows a non-zero digit: 0.02
    // gives "0.0", then "0.02", and returns "+0.02". A negative number brings its own minus sign,
    // so only the plus is added by hand.
    constexpr const char* kFormats[] = {"{0:F1}", "{0:F2}", "{0:F3}"};
    std::string shown;
    for (const char* format : kFormats) {
        shown = engine::Compose(format, difference);
        if (shown.find_first_of("123456789") != std::string::npos) break;
    }
    return difference > 0 ? "+" + shown : shown;
}

std::string UnitUpgradeParameterItem::ValueText(const UpgradeUIParam& parameter) {
    if (parameter.paramName == "typeName") return UIText::Get(parameter.currentValue);
    const auto current = ParseNumber(parameter.currentValue);
    // With no next level there is no change to show: a number stays as it is, and a word goes
    // through the text table.
    if (parameter.isMaxLevel || parameter.nextValue.empty())
        return current ? parameter.currentValue : UIText::Get(parameter.currentValue);
    const auto next = ParseNumber(parameter.nextValue);
    if (!current || !next) return UIText::Get(parameter.currentValue);
    const float difference = *next - *current;
    // For "12.5" and "13.0" the difference is 0.5, so the text is 12.5 followed by a green +0.5.
    if (std::fabs(difference) <= kSameValue) return parameter.currentValue;
    return parameter.currentValue + " <color=#00FF00>" + SignedChange(difference) + "</color>";
}

void UnitUpgradeParameterItem::SetParameter(const UpgradeUIParam& parameter) {
    if (_parameterNameText) _parameterNameText->SetText(UIText::Get(parameter.paramName));
    if (_currentValueText) {
        _currentValueText->color = engine::Color::White();
        _currentValueText->SetText(ValueText(parameter));
    }
}

// Builds one entry for each name in the current row's list, in list order, and none without a
// current row. The next row is read with the same keys, so a parameter listed only there does not
// appear.
std::vector<UpgradeUIParam> UnitUpgradeDetailPanel::GetUIParametersWithCalculatedDamage(
    EUnitType unit, const BaseUpgradeDataSO* current, const BaseUpgradeDataSO* next) {
    std::vector<UpgradeUIParam> out;
    if (!current) return out;
    auto damage = Managers::Find<DamageCalculationManager>();
    for (const std::string& name : current->uiTypeList) {
        const std::string key = UpgradeDataHelper::GetParameterKey(name);
        std::string currentText = UpgradeDataHelper::GetParameterValue(current, key);
        // At the top level the next text repeats the current one, and the entry's last field is
        // set so that ValueText leaves out the change.
        std::string nextText = next ? UpgradeDataHelper::GetParameterValue(next, key) : currentText;
        if (damage && IsDamageKey(unit, key)) {
            // If the current text is no number, both texts stay raw. If only the next one fails to
            // parse, it takes the current damage and the row shows no change.
            if (auto value = ParseNumber(currentText)) {
                const float now = DamageOf(*damage, unit, key, *value);
                auto nextValue = next ? ParseNumber(nextText) : std::nullopt;
                const float later = nextValue ? DamageOf(*damage, unit, key, *nextValue) : now;
                // Rounding happens before ValueText compares the two texts, so damage of 10.02 and
                // 10.04 both become "10.0" and show no gain.
                currentText = engine::Compose("{0:F1}", now);
                nextText = engine::Compose("{0:F1}", later);
            }
        } else if (key == "damageRadius" || key == "explosionRadius") {
            currentText = ScaledRadius(currentText);
            nextText = ScaledRadius(nextText);
        }
        out.push_back({key, currentText, nextText, next == nullptr});
    }
    return out;
}

// Turret gives the text key "turret_title_spawn"; Marine has a key of its own. A type not listed
// here, such as Bunker, shows its enum name untranslated, so a new unit with a title text needs a
// case.
std::string UnitUpgradeDetailPanel::UnitTitle(EUnitType unitType) {
    switch (unitType) {
        case EUnitType::Marine:
            return UIText::Get("marine_unit_title");
        case EUnitType::Turret:
        case EUnitType::Archon:
        case EUnitType::DrFrost:
        case EUnitType::Marauder:
        case EUnitType::Templer:
        case EUnitType::Dragoon:
        case EUnitType::Vessel:
        case EUnitType::Carrier:
        case EUnitType::Ninja:
        case EUnitType::Thor:
        case EUnitType::AirMan:
            return UIText::Get(engine::AsciiLower(engine::EnumName(unitType)) + "_title_spawn");
        default:
            return engine::EnumName(unitType);
    }
}

// ---------------------------------------------------------------- the panel

void UnitUpgradeDetailPanel::OnEnable() {
    EventManager::Subscribe<UnitUpgradeCompletedEventData>(GameEventType::UnitUpgradeCompleted, this,
                                                           &UnitUpgradeDetailPanel::OnUnitUpgradeCompleted);
}

// Mirrors OnEnable with the same event, owner and method, so a disabled panel gets no upgrade
// events.
void UnitUpgradeDetailPanel::OnDisable() {
    EventManager::Unsubscribe<UnitUpgradeCompletedEventData>(GameEventType::UnitUpgradeCompleted, this,
                                                             &UnitUpgradeDetailPanel::OnUnitUpgradeCompleted);
}

engine::Node* UnitUpgradeDetailPanel::GetUpgradeButtonTransform() const {
    return _upgradeButton ? _upgradeButton->GetNode() : nullptr;
}

// Can be called again: each button's listeners are cleared before this panel's own is added, so
// one tap does not run a handler twice. Clearing also drops listeners that others added. The
// parent is kept as a plain pointer and must outlive its use here.
void UnitUpgradeDetailPanel::Initialize(IUnitDetailParent* parent) {
    _parentUI = parent;
    if (_upgradeButton) {
        _upgradeButton->onClick.Clear();
        _upgradeButton->OnClick(this, &UnitUpgradeDetailPanel::OnUpgradeClicked);
        engine::Node* node = _upgradeButton->GetNode();
        auto* press = node->GetOrAddComponent<TouchButtonScale>();
        press->SetAnimationSettings(_upgradeButtonPressedScale, _upgradeButtonAnimDuration,
                                    engine::Ease::OutQuad, engine::Ease::OutBack);
    }
    if (_cardInfoButton) {
        _cardInfoButton->onClick.Clear();
        _cardInfoButton->OnClick(this, &UnitUpgradeDetailPanel::OnCardInfoClicked);
    }
    if (_unitSkinButton) {
        _unitSkinButton->onClick.Clear();
        _unitSkinButton->GetNode()->SetActive(false);
    }
    // The panel stays hidden until Show has filled it.
    if (_panelRoot) _panelRoot->SetActive(false);
}

void UnitUpgradeDetailPanel::Show(EUnitType unitType, const BaseUpgradeDataSO* currentRow,
                                  const BaseUpgradeDataSO* nextRow) {
    // These fields come first because every refresh below reads them. The rows are kept as
    // pointers, not copies, so they must stay valid until the next Show replaces them.
    _currentUnitType = unitType;
    _currentData = currentRow;
    _nextData = nextRow;
    RefreshBasicInfo();
    RefreshCost();
    RefreshCriticalBonus();
    RefreshParameters();
    RefreshCardList();
    if (_upgradeButton) _upgradeButton->interactable = true;
    // Shown last, so the root does not turn active with the previous unit's contents.
    if (_panelRoot) _panelRoot->SetActive(true);
}

// The unit and its rows stay stored after hiding, which is why IsShowing also tests the root's
// active flag and not the type alone.
void UnitUpgradeDetailPanel::Hide() {
    if (_panelRoot) _panelRoot->SetActive(false);
    ClearRows();
}

bool UnitUpgradeDetailPanel::IsShowing(EUnitType unitType) const {
    return _panelRoot && _panelRoot->ActiveSelf() && unitType == _currentUnitType;
}

void UnitUpgradeDetailPanel::ClearRows() {
    DestroyAll(_parameterItems);
    DestroyAll(_cardUnlockItems);
}

void UnitUpgradeDetailPanel::RefreshBasicInfo() {
    if (!_currentData) return;
    if (_unitNameText) _unitNameText->SetText(UIText::Get(_currentData->unitName));
    if (_unitTypeText) _unitTypeText->SetText(UIText::Get("ui_" + _currentData->typeName));
    if (_unitDescriptionText) _unitDescriptionText->SetText(UIText::Get(_currentData->unitDescription));
    UpgradeScreens::SetSprite(_unitIcon.Get(), _currentData->spritePath);
    if (_currentLevelText)
        _currentLevelText->SetText(
            UIText::Format("equipment_level_suffix", {std::to_string(_currentData->level)}));
}

void UnitUpgradeDetailPanel::RefreshCost() {
    const ECurrencyType kit = UnitUpgradeManager::GetKitTypeForUnit(_currentUnitType);
    auto wallet = Managers::Find<CurrencyManager>();
    // The kit icon needs only the wallet's row for this unit's kit type; the amounts below also
    // wait for the upgrade manager to exist.
    if (const CurrencyDataSO* row = wallet ? wallet->GetCurrencyData(kit) : nullptr)
        UpgradeScreens::SetSprite(_kitIcon.Get(), row->iconPath);
    auto upgrades = Managers::Find<UnitUpgradeManager>();
    if (wallet && upgrades) {
        const int32_t gold = wallet->GetCurrency(ECurrencyType::Gold);
        const int32_t kits = wallet->GetCurrency(kit);
        // At the top level there is no price, so the owned amount stands in yellow before "/MAX".
        if (!_nextData) {
            _goldCostText->SetText(engine::Compose("<color=#FFFF00>{0:N0}</color>/MAX", gold));
            _kitCostText->SetText(engine::Compose("<color=#FFFF00>{0:N0}</color>/MAX", kits));
        } else {
            _goldCostText->SetText(OwnedAgainstPrice(gold, _nextData->goldCost));
            _kitCostText->SetText(OwnedAgainstPrice(kits, _nextData->kitCost));
        }
    }
    // The layouts are rebuilt after both texts are set, since the new amounts can differ in width
    // from the old ones.
    engine::UiLayout::RebuildNow(_goldCostText->GetNode());
    engine::UiLayout::RebuildNow(_kitCostText->GetNode());
}

void UnitUpgradeDetailPanel::RefreshCriticalBonus() {
    if (!_criticalBonusText) return;
    // Ark mode shows no critical bonus. The text is emptied rather than left, as it may still hold
    // the value of an earlier refresh.
    if (ArkManager::IsArkModeOn()) {
        _criticalBonusText->SetText("");
        return;
    }
    auto damage = Managers::Find<DamageCalculationManager>();
    const float increment = damage ? damage->GetCriticalMultiplierBonusIncrement(_currentUnitType) : 0;
    if (increment <= 0) {
        _criticalBonusText->SetText("");
        return;
    }
    // The increment is a fraction: 0.05 is shown as +5%.
    _criticalBonusText->SetText(engine::Compose("{0} <color=#F3CA41>+{1:F0}%</color>",
                                                UIText::Get("ui_critical_damage_bonus"), increment * 100));
}

void UnitUpgradeDetailPanel::RefreshParameters() {
    // The old rows go before the early return, so a panel without data does not keep the
    // parameters of the previous unit.
    DestroyAll(_parameterItems);
    if (!_currentData || !_parameterContainer || !_parameterItemTemplate) return;
    for (const UpgradeUIParam& parameter :
         GetUIParametersWithCalculatedDamage(_currentUnitType, _currentData, _nextData)) {
        engine::Node* row = _parameterItemTemplate->Clone(_parameterContainer.Get());
        row->SetName(parameter.paramName);
        // Activated explicitly, so the row shows even if its template is kept inactive.
        row->SetActive(true);
        _parameterItems.emplace_back(row);
        if (auto* item = row->GetComponent<UnitUpgradeParameterItem>()) {
            // The normal path, with translated name and green change. A template without this
            // component falls back to its first label, which gets the raw key and both values,
            // such as "damage: 10.0 → 12.0".
            item->SetParameter(parameter);
        } else if (auto* label = row->GetComponentInChildren<engine::UiText>(true)) {
            std::string text = parameter.paramName + ": " + parameter.currentValue;
            if (!parameter.isMaxLevel) text += " → " + parameter.nextValue;
            label->SetText(text);
        }
    }
}

void UnitUpgradeDetailPanel::RefreshCardList() {
    DestroyAll(_cardUnlockItems);
    auto cards = CardManager::Find();
    if (!_currentData || !_cardUnlockContainer || !_cardUnlockItemTemplate || !cards) return;
    const auto unlockable = cards->GetUnitUnlockableCards(_currentUnitType);
    // A unit with no unlockable cards hides the whole section, heading included.
    if (_cardUnlockSection) _cardUnlockSection->SetActive(!unlockable.empty());
    for (const CardDataSO* card : unlockable) {
        engine::Node* row = _cardUnlockItemTemplate->Clone(_cardUnlockContainer.Get());
        row->SetActive(true);
        auto* item = row->GetComponent<CardUnlockItem>();
        if (!item) continue;
        _cardUnlockItems.emplace_back(item);
        // Locked cards are listed too, with their state passed along. The row also gets this panel
        // as its card display, whose ShowCardDetail opens the detail.
        item->Initialize(card, cards->IsCardUnlocked(card, _currentUnitType), this);
    }
}

void UnitUpgradeDetailPanel::OnUpgradeClicked() { UpgradeAsync().Forget(); }

engine::Task<> UnitUpgradeDetailPanel::UpgradeAsync() {
    if (!_parentUI) co_return;
    // Has to precede the price checks below, which read the next row.
    if (!_nextData) {
        ToastManager::ShowToast(UIText::Get("toast_maxupgrade"), kToastSeconds, ToastType::Default);
        co_return;
    }
    auto upgrades = Managers::Find<UnitUpgradeManager>();
    if (!upgrades) co_return;
    if (!upgrades->CanUpgradeUnit(_currentUnitType)) {
        auto wallet = Managers::Find<CurrencyManager>();
        // Kits are checked only when the gold suffices, so the two checks cannot both fail on one
        // tap. The second result is not needed, as the upgrade ends here either way.
        if (wallet && wallet->CanAfford(ECurrencyType::Gold, _nextData->goldCost, true))
            wallet->CanAfford(UnitUpgradeManager::GetKitTypeForUnit(_currentUnitType), _nextData->kitCost,
                              true);
        co_return;
    }
    // Disabled while the parent works, so a second tap cannot ask for another upgrade before the
    // first is answered.
    if (_upgradeButton) _upgradeButton->interactable = false;
    bool upgraded = false;
    try {
        upgraded = co_await _parentUI->OnUpgradeRequestedAsync(_currentUnitType);
    } catch (const engine::TaskCanceled&) {
        // Cancellation is passed on rather than treated as a failed upgrade, so none of the
        // feedback below runs. Another exception counts as a refusal, and the button comes back.
        throw;
    } catch (const std::exception&) {
        upgraded = false;
    }
    // The feedback of a success follows only a step that happened.
    if (upgraded) {
        // The tutorial hears of the turret's button only after a successful upgrade, not at the
        // tap itself.
        if (_currentUnitType == EUnitType::Turret && _upgradeButton)
            UpgradeScreens::ReportTutorialClick(kTutorialBlock, ETutorialTarget::TurretUpgradeButton,
                                                _upgradeButton->GetNode());
        AudioUtils::RequestPlaySFX("upgrade", 1);
        ToastManager::ShowToast(UIText::Get("toast_upgrade"), kToastSeconds, ToastType::Default);
        // Not awaited, so the button is usable again without waiting for the second effect.
        PlaySuccessEffectsAsync().Forget();
    }
    if (_upgradeButton) _upgradeButton->interactable = true;
}

engine::Task<> UnitUpgradeDetailPanel::PlaySuccessEffectsAsync() {
    UpgradeScreens::Replay(_unitUpgradeEffect.Get());
    // The wait is tied to the panel's destroy token, so the second effect is not played on a panel
    // destroyed in the meantime.
    co_await engine::RealDelayMs(kSecondEffectDelayMs, DestroyToken());
    UpgradeScreens::Replay(_upgradeButtonEffect.Get());
}

void UnitUpgradeDetailPanel::OnCardInfoClicked() {
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
    if (auto ui = UIManager::Find()) ui->Show<UnitCardInfoUI>({_currentUnitType});
}

void UnitUpgradeDetailPanel::OnUnitUpgradeCompleted(const UnitUpgradeCompletedEventData& event) {
    if (!_panelRoot || !_panelRoot->ActiveSelf()) return;
    // Runs for an upgrade of any unit, before the type test; the toast below is only for the unit
    // on display. Level, price and parameters are not redrawn here and change with the next Show.
    RefreshCriticalBonus();
    if (event.UnitType != _currentUnitType) return;
    ToastManager::ShowToast(UnitTitle(_currentUnitType) + " " +
                                UIText::Format("equipment_level_suffix", {std::to_string(event.NewLevel)}) +
                                " " + UIText::Get("toast_upgrade"),
                            kLevelToastSeconds, ToastType::Default);
}

void UnitUpgradeDetailPanel::ShowCardDetail(const UnitCardDisplayData& card) {
    auto ui = UIManager::Find();
    // A card without data opens nothing.
    if (!card.CardData || !ui) return;
    // Only the kinds that the shared opener leaves alone open the plain panel here.
    if (card.CardType != ECardType::Common && card.CardType != ECardType::Chain &&
        card.CardType != ECardType::Promotion && card.CardType != ECardType::Combo) {
        ui->Show<NormalCardDetailPanel>({card.CardData, card.CardType});
        return;
    }
    SelectedCardsInfoPanel::OpenCardDetail(card);
}

}  // namespace cb
