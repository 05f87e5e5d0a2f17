/*
 * Draws a chip socket and a small pip from the state and chip their host passes to SetState, which
 * stores both and redraws at once. The socket first hides its overlays and unlock effect, then
 * lets the state choose what to show, and passes presses back through signals. The pip picks a
 * sprite by state and rarity, and its equip effects run apart from that state. Effect nodes are
 * created from their templates on first use, then hidden and replayed rather than created again.
 */
#include "meta/chips/chip_slot_widgets.h"

#include "core/assets/resource_utility.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/chips/chip.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

// Every picture and text may be left out of a template; what is missing is skipped.
REGISTER_COMPONENT(ChipSlotDisplay, "_slotBackground", "_chiprarityBG", "_chipIcon", "_unlockableOverlay",
                   "_unequippedOverlay", "_unlockButton", "_unequipButton", "_unlockCostText", "_effectText");
REGISTER_COMPONENT(ChipSlotIndicator, "_slotIcon", "_unlockableOverlay");

namespace {

constexpr std::string_view kUnlockCostKey = "chip_slot_unlock_desc";

void Show(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}
template <class T>
void ShowOf(const engine::Ref<T>& widget, bool shown) {
    if (widget) widget->GetNode()->SetActive(shown);
}

constexpr float kFlashScale = 1.8f;
constexpr float kFlashSeconds = 0.5f;

// Creates the node on the first call and stores it in the caller's reference, so later calls
// return the same node. The result is null when there is no instance and the template name is
// empty, and callers must test for that.
engine::Node* MakeOnce(engine::Ref<engine::Node>& instance, const std::string& prefab, engine::Node* parent) {
    if (!instance && !prefab.empty())
        instance = engine::Ref<engine::Node>(engine::TemplateLibrary::Main().Instantiate(prefab, parent));
    return instance ? instance.Get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the socket

void ChipSlotDisplay::Awake() {
    if (_unlockButton) _unlockButton->OnClick(this, &ChipSlotDisplay::RaiseUnlock);
    if (_unequipButton) _unequipButton->OnClick(this, &ChipSlotDisplay::RaiseUnequip);
}

void ChipSlotDisplay::SetState(EChipSlotState state, std::shared_ptr<Chip> chip) {
    _currentState = state;
    _equippedChip = std::move(chip);
    Redraw();
}

std::string ChipSlotDisplay::GetUnlockCostText() const {
    return LocalizationManager::GetLocalizedText(kUnlockCostKey);
}

void ChipSlotDisplay::ShowChip(bool withUnequip) {
    if (!_equippedChip) return;
    if (_chipIcon) {
        _chipIcon->SetSprite(ResourceUtility::GetChipIconPath(_equippedChip->rarity));
        // White undoes the tint that emptyLook leaves on the same image; without it a chip put
        // into an empty socket would be drawn in the empty colour.
        _chipIcon->color = engine::Color::White();
    }
    if (_chiprarityBG) {
        _chiprarityBG->SetSprite(ResourceUtility::GetChipRarityFramePath(_equippedChip->rarity));
        ShowOf(_chiprarityBG, true);
    }
    if (_effectText) {
        _effectText->SetText(_equippedChip->GetFormattedEffectText());
        ShowOf(_effectText, true);
    }
    if (withUnequip) ShowOf(_unequipButton, true);
}

// The overlays and the unlock effect are switched off before the state is looked at, so each case
// turns on just the ones it needs and nothing lingers from the previous state.
void ChipSlotDisplay::Redraw() {
    Show(_unlockEffectInstance, false);
    Show(_unequippedOverlay, false);
    Show(_unlockableOverlay, false);
    ShowOf(_chipIcon, true);
    if (_slotBackground) _slotBackground->color = engine::Color::White();
    auto emptyLook = [this] {
        if (!_chipIcon) return;
        _chipIcon->SetSprite(_emptySlotSprite);
        _chipIcon->color = _emptySlotColor;
    };
    switch (_currentState) {
        case EChipSlotState::Empty:
            emptyLook();
            // The icon was switched on above for all states; an empty socket hides it again and
            // shows its overlay instead, while an unlockable one keeps the tinted empty sprite
            // visible.
            ShowOf(_chipIcon, false);
            ShowOf(_chiprarityBG, false);
            Show(_unequippedOverlay, true);
            ShowOf(_effectText, false);
            ShowOf(_unequipButton, false);
            break;
        case EChipSlotState::Equipped:
            ShowChip(true);
            break;
        case EChipSlotState::CantUnequip:
            ShowChip(false);
            break;
        case EChipSlotState::Unlockable:
            emptyLook();
            ShowOf(_chiprarityBG, false);
            Show(_unlockableOverlay, true);
            // GetUnlockCostText is virtual, so a derived socket can supply its own text without
            // changing the drawing.
            if (_unlockCostText) _unlockCostText->SetText(GetUnlockCostText());
            ShowOf(_effectText, false);
            ShowOf(_unequipButton, false);
            break;
    }
}

void ChipSlotDisplay::PlayEffect() {
    if (engine::Node* effect = MakeOnce(_unlockEffectInstance, _unlockEffectPrefab, GetNode())) {
        // Switching off first matters when the effect is still active from an earlier call:
        // setting an active node active again would not restart it.
        effect->SetActive(false);
        effect->SetActive(true);
    }
}

void ChipSlotDisplay::OnPointerClick(engine::PointerEvent&) { Press(); }

// An unlockable socket reports nothing here, because unlocking goes through its own button.
// IsSwapMode holds back these presses only; the unlock and unequip buttons signal regardless of
// it.
void ChipSlotDisplay::Press() {
    if (!IsSwapMode) return;
    if (_currentState == EChipSlotState::Empty) OnEmptySlotClicked.Emit();
    if (_currentState == EChipSlotState::Equipped || _currentState == EChipSlotState::CantUnequip)
        OnEquippedChipClicked.Emit();
}

// ---------------------------------------------------------------- the pip

void ChipSlotIndicator::Awake() {
    // A template that names no icon falls back to the image on the pip's own node.
    if (!_slotIcon)
        if (auto* own = GetNode()->GetComponent<engine::UiImage>())
            _slotIcon = engine::Ref<engine::UiImage>(own);
}

const std::string& ChipSlotIndicator::SpriteOf(const Chip& chip) const {
    switch (chip.rarity) {
        case EChipRarityType::Uncommon:
            return _equippedUncommonSprite;
        case EChipRarityType::Rare:
            return _equippedRareSprite;
        case EChipRarityType::Epic:
            return _equippedEpicSprite;
        case EChipRarityType::Legendary:
            return _equippedLegendarySprite;
        case EChipRarityType::Mythic:
            return _equippedMythicSprite;
        case EChipRarityType::Transcend:
            return _equippedTranscendSprite;
        // Common has no case of its own and lands here, together with any value not listed above.
        default:
            return _equippedCommonSprite;
    }
}

void ChipSlotIndicator::ShowSprite(const std::string& sprite) {
    if (_slotIcon) _slotIcon->SetSprite(sprite);
}

void ChipSlotIndicator::SetState(EChipSlotState state, std::shared_ptr<Chip> chip) {
    _currentState = state;
    _equippedChip = std::move(chip);
    Show(_unlockableOverlay, false);
    switch (state) {
        case EChipSlotState::Equipped:
            // An equipped state that comes without a chip shows the empty sprite, as there is no
            // rarity to pick by.
            ShowSprite(_equippedChip ? SpriteOf(*_equippedChip) : _originalSprite);
            break;
        case EChipSlotState::Empty:
            ShowSprite(_originalSprite);
            break;
        case EChipSlotState::Unlockable:
            ShowSprite(_originalSprite);
            Show(_unlockableOverlay, true);
            break;
        // The sprite last shown is kept; only the overlay has been hidden.
        case EChipSlotState::CantUnequip:
            break;
    }
}

engine::Node* ChipSlotIndicator::Restart(engine::Ref<engine::Node>& instance, const std::string& prefab) {
    engine::Node* effect = MakeOnce(instance, prefab, GetNode());
    if (effect) {
        effect->SetActive(false);
        effect->SetActive(true);
    }
    return effect;
}

// No chip is passed while it is still on its way, so the pip shows the common sprite whatever the
// rarity will be. The stored state and chip stay as they were.
void ChipSlotIndicator::PlayStayAnimation() {
    Restart(_stayEffectInstance, _stayEffectPrefab);
    ShowSprite(_equippedCommonSprite);
}

// The landing flash widens and fades once, then hides, so the pip shows the chip's rarity again.
void ChipSlotIndicator::PlaySuccessAnimation(std::shared_ptr<Chip> chip) {
    _equippedChip = std::move(chip);
    if (engine::Node* flash = Restart(_successEffectInstance, _successEffectPrefab)) {
        // The completion callback runs half a second later, when the node may be gone, so it holds
        // a checked reference instead of the raw pointer.
        engine::Ref<engine::Node> held(flash);
        // The node is reused and the last run left it at scale 1.8 and alpha 0. Both are set back
        // to 1, or a second flash would neither grow nor be seen.
        flash->SetLocalScale(1);
        engine::Tweens::ScaleTo(flash, {kFlashScale, kFlashScale}, kFlashSeconds)
            ->SetEase(engine::Ease::OutQuad)
            ->SetUnscaled();
        if (auto* group = flash->GetComponent<engine::UiGroup>()) {
            group->alpha = 1;
            UiTweens::GroupAlpha(group, 0, kFlashSeconds)->SetUnscaled()->OnComplete(flash, [held] {
                if (held) held->SetActive(false);
            });
        }
    }
    // The sprite changes at once, beneath the flash, and does not wait for the fade to end.
    if (_equippedChip) ShowSprite(SpriteOf(*_equippedChip));
}

// Hides the nodes but keeps them for the next run. The stay effect ends here: neither SetState nor
// PlaySuccessAnimation hides it.
void ChipSlotIndicator::StopEquipEffects() {
    Show(_successEffectInstance, false);
    Show(_stayEffectInstance, false);
}

}  // namespace cb
