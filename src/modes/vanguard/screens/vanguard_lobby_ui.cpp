#include "modes/vanguard/screens/vanguard_lobby_ui.h"

#include "boot/scenes/game_mode_type.h"
#include "boot/scenes/scene_manager.h"
#include "core/text/localization_manager.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "lobby/badges/red_dot_manager.h"
#include "lobby/screens/dungeon_select_ui.h"
#include "modes/vanguard/screens/vanguard_lobby_panel.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_season_service.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/confirm_popup_ui.h"
#include "ui/popups/maintenance_notice_popup.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(VanguardLobbyUI);

namespace {

constexpr float kToastSeconds = 2;
constexpr int kFramesBeforeReveal = 2;

std::string Text(std::string_view key) { return LocalizationManager::GetLocalizedText(key); }

}  // namespace

void VanguardLobbyUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isDestroyOnHide = true;
    if (_loadingPanel) _loadingPanel->SetActive(true);
    if (_lobbyPanel) {
        _lobbyPanel->GetNode()->SetActive(true);
        _lobbyPanel->GetNode()->SetActive(false);
    }
}

engine::Task<> VanguardLobbyUI::OpenedAsync(UIParams params) {
    co_await UIBase::OpenedAsync(params);
    _vanguardManager = Managers::Find<VanguardManager>();
    if (_loadingPanel) _loadingPanel->SetActive(true);
    if (_lobbyPanel) _lobbyPanel->Initialize(this);
    co_await SetupAsync();
}

engine::Task<> VanguardLobbyUI::SetupAsync() {
    std::optional<VanguardEnterResponse> reply;
    if (engine::Ref<VanguardManager> vanguard = _vanguardManager) {
        try {
            reply = co_await vanguard->EnterSeasonAsync(true);
        } catch (const engine::TaskCanceled&) {
            throw;
        } catch (const std::exception& error) {
            engine::Log::Warn("entering the duel season failed: {}", error.what());
            reply.reset();
        }
    }
    if (!reply) {
        const VanguardSeasonService* season = _vanguardManager ? _vanguardManager->SeasonService() : nullptr;
        const std::optional<int32_t> code = season ? season->LastEnterErrorCode() : std::nullopt;
        co_await HideLoadingAfterTwoFramesAsync();
        // A closed season has its intro; until the intro stands here the player is told and sent back.
        if (code == SEASON_TIME_OUT_CODE) VanguardManager::ShowVanguardErrorToast(code);
        LeaveToDungeonList(code == kMaintenanceCode);
        co_return;
    }
    if (!reply->isOpen) {
        co_await HideLoadingAfterTwoFramesAsync();
        VanguardManager::ShowVanguardErrorToast(SEASON_TIME_OUT_CODE);
        LeaveToDungeonList(false);
        co_return;
    }
    if (_vanguardManager && _vanguardManager->HasResumableBattle()) {
        co_await HideLoadingAfterTwoFramesAsync();
        _pendingAbandonedLossCount = 0;
        ShowLobby();
        ShowResumeBattlePopup(reply->abandonedLossCount);
        co_return;
    }
    _pendingAbandonedLossCount = reply->abandonedLossCount;
    ShowLobbyOrIntro();
    co_await HideLoadingAfterTwoFramesAsync();
}

engine::Task<> VanguardLobbyUI::HideLoadingAfterTwoFramesAsync() {
    co_await engine::Frames(kFramesBeforeReveal);
    if (_loadingPanel) _loadingPanel->SetActive(false);
}

void VanguardLobbyUI::LeaveToDungeonList(bool maintenance) {
    auto ui = UIManager::Find();
    if (!ui) return;
    ui->Hide<VanguardLobbyUI>();
    ui->Show<DungeonSelectUI>();
    if (maintenance)
        ScreenRegistry::ShowByName("MaintenanceNoticePopup", UIParams{EDungeonScheduleState::Maintenance});
}

void VanguardLobbyUI::ShowLobbyOrIntro() { ShowLobby(); }

void VanguardLobbyUI::ShowLobby() {
    if (_lobbyPanel) {
        _lobbyPanel->GetNode()->SetActive(true);
        _lobbyPanel->Refresh();
    }
    if (auto badges = Managers::Find<RedDotManager>()) badges->CheckAllVanguardStates();
    if (_vanguardManager) _vanguardManager->MarkEnteredLobbyThisSeason();
    if (_pendingAbandonedLossCount > 0) {
        _pendingAbandonedLossCount = 0;
        ConfirmPopupUI::ShowConfirmPopupWithTitle(Text("vanguard_abandoned_loss_title"),
                                                  Text("vanguard_abandoned_loss_msg"), Text("confirm"), "",
                                                  nullptr, nullptr);
    }
}

bool VanguardLobbyUI::IsLobbyShown() const { return _lobbyPanel && _lobbyPanel->GetNode()->ActiveSelf(); }

// The offer's confirm side declines and its cancel side continues the battle.
void VanguardLobbyUI::ShowResumeBattlePopup(int32_t abandonedLossCount) {
    std::string message = Text("vanguard_resume_battle_msg");
    if (abandonedLossCount > 0) message = Text("vanguard_abandoned_loss_msg") + "\n\n" + message;
    engine::Ref<VanguardLobbyUI> self(this);
    ConfirmPopupUI::ShowConfirmPopupWithTitle(
        Text("vanguard_resume_battle_title"), message, Text("vanguard_resume_decline"),
        Text("battle_continue"),
        [self] {
            if (self) self->DeclineResumeBattleAsync().Forget();
        },
        [self] {
            if (self) self->ResumeBattleAsync().Forget();
        });
}

engine::Task<> VanguardLobbyUI::ResumeBattleAsync() {
    if (engine::Ref<SceneManager> scenes = Managers::Find<SceneManager>())
        co_await scenes->LoadGameSceneAsync(GameModeType::Vanguard, VanguardManager::kFirstStageId);
}

engine::Task<> VanguardLobbyUI::DeclineResumeBattleAsync() {
    engine::Ref<VanguardManager> vanguard = _vanguardManager;
    if (!vanguard) co_return;
    if (_loadingPanel) _loadingPanel->SetActive(true);
    const bool settled =
        co_await vanguard->SettleBattleResultAsync(0, VANGUARD_MATCH_WIN_ROUNDS, false, false);
    if (!settled) ToastManager::ShowToast(Text("server_response_error"), kToastSeconds, ToastType::Default);
    co_await SetupAsync();
}

void VanguardLobbyUI::Closed(const UIParams& params) {
    if (_lobbyPanel) _lobbyPanel->Cleanup();
    if (_loadingPanel) _loadingPanel->SetActive(false);
    UIBase::Closed(params);
}

}  // namespace cb
