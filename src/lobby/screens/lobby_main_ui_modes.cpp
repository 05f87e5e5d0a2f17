// The main screen's entries to the two seasonal modes, the Ark and the Vanguard duels: each shows
// while its content is open and its season runs this week, and a press that cannot enter says why.
#include "core/data/remote_config_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "lobby/screens/lobby_main_ui.h"
#include "meta/quests/content_unlock_manager.h"
#include "modes/ark/ark_badges.h"
#include "modes/ark/ark_manager.h"
#include "modes/vanguard/vanguard_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

constexpr float kRefusedToastSeconds = 0.2f;
constexpr float kMaintenanceToastSeconds = 2;
// What the duel mode asks when there is no gate to tell.
constexpr int32_t kVanguardLevelWithoutGate = 25;

void ShowRefusal(const std::string& text) {
    ToastManager::ShowToast(text, kRefusedToastSeconds, ToastType::Default);
}

std::string UnlockLevelText(int32_t level) {
    return UIText::Format("unlock_level_format", {std::to_string(level)});
}

void ShowMaintenance() {
    ToastManager::ShowToast(UIText::Get("maintenance_message"), kMaintenanceToastSeconds, ToastType::Default);
}

// The remote switch counts as on when there is no configuration to ask.
bool VanguardSwitchOn() {
    auto config = Managers::Find<RemoteConfigManager>();
    return !config || config->IsVanguardEnabled();
}

bool IsArkInSchedule() {
    auto ark = Managers::Find<ArkManager>();
    return ark && ark->IsArkVisibleByLocalSchedule();
}

bool IsVanguardInSchedule() {
    auto vanguard = Managers::Find<VanguardManager>();
    return vanguard && vanguard->IsVanguardVisibleByLocalSchedule();
}

}  // namespace

void LobbyMainUI::SetupModeButtons() {
    BindButton(_arkLobbyButton, &LobbyMainUI::OnArkLobbyButtonClicked);
    BindButton(_vanguardLobbyButton, &LobbyMainUI::OnVanguardLobbyButtonClicked);
    UpdateArkLobbyButtonVisibility();
    UpdateVanguardLobbyButtonVisibility();
}

// Without a gate the Ark counts as closed.
void LobbyMainUI::UpdateArkLobbyButtonVisibility() {
    if (!_arkLobbyButton) return;
    ContentUnlockManager* gate = FindContentGate();
    const bool shown = gate && gate->IsContentUnlocked(EContentType::Dungeon_Ark) && IsArkInSchedule();
    _arkLobbyButton->GetNode()->SetActive(shown);
    if (!shown) return;
    if (auto* dots = FeatureBadges::Find<ArkBadges>()) dots->CheckArkLobbyEntryAvailability();
}

void LobbyMainUI::UpdateVanguardLobbyButtonVisibility() {
    if (!_vanguardLobbyButton) return;
    ContentUnlockManager* gate = FindContentGate();
    const bool shown = gate && gate->IsContentUnlocked(EContentType::Dungeon_Vanguard) &&
                       VanguardSwitchOn() && IsVanguardInSchedule();
    _vanguardLobbyButton->GetNode()->SetActive(shown);
}

void LobbyMainUI::OnArkLobbyButtonClicked() {
    ContentUnlockManager* gate = FindContentGate();
    if (!gate) return ShowRefusal(UIText::Get("ark_entry_unavailable"));
    if (!gate->IsContentUnlocked(EContentType::Dungeon_Ark))
        return ShowRefusal(UnlockLevelText(gate->GetRequiredLevelForContent(EContentType::Dungeon_Ark)));
    if (!IsArkInSchedule()) return ShowRefusal(UIText::Get("ark_season_inactive"));
    PlayClick();
    ScreenRegistry::ShowByName("ArkLobbyUI");
}

void LobbyMainUI::OnVanguardLobbyButtonClicked() {
    auto config = Managers::Find<RemoteConfigManager>();
    if (config && !config->IsVanguardEnabled()) return ShowMaintenance();
    ContentUnlockManager* gate = FindContentGate();
    if (!gate) return ShowRefusal(UnlockLevelText(kVanguardLevelWithoutGate));
    if (!gate->IsContentUnlocked(EContentType::Dungeon_Vanguard))
        return ShowRefusal(UnlockLevelText(gate->GetRequiredLevelForContent(EContentType::Dungeon_Vanguard)));
    if (!IsVanguardInSchedule()) return ShowMaintenance();
    PlayClick();
    ScreenRegistry::ShowByName("VanguardLobbyUI");
}

}  // namespace cb
