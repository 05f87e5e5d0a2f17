/*
 * Draws a unit cell in one of three states, locked, empty or equipped, and each state's method
 * sets the shared widgets in full so that a cell can be reused. Init chooses the state from the
 * slot data and counts the cards from the save; InitForList always draws an equipped unit from the
 * count it is given. The card count then drives both the rank number and the status sprite. Taps
 * go to the stored callback with the cell itself as argument.
 */
#include "modes/ark/ui/lobby/ark_unit_slot_ui.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "meta/upgrades/card_visual_config.h"
#include "modes/ark/ark_deck_rules.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "ui/badges/red_dot_component.h"

namespace cb {

REGISTER_COMPONENT(ArkUnitSlotUI);

namespace {

constexpr const char* kUnitBadge = "Lobby.Ark.UnitEdit.{0}";
// Indices 0 to 3 stand for the cards in the tier being filled, so the sprite for a full deck comes
// after them.
constexpr size_t kFullDeckSprite = 4;
// Three tiers of four cards.
constexpr int32_t kFullDeckCards = 12;

using ArkUi::Show;

void ShowGraphic(const auto& graphic, bool shown) {
    if (graphic) graphic->GetNode()->SetActive(shown);
}

}  // namespace

void ArkUnitSlotUI::BindButton(ClickAction onClick) {
    _onClickAction = std::move(onClick);
    if (!_button) return;
    // Cells are set up again and again; without the clear, each setup would add another handler.
    _button->onClick.Clear();
    _button->onClick.Connect(this, [this] {
        if (_onClickAction) _onClickAction(this);
    });
}

void ArkUnitSlotUI::Init(int32_t slotIndex, const ArkUnitSlotData* slotData, bool isLocked, bool isUnlockable,
                         int32_t unlockCost, ClickAction onClick) {
    _slotIndex = slotIndex;
    _unlockCost = unlockCost;
    _isLocked = isLocked;
    _isUnlockable = isUnlockable;
    _unitType = slotData ? slotData->unitType : 0;
    // Stays 0 when there is no unit, manager or save data, so a reused cell does not keep the
    // count of its last unit.
    _selectionCount = 0;
    const bool holdsUnit = slotData && slotData->unitType != kArkNoUnit;
    if (auto ark = Managers::Find<ArkManager>(); holdsUnit && ark && ark->MutableSaveData()) {
        const ArkUnitConfiguration& config =
            ark->MutableSaveData()->GetUnitConfiguration(static_cast<EUnitType>(_unitType));
        // Empty slots stay in the list as 0 and must not be counted, so the size of the list is no
        // substitute.
        _selectionCount = static_cast<int32_t>(std::count_if(
            config.equippedCardIds.begin(), config.equippedCardIds.end(), [](int32_t id) { return id > 0; }));
    }
    BindButton(std::move(onClick));
    // Locked is tested first and wins even if the slot data names a unit.
    if (isLocked) {
        ShowLocked();
    } else if (holdsUnit) {
        ShowEquipped();
        BindNewCardBadge();
    } else {
        ShowEmpty();
    }
}

// A list entry has no place in the team, hence slot index -1. The rank argument is ignored: the
// rank shown is derived from selectionCount.
void ArkUnitSlotUI::InitForList(int32_t unitType, int32_t, int32_t selectionCount, ClickAction onClick) {
    _slotIndex = -1;
    _unitType = unitType;
    _selectionCount = selectionCount;
    _isLocked = _isUnlockable = false;
    BindButton(std::move(onClick));
    if (_button) _button->SetInteractable(true);
    Show(_lockObject, false);
    Show(_unlockableOverlay, false);
    Show(_lockedNotUnlockableOverlay, false);
    Show(_emptyObject, false);
    SetUnlockBadge(false);
    ShowEquipped();
    BindNewCardBadge();
}

void ArkUnitSlotUI::ShowLocked() {
    Show(_lockObject, true);
    Show(_emptyObject, false);
    ShowGraphic(_unitIcon, false);
    ShowGraphic(_rankText, false);
    ShowGraphic(_selectionStatusImage, false);
    // The two overlays are opposites, so a locked cell shows one of them: the price if it can be
    // unlocked now, or the plain lock.
    Show(_unlockableOverlay, _isUnlockable);
    Show(_lockedNotUnlockableOverlay, !_isUnlockable);
    if (_isUnlockable) {
        SetUnlockBadge(CanAffordUnlockCost());
        if (_unlockCostText) _unlockCostText->SetText(std::to_string(_unlockCost));
    } else {
        SetUnlockBadge(false);
    }
    SetComboUnavailableOverlay(false, "");
    // A locked cell takes taps only when it can be unlocked.
    if (_button) _button->SetInteractable(_isUnlockable);
}

void ArkUnitSlotUI::ShowEmpty() {
    _isLocked = _isUnlockable = false;
    Show(_lockObject, false);
    Show(_emptyObject, true);
    Show(_unlockableOverlay, false);
    Show(_lockedNotUnlockableOverlay, false);
    ShowGraphic(_unitIcon, false);
    ShowGraphic(_rankText, false);
    ShowGraphic(_selectionStatusImage, false);
    SetUnlockBadge(false);
    SetComboUnavailableOverlay(false, "");
    if (_button) _button->SetInteractable(false);
}

void ArkUnitSlotUI::ShowEquipped() {
    // Dropping the lock flags also keeps a later RefreshUnlockRedDotState from lighting the unlock
    // badge on this cell.
    _isLocked = _isUnlockable = false;
    Show(_lockObject, false);
    Show(_emptyObject, false);
    Show(_unlockableOverlay, false);
    Show(_lockedNotUnlockableOverlay, false);
    SetUnlockBadge(false);
    if (_unitIcon) {
        _unitIcon->sprite = CardVisualConfig::GetUnitIconPath(static_cast<EUnitType>(_unitType));
        _unitIcon->color = engine::Color::White();
        ShowGraphic(_unitIcon, true);
    }
    if (_rankText) {
        _rankText->SetText(std::to_string(GetDisplayedRank()));
        ShowGraphic(_rankText, true);
    }
    ShowGraphic(_selectionStatusImage, true);
    UpdateSelectionStatusImage();
    SetComboUnavailableOverlay(false, "");
    if (_button) _button->SetInteractable(true);
}

// Five cards give 5 / 4 = 1 full tier and so rank 2. Twelve cards would give 4 and are held at 3.
int32_t ArkUnitSlotUI::GetDisplayedRank() const {
    const int32_t quotient = _selectionCount / ArkDeck::kSlotsPerTier;
    if (quotient < 0) return 1;
    return std::min(quotient + 1, kMaxDisplayedRank);
}

void ArkUnitSlotUI::UpdateSelectionStatusImage() {
    if (!_selectionStatusImage || _selectionStatusSprites.empty()) return;
    const int32_t last = static_cast<int32_t>(_selectionStatusSprites.size()) - 1;
    // The sprite follows the cards in the unfinished tier: 6 cards give 6 % 4 = 2. The clamp keeps
    // the index valid when fewer sprites are set.
    size_t index = static_cast<size_t>(std::clamp(_selectionCount % ArkDeck::kSlotsPerTier, 0, last));
    // Twelve cards leave remainder 0, which would look like an empty deck, so a full deck gets its
    // own sprite if one is set. Eight cards still show sprite 0.
    if (_selectionStatusSprites.size() > kFullDeckSprite && _selectionCount >= kFullDeckCards &&
        _selectionCount % ArkDeck::kSlotsPerTier == 0)
        index = kFullDeckSprite;
    if (!_selectionStatusSprites[index].empty())
        _selectionStatusImage->sprite = _selectionStatusSprites[index];
}

void ArkUnitSlotUI::SetComboUnavailableOverlay(bool isActive, const std::string& reason) {
    Show(_comboUnavailableOverlay, isActive);
    if (_comboUnavailableText) _comboUnavailableText->SetText(isActive ? reason : std::string());
}

bool ArkUnitSlotUI::CanAffordUnlockCost() const {
    // A free unlock counts as affordable even without a manager.
    if (_unlockCost < 1) return true;
    auto ark = Managers::Find<ArkManager>();
    return ark && ark->GetCurrency(ECurrencyType::ArkGold) >= _unlockCost;
}

void ArkUnitSlotUI::RefreshUnlockRedDotState() {
    SetUnlockBadge(_isLocked && _isUnlockable && CanAffordUnlockCost());
}

void ArkUnitSlotUI::SetUnlockBadge(bool on) {
    // The badge component is fetched or added the first time it has to light; switching off before
    // that has nothing to do. It is driven directly from here, while the new-card badge follows a
    // node ID.
    if (!_unlockRedDotComponent && on && _unlockableOverlay) {
        _unlockRedDotComponent = RedDotComponent::GetOrAdd(_unlockableOverlay.Get());
        if (_unlockRedDotComponent) _unlockRedDotComponent->_autoRegister = false;
    }
    if (_unlockRedDotComponent) _unlockRedDotComponent->SetRedDotActive(on);
}

void ArkUnitSlotUI::BindNewCardBadge() {
    if (!_redDotComponent || _unitType == kArkNoUnit) return;
    _redDotComponent->SetNodeID(
        engine::Compose(kUnitBadge, engine::EnumName(static_cast<EUnitType>(_unitType))));
}

}  // namespace cb
