// The badges of the main screen's entry buttons and the guild's badge preload. The screen only
// binds each badge to its node; whether it is lit is the badge manager's call.
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "lobby/screens/lobby_main_ui.h"
#include "meta/quests/content_unlock_manager.h"
#include "modes/guild/guild_manager.h"
#include "ui/badges/red_dot_component.h"

namespace cb {

namespace {
constexpr std::string_view kArkLobbyRedDot = "Lobby.Ark.Entry";
constexpr std::string_view kVanguardRedDot = "Lobby.Vanguard";
constexpr std::string_view kRevoruzeDazerRedDot = "Lobby.Event.RevoruzeDazer.Claim";
constexpr std::string_view kNewbieTrainingRedDot = "Lobby.NewbieTraining";
constexpr std::string_view kHalfAnniversaryRedDot = "Lobby.HalfAnniversary";
constexpr std::string_view kRelicGachaRedDot = "Lobby.Relic";
}  // namespace

void LobbyMainUI::SetupEntryRedDots() {
    InitializeArkLobbyButtonRedDot();
    InitializeVanguardLobbyButtonRedDot();
    InitializeRevoruzeDazerLobbyButtonRedDot();
    InitializeNewbieTrainingRedDot();
    InitializeHalfAnniversaryRedDot();
    InitializeRelicGachaRedDot();
}

void LobbyMainUI::InitializeArkLobbyButtonRedDot() {
    InitializeEntryRedDot(_arkLobbyButton, _arkLobbyButtonRedDot, kArkLobbyRedDot);
}

void LobbyMainUI::InitializeVanguardLobbyButtonRedDot() {
    InitializeEntryRedDot(_vanguardLobbyButton, _vanguardLobbyButtonRedDot, kVanguardRedDot);
}

// This one registers itself when it starts.
void LobbyMainUI::InitializeRevoruzeDazerLobbyButtonRedDot() {
    InitializeEntryRedDot(_revoruzeDazerLobbyButton, _revoruzeDazerLobbyButtonRedDot, kRevoruzeDazerRedDot,
                          false);
}

void LobbyMainUI::InitializeNewbieTrainingRedDot() {
    InitializeEntryRedDot(_newbieTrainingButton, _newbieTrainingRedDot, kNewbieTrainingRedDot);
}

void LobbyMainUI::InitializeHalfAnniversaryRedDot() {
    InitializeEntryRedDot(_halfAnniversaryButton, _halfAnniversaryRedDot, kHalfAnniversaryRedDot);
}

// The layout's widget, else the one on the button, else a new one there. A node id the widget
// already has is kept.
void LobbyMainUI::InitializeEntryRedDot(engine::Ref<engine::Button>& button,
                                        engine::Ref<RedDotComponent>& widget, std::string_view nodeId,
                                        bool registerNow) {
    if (!button) return;
    if (!widget) widget = engine::Ref(RedDotComponent::GetOrAdd(button->GetNode()));
    if (widget->NodeID().empty()) widget->SetNodeID(std::string(nodeId));
    if (registerNow) widget->RegisterToManager();
}

// The relic gacha's badge may sit anywhere under its button, and always follows the relic node.
void LobbyMainUI::InitializeRelicGachaRedDot() {
    if (!_relicGachaButton) return;
    engine::Node* button = _relicGachaButton->GetNode();
    if (!_relicGachaRedDot)
        _relicGachaRedDot = engine::Ref(button->GetComponentInChildren<RedDotComponent>(true));
    if (!_relicGachaRedDot) _relicGachaRedDot = engine::Ref(button->AddComponent<RedDotComponent>());
    _relicGachaRedDot->SetNodeID(std::string(kRelicGachaRedDot));
    _relicGachaRedDot->RegisterToManager();
}

// Warms the guild's badge data, and then its cache, so that the guild screens open at once.
engine::Task<> LobbyMainUI::PreloadGuildMainRedDotAsync() {
    ContentUnlockManager* gate = FindContentGate();
    engine::Ref<GuildManager> guild = Managers::Find<GuildManager>();
    if (!gate || !gate->IsContentUnlocked(EContentType::UI_Guild) || !guild) co_return;
    engine::Ref<LobbyMainUI> self(this);
    try {
        if (!guild->IsMainRedDotLoaded()) co_await guild->RefreshMainRedDotAsync();
        if (!self || !guild) co_return;
        // The cache refresh is the guild's own business and outlives this screen.
        if (guild->HasGuildFromRedDot()) guild->RefreshMyGuildAsync().Forget();
    } catch (const std::exception& error) {
        engine::Log::Debug("the guild's badge preload stopped: {}", error.what());
    }
}

}  // namespace cb
