/*
 * Wires two small widgets for horde tiers: an emblem that reports taps, and a select button built
 * around one. A tap travels from the engine button to the emblem's OnButtonClick, then through the
 * stored callback to the select button, which hands itself to its own listener. The null checks
 * let a prefab leave out parts.
 */
#include "modes/dungeons/ui/horde_tier_widgets.h"

#include "core/assets/resource_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"

namespace cb {

REGISTER_COMPONENT(HordeTierImage, "_imageButton");
REGISTER_COMPONENT(HordeTierSelectButton, "_myPositionIndicator");

void HordeTierImage::Awake() {
    if (!_imageButton) return;
    // Disconnecting first keeps a repeated Awake from firing the handler twice for one tap.
    _imageButton->onClick.DisconnectOwner(this);
    _imageButton->onClick.Connect(this, &HordeTierImage::OnButtonClick);
}

void HordeTierImage::OnDestroy() {
    if (_imageButton) _imageButton->onClick.DisconnectOwner(this);
}

void HordeTierImage::Initialize(ETierType tier, OnClick onClick) {
    _tier = tier;
    _onClick = std::move(onClick);
    // A tier without a sprite leaves the picture as it was.
    if (_tierImage)
        if (auto sprite = ResourceUtility::GetTierSprite(tier)) _tierImage->SetSprite(sprite->path);
}

void HordeTierImage::OnButtonClick() {
    if (_onClick) _onClick(_tier);
}

void HordeTierSelectButton::Initialize(ETierType tier, bool isMyTier, OnSelected onSelected) {
    _tier = tier;
    _onSelected = std::move(onSelected);
    if (_tierImage)
        _tierImage->Initialize(tier, [this](ETierType) {
            if (_onSelected) _onSelected(this);
        });
    // The player's own tier starts as the selected one; later selection moves only through
    // SetSelected.
    SetMyPosition(isMyTier);
    SetSelected(isMyTier);
}

void HordeTierSelectButton::SetSelected(bool selected) {
    if (_selectedIndicator) _selectedIndicator->SetActive(selected);
}

void HordeTierSelectButton::SetMyPosition(bool isMyTier) {
    if (_myPositionIndicator) _myPositionIndicator->SetActive(isMyTier);
}

}  // namespace cb
