/*
 * Enters the duel season, decides from the reply which of three panels to show, and keeps a
 * loading cover up meanwhile. Opening the screen initialises the panels and then runs SetupAsync,
 * which runs again after a resumable battle is declined, so its steps must bear repeating. The
 * intro's end and the skip button both lead to ShowLobby, which also cancels a pending intro wait.
 * Losses from abandoned battles are parked in a field until the lobby appears, because a
 * settlement or an intro may come first.
 */
#include "modes/vanguard/screens/vanguard_lobby_ui.h"

#include "boot/scenes/game_mode_type.h"
#include "boot/scenes/scene_manager.h"
#include "core/text/localization_manager.h"
#include "engine/animation/animator.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "lobby/screens/dungeon_select_ui.h"
#include "modes/vanguard/screens/vanguard_intro_panel.h"
#include "modes/vanguard/screens/vanguard_lobby_panel.h"
#include "modes/vanguard/screens/vanguard_result_panel.h"
#include "modes/vanguard/vanguard_badges.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_season_service.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/confirm_popup_ui.h"
#include "ui/popups/maintenance_notice_popup.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(VanguardLobbyUI, "_introPanel", "_resultPanel", "_introAnim", "_skipButton");

namespace {

constexpr float kToastSeconds = 2;
// On the paths that open a panel straight away, the loading cover stays for this many more frame
// ends, so the panel's first frames pass beneath it.
constexpr int kFramesBeforeReveal = 2;

std::string Text(std::string_view key) { return LocalizationManager::GetLocalizedText(key); }

}  // namespace

void VanguardLobbyUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // Hiding destroys the screen, so callbacks handed to popups and panels hold a Ref and test it
    // before use.
    uiOptions.isDestroyOnHide = true;
    if (_loadingPanel) _loadingPanel->SetActive(true);
    // Each panel wakes once here, so its own set-up has run before it is first shown.
    for (engine::Node* panel :
         {_introPanel ? _introPanel->GetNode() : nullptr, _resultPanel ? _resultPanel->GetNode() : nullptr,
          _lobbyPanel ? _lobbyPanel->GetNode() : nullptr}) {
        if (!panel) continue;
        panel->SetActive(true);
        panel->SetActive(false);
    }
    ShowSkipButton(false);
}

engine::Task<> VanguardLobbyUI::OpenedAsync(UIParams params) {
    co_await UIBase::OpenedAsync(params);
    _vanguardManager = Managers::Find<VanguardManager>();
    if (_loadingPanel) _loadingPanel->SetActive(true);
    // The panels are initialised before SetupAsync, which may activate and fill one of them at
    // once.
    if (_lobbyPanel) _lobbyPanel->Initialize(this);
    if (_introPanel) _introPanel->Initialize();
    if (_resultPanel) _resultPanel->Initialize();
    co_await SetupAsync();
}

engine::Task<> VanguardLobbyUI::SetupAsync() {
    if (_introAnim) {
        // ShowLobby disables the animator, so a repeated set-up has to enable it again before
        // rebinding it.
        _introAnim->SetEnabled(true);
        _introAnim->Rebind();
    }
    ShowSkipButton(false);
    if (_skipButton) {
        // Cleared first because set-up can run twice on one screen; a second connection would make
        // one click call ShowLobby twice.
        _skipButton->onClick.Clear();
        _skipButton->onClick.Connect(this, &VanguardLobbyUI::OnSkipButtonClicked);
    }
    std::optional<VanguardEnterResponse> reply;
    if (engine::Ref<VanguardManager> vanguard = _vanguardManager) {
        try {
            reply = co_await vanguard->EnterSeasonAsync(true);
        } catch (const engine::TaskCanceled&) {
            // A cancellation must not pass for a refused entry: swallowed here, it would run on
            // into the branch that leaves for the dungeon list.
            throw;
        } catch (const std::exception& error) {
            engine::Log::Warn("entering the duel season failed: {}", error.what());
            // Any other failure ends as an empty reply and takes the same branch as an entry the
            // manager answered with nothing.
            reply.reset();
        }
    }
    // Read only after the enter call has finished, so it reflects the manager's state after entry.
    const bool settlementPending = _vanguardManager && _vanguardManager->PendingSeasonSettlement();
    if (!reply) {
        const VanguardSeasonService* season = _vanguardManager ? _vanguardManager->SeasonService() : nullptr;
        const std::optional<int32_t> code = season ? season->LastEnterErrorCode() : std::nullopt;
        // The code is optional, and an absent one equals neither constant: a failure without a
        // code therefore goes to the dungeon list with no maintenance notice. Only the season
        // time-out keeps the player here, on the intro.
        if (code == SEASON_TIME_OUT_CODE) {
            OpenIntroPanel();
            co_await HideLoadingAfterTwoFramesAsync();
            co_return;
        }
        co_await HideLoadingAfterTwoFramesAsync();
        LeaveToDungeonList(code == kMaintenanceCode);
        co_return;
    }
    // In a closed season nothing leads to the lobby from here: a pending settlement is shown first
    // and its callback opens the intro, otherwise the intro opens directly.
    if (!reply->isOpen) {
        engine::Ref<VanguardLobbyUI> self(this);
        if (settlementPending)
            OpenResultPanel([self] {
                if (self) self->OpenIntroPanel();
            });
        else
            OpenIntroPanel();
        co_await HideLoadingAfterTwoFramesAsync();
        co_return;
    }
    // An unfinished battle goes ahead of a pending settlement, as this branch returns before the
    // result panel is considered. The cover is lifted first, so the lobby and the offer appear
    // uncovered.
    if (_vanguardManager && _vanguardManager->HasResumableBattle()) {
        co_await HideLoadingAfterTwoFramesAsync();
        // The resume offer carries the loss count in its own message. Left in the field, the count
        // would make ShowLobby open a second popup about the same losses.
        _pendingAbandonedLossCount = 0;
        ShowLobby();
        ShowResumeBattlePopup(reply->abandonedLossCount);
        co_return;
    }
    // Kept for ShowLobby: with 2 losses and a settlement pending, the result panel opens now and
    // the notice waits until the lobby is shown.
    _pendingAbandonedLossCount = reply->abandonedLossCount;
    if (settlementPending)
        OpenResultPanel(nullptr);
    else
        ShowLobbyOrIntro();
    co_await HideLoadingAfterTwoFramesAsync();
}

engine::Task<> VanguardLobbyUI::HideLoadingAfterTwoFramesAsync() {
    // Each wait is tied to the destroy token, so it does not run on past the screen's life.
    for (int frame = 0; frame < kFramesBeforeReveal; ++frame) co_await engine::EndOfFrame(DestroyToken());
    if (_loadingPanel) _loadingPanel->SetActive(false);
}

void VanguardLobbyUI::LeaveToDungeonList(bool maintenance) {
    auto ui = UIManager::Find();
    if (!ui) return;
    // Hiding may end this object, so the steps after it use only the local manager reference and
    // the parameter, no member.
    ui->Hide<VanguardLobbyUI>();
    ui->Show<DungeonSelectUI>();
    if (maintenance)
        ScreenRegistry::ShowByName("MaintenanceNoticePopup", UIParams{EDungeonScheduleState::Maintenance});
}

void VanguardLobbyUI::ShowLobbyOrIntro() {
    // Without a manager there is no record of an earlier visit to ask for, and the lobby is
    // chosen.
    if (!_vanguardManager || _vanguardManager->HasEnteredLobbyThisSeason())
        ShowLobby();
    else
        OpenIntroPanel();
}

void VanguardLobbyUI::ActivateOnly(const engine::Node* shown) {
    // One pass switches the chosen panel on and the others off, so at most one of the three is
    // active. The loading cover is not among them and is handled separately.
    for (engine::Node* panel :
         {_lobbyPanel ? _lobbyPanel->GetNode() : nullptr, _introPanel ? _introPanel->GetNode() : nullptr,
          _resultPanel ? _resultPanel->GetNode() : nullptr})
        if (panel) panel->SetActive(panel == shown);
}

void VanguardLobbyUI::OpenIntroPanel() {
    if (!_introPanel) return;
    ActivateOnly(_introPanel->GetNode());
    _introPanel->OpenPanel();
}

void VanguardLobbyUI::OpenResultPanel(std::function<void()> onClaimed) {
    if (!_resultPanel) return;
    ActivateOnly(_resultPanel->GetNode());
    _resultPanel->ShowResult(std::move(onClaimed));
}

void VanguardLobbyUI::ShowSkipButton(bool shown) {
    if (_skipButton) _skipButton->GetNode()->SetActive(shown);
}

void VanguardLobbyUI::CancelIntroWait() {
    // Does nothing when no wait is pending, so callers need not check. Dropping the source
    // afterwards keeps a later call from cancelling it twice.
    if (*_introWaitCts) (*_introWaitCts)->Cancel();
    _introWaitCts->reset();
}

void VanguardLobbyUI::ShowLobby() {
    // Comes first so that a skipped intro's wait ends instead of calling ShowLobby a second time
    // when the animation finishes.
    CancelIntroWait();
    if (_introAnim) _introAnim->SetEnabled(false);
    ShowSkipButton(false);
    if (_lobbyPanel) {
        ActivateOnly(_lobbyPanel->GetNode());
        _lobbyPanel->Refresh();
    }
    if (auto* badges = FeatureBadges::Find<VanguardBadges>()) badges->CheckAll();
    // From here on ShowLobbyOrIntro picks the lobby for the rest of the season.
    if (_vanguardManager) _vanguardManager->MarkEnteredLobbyThisSeason();
    if (_pendingAbandonedLossCount > 0) {
        // Reset before the popup opens, so the next ShowLobby does not announce the same losses
        // again.
        _pendingAbandonedLossCount = 0;
        ConfirmPopupUI::ShowConfirmPopupWithTitle(Text("vanguard_abandoned_loss_title"),
                                                  Text("vanguard_abandoned_loss_msg"), Text("confirm"), "",
                                                  nullptr, nullptr);
    }
}

void VanguardLobbyUI::PlayIntro() {
    if (_introPanel) _introPanel->PlayIntroVfx();
    // The wait below reads animator states, so without a controller there is nothing to follow and
    // the lobby opens directly.
    if (!_introAnim || !_introAnim->HasController()) {
        ShowLobby();
        return;
    }
    _introAnim->SetTrigger(kIntroStartTrigger);
    // Replaces any earlier wait, so a repeated intro has one wait at a time. The new source is
    // linked to the destroy token and ends with either the screen or CancelIntroWait.
    CancelIntroWait();
    *_introWaitCts = engine::CancelSource::Linked(DestroyToken());
    WaitIntroThenShowLobbyAsync((*_introWaitCts)->Token()).Forget();
}

// Until the intro has left its first state and played to its end; each wait ends quietly when the
// lobby is shown some other way.
engine::Task<> VanguardLobbyUI::WaitIntroThenShowLobbyAsync(engine::CancelToken token) {
    engine::Ref<engine::Animator> anim = _introAnim;
    if (!anim) co_return;
    // The trigger has only just been set, so the animator may still stand in its old state, whose
    // normalized time says nothing about the intro. The loop below waits for a blend to start or
    // for the state to differ, which also covers a change without a blend.
    const std::string first = anim->CurrentState();
    while (!token.IsCancelled() && !anim->IsInTransition()) {
        if (!anim || anim->CurrentState() != first) break;
        if (!co_await engine::Quietly(engine::NextFrame(token))) co_return;
    }
    // During the blend the time could still belong to the state being left, so it is read only
    // once the blend is over.
    while (!token.IsCancelled() && anim && anim->IsInTransition())
        if (!co_await engine::Quietly(engine::NextFrame(token))) co_return;
    // A normalized time of 1 is one full play of the state; at 0.4 the wait goes on.
    while (!token.IsCancelled() && anim && anim->NormalizedTime() < 1)
        if (!co_await engine::Quietly(engine::NextFrame(token))) co_return;
    if (!token.IsCancelled()) ShowLobby();
}

bool VanguardLobbyUI::IsLobbyShown() const { return _lobbyPanel && _lobbyPanel->GetNode()->ActiveSelf(); }
bool VanguardLobbyUI::IsIntroShown() const { return _introPanel && _introPanel->GetNode()->ActiveSelf(); }
bool VanguardLobbyUI::IsResultShown() const { return _resultPanel && _resultPanel->GetNode()->ActiveSelf(); }

// The offer's confirm side declines and its cancel side continues the battle.
void VanguardLobbyUI::ShowResumeBattlePopup(int32_t abandonedLossCount) {
    std::string message = Text("vanguard_resume_battle_msg");
    // The losses are told above the question, parted by a blank line, in place of the notice
    // ShowLobby would open.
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
    // Declining settles the battle as 0 against the 2 rounds that win a match.
    const bool settled =
        co_await vanguard->SettleBattleResultAsync(0, VANGUARD_MATCH_WIN_ROUNDS, false, false);
    if (!settled) ToastManager::ShowToast(Text("server_response_error"), kToastSeconds, ToastType::Default);
    // Runs after a failed settlement too: the season is entered afresh, and if the manager still
    // reports a resumable battle the offer comes back.
    co_await SetupAsync();
}

void VanguardLobbyUI::Closed(const UIParams& params) {
    // The wait is cancelled before the panels are cleaned up, so it cannot bring up the lobby on a
    // closing screen.
    CancelIntroWait();
    if (_lobbyPanel) _lobbyPanel->Cleanup();
    if (_introPanel) _introPanel->Cleanup();
    if (_resultPanel) _resultPanel->Cleanup();
    if (_loadingPanel) _loadingPanel->SetActive(false);
    UIBase::Closed(params);
}

}  // namespace cb
