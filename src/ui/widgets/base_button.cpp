/*
 * Adds a click sound to the engine button by listening to its own onClick from Awake until
 * OnDestroy, and registers the component and its markup tag.
 */
#include "ui/widgets/base_button.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/tag_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "services/audio/audio_utils.h"

namespace cb {

REGISTER_COMPONENT(BaseButton, "targetGraphic");
REGISTER_TEMPLATE_TAG_STYLED_AS("BaseButton", "Button", [](engine::Node& n) {
    n.AddComponent<engine::RectTransform>();
    n.AddComponent<engine::UiImage>();
    n.AddComponent<BaseButton>();
});

void BaseButton::Awake() {
    engine::Selectable::Awake();
    _clickSoundListener = OnClick(this, &BaseButton::PlayButtonClickSound);
}

void BaseButton::OnDestroy() {
    // Removes just the sound by its id, leaving the listeners that others connected.
    onClick.Disconnect(_clickSoundListener);
    _isDestroyed = true;
}

void BaseButton::PlayButtonClickSound() {
    if (!_isDestroyed) AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
}

}  // namespace cb
