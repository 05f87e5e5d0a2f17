/*
 * Fills one slot of the unit list and keeps it up to date. Initialize stores the unit and the
 * managers, binds the badge and the buttons, and ends with UpdateSlotDisplay, which can be called
 * again whenever levels change. That method picks between a locked view, fixed at level 1, and an
 * unlocked view built from the unit's level, the kits in the wallet and the next level's cost.
 * Presses go to the parent screen for the detail popup, or to a toast that names the player level
 * needed.
 */
#include "meta/upgrades/ui/unit_upgrade_slot.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/upgrades/ui/unit_upgrade_ui.h"
#include "meta/upgrades/ui/upgrade_screen_helpers.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_COMPONENT(UnitUpgradeSlot, "_unitNameText", "_levelText", "_kitCountText", "_unlockLevelText",
                   "_unitIcon", "_lockIcon", "_kitSlider", "_detailButton", "_lockInfoButton", "_lockOverlay",
                   "_redDotComponent");

namespace {
constexpr int32_t kTutorialBlock = 3;
constexpr float kLockToastSeconds = 0.2f;
// Fill colours of the kit slider: yellow at the maximum level, light blue while the kits fall
// short of the cost, green once they cover it.
const engine::Color kMaxFill{1, 0.92156863f, 0.015686275f, 1};
constexpr engine::Color kGatheringFill = engine::Color::Rgba8(0x05, 0xCA, 0xFF);
constexpr engine::Color kCoveredFill = engine::Color::Rgba8(0x00, 0xFF, 0x84);

// Null when the slider, its fill or the fill's image is missing; UpdateKitInfo then leaves out the
// colour and still sets text and value.
engine::UiImage* FillImage(engine::Slider* slider) {
    if (!slider || !slider->fill) return nullptr;
    return slider->fill->GetNode()->GetComponent<engine::UiImage>();
}
}  // namespace

// The same path is used to register the node, to bind the badge and to ask for its state, so all
// three have to go through this method.
std::string UnitUpgradeSlot::BadgeNode(EUnitType unitType) {
    return std::string(kBadgeParent) + "." + engine::EnumName(unitType);
}

// Runs every time the parent screen opens, so each step here has to bear being repeated on the
// same slot.
void UnitUpgradeSlot::Initialize(EUnitType unitType, UnitUpgradeUI* parentUI, UnitUpgradeManager* upgrades,
                                 CurrencyManager* wallet) {
    _unitType = unitType;
    _parentUI = engine::Ref<UnitUpgradeUI>(parentUI);
    _unitUpgradeManager = engine::Ref<UnitUpgradeManager>(upgrades);
    _currencyManager = engine::Ref<CurrencyManager>(wallet);
    _contentUnlockManager = Managers::Find<ContentUnlockManager>();
    // The lock icon no longer takes pointer hits, so a press on it can reach the button behind it.
    if (_lockIcon) _lockIcon->raycastTarget = false;
    SetupRedDot();
    if (_detailButton) {
        // Handlers from an earlier opening are removed first; otherwise one press would open the
        // popup several times. Clear drops the handlers of other owners too.
        _detailButton->onClick.Clear();
        _detailButton->OnClick(this, &UnitUpgradeSlot::OnDetailClicked);
    }
    if (_lockInfoButton) {
        _lockInfoButton->onClick.Clear();
        _lockInfoButton->OnClick(this, &UnitUpgradeSlot::OnLockInfoClicked);
    }
    // Comes last because it reads the unit, both managers and the badge set above.
    UpdateSlotDisplay();
}

void UnitUpgradeSlot::SetupRedDot() {
    // The badge is bound once per slot and stays with the unit of the first Initialize. This fits
    // the parent screen, which gives a slot the same unit at each opening.
    if (_isRedDotSystemSetup) return;
    if (!_redDotComponent && _autoCreateRedDot && _detailButton)
        _redDotComponent = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_detailButton->GetNode()));
    if (_redDotComponent) {
        const std::string node = BadgeNode(_unitType);
        _redDotComponent->SetNodeID(node);
        if (auto badges = Managers::Find<RedDotManager>()) {
            try {
                badges->AddNode(node, engine::EnumName(_unitType) + " 업그레이드 가능",
                                std::string(kBadgeParent));
            } catch (const std::exception&) {
                // A node the tree refuses leaves the badge unlit.
            }
        }
    }
    _isRedDotSystemSetup = true;
}

// Without a ContentUnlockManager the unit counts as unlocked.
bool UnitUpgradeSlot::IsLocked() const {
    return _contentUnlockManager && !_contentUnlockManager->IsUnitUnlocked(_unitType);
}

int32_t UnitUpgradeSlot::RequiredPlayerLevel() const {
    if (!_contentUnlockManager) return 0;
    return _contentUnlockManager->GetRequiredLevelForContent(
        ContentUnlockManager::GetContentTypeFromUnit(_unitType));
}

void UnitUpgradeSlot::UpdateSlotDisplay() {
    if (!_unitUpgradeManager || !_currencyManager) return;
    if (IsLocked()) {
        // A locked unit is drawn as if at level 1, with its kits counted toward level 2, whatever
        // level the manager holds for it.
        UpdateBasicInfo(1);
        UpdateKitInfo(_unitUpgradeManager->GetUpgradeData(_unitType, 2), false);
        ShowLockState();
        return;
    }
    const int32_t level = _unitUpgradeManager->GetUnitLevel(_unitType);
    UpdateBasicInfo(level);
    // The row after the current level carries the cost to show: at level 4 it is the kitCost of
    // row 5. The maximum is passed on separately, as it has its own look.
    UpdateKitInfo(_unitUpgradeManager->GetUpgradeData(_unitType, level + 1),
                  _unitUpgradeManager->IsMaxLevel(_unitType));
    HideLockState();
    // Done only for unlocked units; ShowLockState has already put the badge out for locked ones.
    RefreshRedDot();
}

void UnitUpgradeSlot::UpdateBasicInfo(int32_t level) {
    // A level of 0 is shown as 1, in the text as well as in the row looked up.
    const int32_t shown = std::max(level, 1);
    // Without a row the name and icon keep what they had, while the level text below is still
    // written.
    if (const BaseUpgradeDataSO* row = _unitUpgradeManager->GetUpgradeData(_unitType, shown)) {
        if (_unitNameText) _unitNameText->SetText(UIText::Get(row->unitName));
        UpgradeScreens::SetSprite(_unitIcon.Get(), row->spritePath);
    }
    if (_levelText) _levelText->SetText("Lv." + std::to_string(shown));
}

void UnitUpgradeSlot::UpdateKitInfo(const BaseUpgradeDataSO* nextRow, bool isMaxLevel) {
    const int32_t owned = _currencyManager->GetCurrency(UnitUpgradeManager::GetKitTypeForUnit(_unitType));
    engine::UiImage* fill = FillImage(_kitSlider.Get());
    if (isMaxLevel) {
        if (_kitCountText) _kitCountText->SetText("MAX");
        // At the maximum there is no cost to measure against, so the slider is filled to whatever
        // range it has.
        if (_kitSlider) _kitSlider->SetValue(_kitSlider->maxValue, false);
        if (fill) fill->color = kMaxFill;
        return;
    }
    if (nextRow) {
        const int32_t cost = nextRow->kitCost;
        // The text shows the true count while the slider stops at the cost. With 7 kits of 10 it
        // reads "7/10" and the slider stands at 7 of 10; with 12 it reads "12/10" and the slider
        // stands at 10 of 10.
        if (_kitCountText) _kitCountText->SetText(std::to_string(owned) + "/" + std::to_string(cost));
        if (_kitSlider) {
            _kitSlider->maxValue = static_cast<float>(cost);
            _kitSlider->SetValue(static_cast<float>(std::min(owned, cost)), false);
        }
        // Exactly enough kits already counts as covered: 10 of 10 is green.
        if (fill) fill->color = owned < cost ? kGatheringFill : kCoveredFill;
        return;
    }
    if (_kitCountText) _kitCountText->SetText("???");
    if (_kitSlider) _kitSlider->SetValue(0, false);
}

void UnitUpgradeSlot::ShowLockState() {
    if (_lockOverlay) _lockOverlay->SetActive(true);
    if (_unlockLevelText)
        _unlockLevelText->SetText(
            UIText::Format("unit_upgrade_unlock_level", {std::to_string(RequiredPlayerLevel())}));
    // Blocks the way to the detail popup; the lock info button is not touched, so it can still
    // explain the lock.
    if (_detailButton) _detailButton->interactable = false;
    if (_redDotComponent) _redDotComponent->SetRedDotActive(false);
}

void UnitUpgradeSlot::HideLockState() {
    if (_lockOverlay) _lockOverlay->SetActive(false);
    if (_detailButton) _detailButton->interactable = true;
}

// The lit state belongs to the RedDotManager, and this method copies it to the badge. Without that
// manager the badge is off.
void UnitUpgradeSlot::RefreshRedDot() {
    if (!_redDotComponent) return;
    auto badges = Managers::Find<RedDotManager>();
    const bool active = badges && badges->IsRedDotActive(BadgeNode(_unitType));
    // The badge needs its instance before it can be switched, and it is created here on first use.
    if (!_redDotComponent->RedDotInstance()) _redDotComponent->CreateRedDotInstance();
    _redDotComponent->SetRedDotActive(active);
}

void UnitUpgradeSlot::OnDetailClicked() {
    // Only the Turret's slot is a tutorial target, and its press is reported before the popup
    // opens.
    if (_unitType == EUnitType::Turret && _detailButton)
        UpgradeScreens::ReportTutorialClick(kTutorialBlock, ETutorialTarget::TurretUnitSlot,
                                            _detailButton->GetNode());
    if (_parentUI) _parentUI->ShowUnitDetail(_unitType);
    AudioUtils::PlayButtonClick(1);
}

void UnitUpgradeSlot::OnLockInfoClicked() {
    if (!_contentUnlockManager) return;
    ToastManager::ShowToast(UIText::Format("unlock_level_format", {std::to_string(RequiredPlayerLevel())}),
                            kLockToastSeconds, ToastType::Default);
}

}  // namespace cb
