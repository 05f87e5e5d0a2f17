/*
 * Shows a guild flag and reports taps on it. The button is wired once to InvokeClick, and each
 * Bind only swaps the index and callback behind it, so rebinding needs no new wiring.
 */
#include "modes/guild/ui/guild_icon.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "modes/guild/ui/guild_utils.h"

namespace cb {

REGISTER_COMPONENT(GuildIcon);

void GuildIcon::Awake() {
    GuildUtils::BindButton(_button, [this] { InvokeClick(); });
}

void GuildIcon::OnDestroy() {
    GuildUtils::BindButton(_button, nullptr);
    _onClick = nullptr;
}

void GuildIcon::Bind(int32_t iconIndex, bool isSelected, std::function<void(int32_t)> onClick) {
    _onClick = std::move(onClick);
    _iconIndex = iconIndex;
    GuildUtils::BindFlag(iconIndex, _iconImage);
    SetSelected(isSelected);
    if (_button) {
        _button->SetInteractable(_onClick != nullptr);
        // A flag that is only shown lets taps through to what it stands on (a ranking's place).
        if (auto* tile = _button->GetNode()->GetComponent<engine::UiImage>())
            tile->raycastTarget = _onClick != nullptr;
    }
}

void GuildIcon::SetSelected(bool selected) {
    if (_selectOverlay) _selectOverlay->SetActive(selected);
}

void GuildIcon::InvokeClick() {
    // Runs a copy, because the callback may rebind or destroy this icon and so replace _onClick
    // while it is still running.
    if (auto click = _onClick) click(_iconIndex);
}

}  // namespace cb
