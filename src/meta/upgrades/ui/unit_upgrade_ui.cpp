/*
 * Drives the unit tab: it hands each slot its unit and managers, brings the slots in one after
 * another and opens the detail popup for a pressed slot. Opened looks up the managers first,
 * because the slots, buttons and texts it sets up afterwards depend on them. While the screen is
 * enabled, a completed upgrade redraws that unit's slot and the critical bonus, and an unlocked
 * skin can bring up the skin skill button. OnDisable undoes the subscriptions of OnEnable, and
 * closing also hides the popup.
 */
#include "meta/upgrades/ui/unit_upgrade_ui.h"

#include "battle/damage/damage_calculation_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/skins/unit_skin_manager.h"
#include "meta/upgrades/ui/unit_upgrade_detail_popup_ui.h"
#include "meta/upgrades/ui/unit_upgrade_slot.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "meta/upgrades/upgrade_badges.h"
#include "modes/guild/guild_manager.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(UnitUpgradeUI, "_criticalMultiplierText", "_topCurrencyBox", "_skinSkillEquipButton",
                "_relicButton", "_detailPanel", "_relicButtonRedDot");

namespace {
constexpr float kSlotAppearSeconds = 0.3f;
}  // namespace

void UnitUpgradeUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::SubUI;
    // A badge is added only when the field is empty; either way it is then bound to the relic
    // node.
    if (_relicButton && !_relicButtonRedDot)
        _relicButtonRedDot = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_relicButton->GetNode()));
    if (_relicButtonRedDot) _relicButtonRedDot->SetNodeID(std::string(kRelicBadge));
}

void UnitUpgradeUI::LookUpManagers() {
    _unitUpgradeManager = Managers::Find<UnitUpgradeManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _damageCalculationManager = Managers::Find<DamageCalculationManager>();
    _unitSkinManager = Managers::Find<UnitSkinManager>();
    _uiManager = UIManager::Find();
}

void UnitUpgradeUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    LookUpManagers();
    // Slots and units are paired by index, so the shorter list sets the end: slots past the
    // eleventh are not initialized, and a missing slot leaves its unit undisplayed.
    for (size_t i = 0; i < _upgradeSlots.size() && i < kUnitTypes.size(); ++i)
        if (_upgradeSlots[i])
            _upgradeSlots[i]->Initialize(kUnitTypes[i], this, _unitUpgradeManager.Get(),
                                         _currencyManager.Get());
    SetupSkinSkillButton();
    SetupRelicButton();
    PlaySlotsAnimation();
    RefreshCriticalMultiplier();
    if (_topCurrencyBox)
        _topCurrencyBox->ShowWalletCurrencies(
            {ECurrencyType::Gold, ECurrencyType::Gem, ECurrencyType::Stamina}, _currencyManager.Get());
}

void UnitUpgradeUI::OnEnable() {
    EventManager::Subscribe<UnitUpgradeCompletedEventData>(GameEventType::UnitUpgradeCompleted, this,
                                                           &UnitUpgradeUI::OnUnitUpgradeCompleted);
    // Looked up here as well as in LookUpManagers, so that the connection does not depend on
    // Opened having run.
    _unitSkinManager = Managers::Find<UnitSkinManager>();
    if (_unitSkinManager) {
        // Disconnecting first keeps a single connection when the screen is enabled more than once,
        // so one unlock leads to one call.
        _unitSkinManager->OnSkinUnlocked.DisconnectOwner(this);
        _unitSkinManager->OnSkinUnlocked.Connect(this, &UnitUpgradeUI::OnSkinUnlocked);
    }
}

void UnitUpgradeUI::OnDisable() {
    EventManager::Unsubscribe<UnitUpgradeCompletedEventData>(GameEventType::UnitUpgradeCompleted, this,
                                                             &UnitUpgradeUI::OnUnitUpgradeCompleted);
    if (_unitSkinManager) _unitSkinManager->OnSkinUnlocked.DisconnectOwner(this);
    StopSlotsAnimation();
}

void UnitUpgradeUI::Closed(const UIParams& params) {
    // The sequence is stopped before the base class closes the screen, so it does not go on
    // scaling slots of a closed one.
    StopSlotsAnimation();
    HideUnitDetail();
    // The guild's copy of the combat power is brought up to date once on leaving, not after each
    // upgrade. Forget means that closing does not wait for the result.
    if (auto guild = Managers::Find<GuildManager>()) guild->SyncMyCombatPowerAsync().Forget();
    UIBase::Closed(params);
}

void UnitUpgradeUI::PlaySlotsAnimation() {
    // A run still in progress would scale the same nodes, so it ends before a new one starts.
    StopSlotsAnimation();
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    for (size_t i = 0; i < _upgradeSlots.size() && i < kUnitTypes.size(); ++i) {
        if (!_upgradeSlots[i]) continue;
        engine::Node* node = _upgradeSlots[i]->GetNode();
        // Slots start at scale zero, so each stays invisible until its own turn in the sequence.
        node->SetLocalScale({0, 0});
        // Start times follow the index and overlap. With the default delay of 0.15, slot 3 starts
        // at 0.45 seconds and ends at 0.75; the eleventh starts at 1.5 and ends at 1.8. A missing
        // slot leaves a gap in the timing.
        sequence->Insert(
            _slotAnimationDelay * static_cast<float>(i),
            engine::Tweens::ScaleTo(node, {1, 1}, kSlotAppearSeconds)->SetEase(engine::Ease::OutBack));
    }
    _slotsAnimationSequence = engine::Ref<engine::Sequence>(sequence);
}

void UnitUpgradeUI::StopSlotsAnimation() {
    if (_slotsAnimationSequence) _slotsAnimationSequence->Kill();
    // The reference is dropped along with the sequence, so a second stop does nothing.
    _slotsAnimationSequence = {};
}

float UnitUpgradeUI::GetUnitCriticalMultiplierBonusPercent(EUnitType unitType) const {
    if (!_damageCalculationManager) return 0;
    // The manager's bonus is a fraction: 0.25 becomes 25 here, and RefreshCriticalMultiplier shows
    // it as "25.0%".
    return _damageCalculationManager->GetUnitCriticalMultiplierBonus(unitType) * 100;
}

void UnitUpgradeUI::RefreshCriticalMultiplier() {
    if (!_criticalMultiplierText) return;
    // The one figure on the screen is read for Archon.
    _criticalMultiplierText->SetText(
        engine::Compose("{0:F1}%", GetUnitCriticalMultiplierBonusPercent(EUnitType::Archon)));
}

void UnitUpgradeUI::ShowUnitDetail(EUnitType unitType) {
    // The unit travels as the first parameter, where the popup's Opened looks for it.
    if (_uiManager) _uiManager->Show<UnitUpgradeDetailPopupUI>({unitType});
}

void UnitUpgradeUI::HideUnitDetail() {
    if (_uiManager) _uiManager->Hide<UnitUpgradeDetailPopupUI>();
}

// Does not redraw anything itself; the slots change in OnUnitUpgradeCompleted.
void UnitUpgradeUI::OnUpgradeRequested(EUnitType unitType) {
    if (_unitUpgradeManager) _unitUpgradeManager->UpgradeUnit(unitType);
}

void UnitUpgradeUI::OnUnitUpgradeCompleted(const UnitUpgradeCompletedEventData& event) {
    // Only the slot of the upgraded unit is redrawn, while the critical bonus below is refreshed
    // after any upgrade.
    for (size_t i = 0; i < kUnitTypes.size() && i < _upgradeSlots.size(); ++i)
        if (kUnitTypes[i] == event.UnitType && _upgradeSlots[i]) _upgradeSlots[i]->UpdateSlotDisplay();
    RefreshCriticalMultiplier();
}

void UnitUpgradeUI::SetupSkinSkillButton() {
    if (!_skinSkillEquipButton) return;
    // This method runs at each opening and each skin unlock, so the old handler goes first; only
    // this screen's own handlers are removed.
    _skinSkillEquipButton->onClick.DisconnectOwner(this);
    // The button stays hidden until at least one skin is unlocked, and also when there is no skin
    // manager.
    const bool shown = _unitSkinManager && _unitSkinManager->HasAnyUnlockedSkin();
    _skinSkillEquipButton->GetNode()->SetActive(shown);
    if (shown) _skinSkillEquipButton->OnClick(this, &UnitUpgradeUI::OnSkinSkillButtonClicked);
}

void UnitUpgradeUI::SetupRelicButton() {
    if (!_relicButton) return;
    _relicButton->onClick.DisconnectOwner(this);
    _relicButton->OnClick(this, &UnitUpgradeUI::OnRelicButtonClicked);
    // Has the relic badge's condition checked again each time the screen opens.
    if (auto* badges = FeatureBadges::Find<UpgradeBadges>()) badges->CheckUnitUpgradeRelicAvailability();
}

// Which skin was unlocked does not matter here, only that there is now one, so the button is set
// up afresh.
void UnitUpgradeUI::OnSkinUnlocked(int32_t) { SetupSkinSkillButton(); }

void UnitUpgradeUI::OnSkinSkillButtonClicked() {
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
    // The screen is addressed by its name as text, so a rename of it has to be repeated here; the
    // compiler will not notice. The same holds for the relic screen below.
    ScreenRegistry::ShowByName("UnitSkinSkillEquipPanelUI");
}

void UnitUpgradeUI::OnRelicButtonClicked() {
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
    ScreenRegistry::ShowByName("RelicMainUI");
}

}  // namespace cb
