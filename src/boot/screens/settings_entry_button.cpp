/*
 * Connects the button on its own node to a handler that plays the click sound and shows the
 * settings screen; a node without a button is left as it is.
 */
#include "boot/screens/settings_entry_button.h"

#include "boot/screens/settings_ui.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_manager.h"

namespace cb {

void SettingsEntryButton::Awake() {
    if (auto* button = GetNode()->GetComponent<engine::Button>())
        button->OnClick(this, &SettingsEntryButton::OnClicked);
}

void SettingsEntryButton::OnClicked() {
    AudioUtils::PlayButtonClick();
    if (auto ui = UIManager::Find()) ui->Show<SettingsUI>();
}

REGISTER_COMPONENT(SettingsEntryButton);

}  // namespace cb
