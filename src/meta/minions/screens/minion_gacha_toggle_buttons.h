// The recruit tab's switch between the normal and the pick-up draw: two buttons, each with a
// highlight that shows while its mode is on. A tap on the other mode's button switches and tells.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"

namespace engine {
class Button;
class UiImage;
}  // namespace engine

namespace cb {

class MinionGachaToggleButtons : public engine::Component {
public:
    engine::Ref<engine::Button> _normalButton, _pickupButton;
    engine::Ref<engine::UiImage> _normalButtonImage, _pickupButtonImage;
    FIELDS(_normalButton, _pickupButton, _normalButtonImage, _pickupButtonImage)

    engine::Signal<bool> OnToggleChanged;  // the new pick-up mode

    void SetMode(bool isPickup);
    bool IsPickupMode() const { return _isPickupMode; }

private:
    void Awake() override;
    void OnDestroy() override;
    void OnNormalClicked();
    void OnPickupClicked();
    void UpdateButtonVisuals();

    bool _isPickupMode = false;
};

}  // namespace cb
