/*
 * Draws one slot of the row and turns a tap into one of two signals: selection for an open slot,
 * an unlock request for a locked one. The setters store their state and pass through UpdateVisual,
 * which redraws everything but the name from the stored fields, so they can be called in any
 * order.
 */
#include "meta/presets/screens/loadout_slot_button.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "services/audio/audio_utils.h"

namespace cb {

REGISTER_COMPONENT(LoadoutSlotButton, "_button");

void LoadoutSlotButton::Awake() {
    // A layout that names no button falls back to the one on the slot's own node.
    if (!_button) _button = engine::Ref<engine::Button>(GetNode()->GetComponent<engine::Button>());
    if (_button) _button->OnClick(this, &LoadoutSlotButton::OnClicked);
}

void LoadoutSlotButton::Setup(int32_t slotIndex, bool isUnlocked) {
    _slotIndex = slotIndex;
    _isUnlocked = isUnlocked;
    UpdateVisual();
}

void LoadoutSlotButton::SetNumberSprites(std::string onSprite, std::string offSprite) {
    _numberOnSprite = std::move(onSprite);
    _numberOffSprite = std::move(offSprite);
    UpdateVisual();
}

void LoadoutSlotButton::SetPresetName(const std::string& name) {
    if (_presetNameText) _presetNameText->ShowLiteralText(name);
}

void LoadoutSlotButton::SetSelected(bool selected) {
    _isSelected = selected;
    UpdateVisual();
}

void LoadoutSlotButton::SetUnlocked(bool unlocked) {
    _isUnlocked = unlocked;
    UpdateVisual();
}

void LoadoutSlotButton::SetVisible(bool visible) { GetNode()->SetActive(visible); }

void LoadoutSlotButton::OnClicked() {
    AudioUtils::PlayButtonClick();
    if (_isUnlocked)
        _onSlotSelected.Emit(_slotIndex);
    else
        _onUnlockRequested.Emit(_slotIndex);
}

void LoadoutSlotButton::UpdateVisual() {
    if (_unlockedOverlay) _unlockedOverlay->SetActive(_isUnlocked);
    if (_lockedOverlay) _lockedOverlay->SetActive(!_isUnlocked);
    if (_numberImage) {
        _numberImage->GetNode()->SetActive(_isUnlocked);
        // An empty sprite name leaves the present picture in place, which covers redraws before
        // SetNumberSprites.
        const std::string& sprite = _isSelected ? _numberOnSprite : _numberOffSprite;
        if (!sprite.empty()) _numberImage->SetSprite(sprite);
    }
    // The selected flag is kept while the slot is locked but shows only once it is open.
    if (_selectedIndicator) _selectedIndicator->SetActive(_isUnlocked && _isSelected);
    if (auto* image = GetNode()->GetComponent<engine::UiImage>())
        image->color = _isUnlocked && _isSelected ? _selectedColor : _normalColor;
}

}  // namespace cb
