// The lobby's relic gacha button: shown while the remote switch allows the relic gacha and the relic
// content is open; while shown it takes the guide quest strip's place.
#include "core/data/remote_config_manager.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "lobby/screens/lobby_main_ui.h"
#include "meta/quests/content_unlock_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"

namespace cb {

namespace {
constexpr const char* kRelicGachaScreen = "RelicGachaMainUI";

bool RelicGachaSwitchOn() {
    auto config = Managers::Find<RemoteConfigManager>();
    return !config || config->IsRelicGachaEnabled();
}
}  // namespace

void LobbyMainUI::SetupRelicGachaButton() {
    if (!_relicGachaButton) return;
    _relicGachaButton->onClick.DisconnectOwner(this);
    _relicGachaButton->OnClick(this, &LobbyMainUI::OnRelicGachaClicked);
    // Unlike the presses of the other buttons, without a gate the relic gacha counts as closed.
    ContentUnlockManager* gate = FindContentGate();
    const bool shown = RelicGachaSwitchOn() && gate && gate->IsContentUnlocked(EContentType::Feature_Relic);
    _relicGachaButton->GetNode()->SetActive(shown);
    if (shown && _guideQuestPanel) _guideQuestPanel->SetActive(false);
}

bool LobbyMainUI::IsRelicGachaButtonShown() const {
    return _relicGachaButton && _relicGachaButton->GetNode()->ActiveSelf();
}

void LobbyMainUI::OnRelicGachaClicked() {
    if (!RelicGachaSwitchOn()) return;
    if (!ContentUnlockManager::IsUnlockedNow(EContentType::Feature_Relic)) return;
    AudioUtils::PlayButtonClick(1);
    ScreenRegistry::ShowByName(kRelicGachaScreen);
}

}  // namespace cb
