/*
 * Keeps one flag for the current mode and paints both highlights from it. SetMode changes flag and
 * highlights silently, while a tap on the inactive button also plays the click sound and emits
 * OnToggleChanged.
 */
#include "meta/minions/screens/minion_gacha_toggle_buttons.h"

#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "services/audio/audio_utils.h"

namespace cb {

REGISTER_COMPONENT(MinionGachaToggleButtons, "_normalButton", "_pickupButton", "_normalButtonImage",
                   "_pickupButtonImage");

void MinionGachaToggleButtons::Awake() {
    if (_normalButton) _normalButton->OnClick(this, &MinionGachaToggleButtons::OnNormalClicked);
    if (_pickupButton) _pickupButton->OnClick(this, &MinionGachaToggleButtons::OnPickupClicked);
    // Starts in normal mode and paints it without a signal, so listeners must take the initial
    // mode from IsPickupMode.
    SetMode(false);
}

void MinionGachaToggleButtons::OnDestroy() {
    if (_normalButton) _normalButton->onClick.Clear();
    if (_pickupButton) _pickupButton->onClick.Clear();
}

void MinionGachaToggleButtons::SetMode(bool isPickup) {
    _isPickupMode = isPickup;
    UpdateButtonVisuals();
}

void MinionGachaToggleButtons::OnNormalClicked() {
    // A tap on the mode already on does nothing, so listeners hear only real changes.
    if (!_isPickupMode) return;
    AudioUtils::PlayButtonClick(1);
    SetMode(false);
    OnToggleChanged.Emit(false);
}

void MinionGachaToggleButtons::OnPickupClicked() {
    if (_isPickupMode) return;
    AudioUtils::PlayButtonClick(1);
    SetMode(true);
    // Emitted after SetMode, so a listener that reads IsPickupMode already sees the new mode.
    OnToggleChanged.Emit(true);
}

// Each highlight keeps its colour; only its alpha says which mode is on.
void MinionGachaToggleButtons::UpdateButtonVisuals() {
    if (_normalButtonImage) _normalButtonImage->color.a = _isPickupMode ? 0.f : 1.f;
    if (_pickupButtonImage) _pickupButtonImage->color.a = _isPickupMode ? 1.f : 0.f;
}

}  // namespace cb
