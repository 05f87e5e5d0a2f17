/*
 * Runs the Ark's entrance as a chain of coroutines over three panels, of which one is meant to
 * show at a time. OpenedAsync enters the season through the ArkManager, keeps the answer in
 * _lastEnterResult and chooses the lobby, the last season's result or the intro; the latter two
 * read that stored answer. The routes into the lobby, whether direct, by animation or by skipping,
 * meet in OpenLobbyPanelInternalAsync. The loading panel covers the switches and comes down two
 * frame ends after a panel opens. Coroutines that touch the screen after a wait hold a Ref to it
 * and test that first.
 */
#include "modes/ark/ui/lobby/ark_lobby_ui.h"

#include <exception>
#include <vector>

#include "core/data/remote_config_manager.h"
#include "core/managers/managers.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ui/lobby/ark_intro_panel.h"
#include "modes/ark/ui/lobby/ark_lobby_panel.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "modes/ark/ui/result/ark_result_panel.h"
#include "modes/ark/ui/shop/ark_gacha_result_popup.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/maintenance_notice_popup.h"
#include "ui/popups/server_loading_popup_ui.h"

namespace cb {

REGISTER_SCREEN(ArkLobbyUI, "_arkResultPanel", "_introAnim", "_skipButton");

namespace {

// Error codes of a refused entry for which OpenedAsync shows a notice before closing.
constexpr int kMaintenanceCode = 6000;
constexpr int kAggregatingCode = 6001;
// Frame ends that a newly opened panel gets behind the loading panel before it is uncovered.
constexpr int kSettleFrames = 2;
constexpr float kRocketVolume = 0.5f;
constexpr float kRocketLoopSeconds = 10;

void ShowNotice(EDungeonScheduleState state) {
    ScreenRegistry::ShowByName("MaintenanceNoticePopup", UIParams{state});
}

}  // namespace

// ---- creation and opening ----

void ArkLobbyUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // The screen asks to be destroyed when hidden, so a coroutine that resumes after a close may
    // find no screen left.
    uiOptions.isDestroyOnHide = true;
    ForceInitializePanels();
}

// Each panel made active once and put away again, so that its own set-up has run before its first use.
void ArkLobbyUI::ForceInitializePanels() {
    // The loading panel hides the flicker of switching panels on and off, and stays up until
    // OpenedAsync takes it down.
    ShowLoading();
    std::vector<engine::Node*> panels;
    if (_arkIntroPanel) panels.push_back(_arkIntroPanel->GetNode());
    if (_arkResultPanel) panels.push_back(_arkResultPanel->GetNode());
    if (_arkLobbyPanel) panels.push_back(_arkLobbyPanel->GetNode());
    for (engine::Node* panel : panels) {
        // A panel that is already active is skipped, as the two calls below would leave it hidden.
        if (panel->ActiveSelf()) continue;
        panel->SetActive(true);
        panel->SetActive(false);
    }
}

// Only managers not found before are looked up, so calling this again is cheap and makes up for
// one that was missing earlier.
void ArkLobbyUI::CacheManagers() {
    if (!_uiManager) _uiManager = UIManager::Find();
    if (!_arkManager) _arkManager = Managers::Find<ArkManager>();
}

void ArkLobbyUI::ShowLoading() { ArkUi::Show(_loadingPanel, true); }
void ArkLobbyUI::HideLoading() { ArkUi::Show(_loadingPanel, false); }

engine::Task<> ArkLobbyUI::OpenedAsync(UIParams params) {
    co_await UIBase::OpenedAsync(params);
    engine::Ref<ArkLobbyUI> self(this);
    CacheManagers();
    ShowLoading();
    // The remote switch is read before the server is asked, so a closed Ark costs no request and
    // changes no season state.
    if (auto config = Managers::Find<RemoteConfigManager>(); config && config->ArkForceClose()) {
        HideLoading();
        ArkUi::ToastKey("maintenance_title");
        CloseUI();
        co_return;
    }
    // Opening the lobby or skipping leaves the animator disabled. It is enabled and rebound here
    // so that the intro trigger starts from the initial pose.
    if (_introAnim) {
        _introAnim->SetEnabled(true);
        _introAnim->Rebind();
    }
    ShowSkipButton(false);
    SetButtons();
    // The local Ref lets the code after the wait reach the manager without going through this
    // screen.
    engine::Ref<ArkManager> ark = _arkManager;
    if (!ark) {
        HideLoading();
        CloseUI();
        co_return;
    }
    ServerLoadingPopupUI::Show(UIText::Get("ark_enter_loading"));
    std::optional<ArkEnterResult> entered;
    // A thrown exception ends as an empty result, so it takes the same path as any entry without
    // an answer: a toast, then the screen closes.
    try {
        entered = co_await ark->EnterArkSeasonAsync();
    } catch (const std::exception&) {
        entered.reset();
    }
    // Hidden before self is tested, because this popup is separate from the screen and would stay
    // up if the screen had gone during the wait.
    ServerLoadingPopupUI::Hide();
    if (!self) co_return;
    if (!entered) {
        HideLoading();
        ArkUi::ToastKey("error_occurred");
        CloseUI();
        co_return;
    }
    // Stored before any panel opens: the intro takes its bans from here, and the result panel its
    // rank, best stage and ranking.
    _lastEnterResult = *entered;
    const ArkEnterResult& result = *_lastEnterResult;
    if (!result.IsSuccess) {
        HideLoading();
        if (result.ErrorCode == kMaintenanceCode) ShowNotice(EDungeonScheduleState::Maintenance);
        if (result.ErrorCode == kAggregatingCode) ShowNotice(EDungeonScheduleState::RankingAggregating);
        CloseUI();
        co_return;
    }
    // Entry can succeed while the rankings are still being counted, so the play state is checked
    // as well as the error code.
    if (ark->GetArkPlayState() == EDungeonScheduleState::RankingAggregating) {
        HideLoading();
        ShowNotice(EDungeonScheduleState::RankingAggregating);
        CloseUI();
        co_return;
    }
    const bool active = ark->IsArkScheduleActive();
    // Straight to the lobby needs a running season that is not new to the player, plus a sign of
    // earlier play: a cleared stage or a lobby already entered. A returning player with no cleared
    // stage but an entered lobby therefore still passes the intro by.
    if (active && !result.IsNewSeason && (ark->GetLastClearStage() > 0 || ark->HasEnteredLobbyThisSeason())) {
        // No HideLoading is needed on this route, as OpenLobbyPanelInternalAsync does it after its
        // own wait.
        co_await OpenLobbyPanelAndWaitAsync(true);
        co_return;
    }
    // The last season's result goes first; OnPreviousSeasonRewardClaimed then leads on to the
    // intro. Outside a running season the intro still opens, with its enter button turned into a
    // way back.
    if (ShouldShowPreviousSeason())
        OpenResultPanel();
    else
        OpenIntroPanel(active);
    co_await WaitFrameEndsAsync();
    if (self) HideLoading();
}

// Each button's earlier handlers go first, so that a second opening never doubles one.
void ArkLobbyUI::SetButtons() {
    // A default only: UpdateIntroButtonState binds this button again whenever the intro opens,
    // according to whether entry is possible.
    ArkUi::Bind(_introEnterButton, this, [this] { PlayIntro(); });
    ArkUi::Bind(_introBackButton, this, [this] { CloseUI(); });
    ArkUi::Bind(_lobbyBackButton, this, [this] { OnLobbyBackButtonClicked(); });
    ArkUi::Bind(_skipButton, this, [this] { OnSkipButtonClicked(); });
    if (_introAnim) {
        _introAnim->onEvent.DisconnectOwner(this);
        _introAnim->onEvent.Connect(this,
                                    [this](const engine::AnimationEvent& event) { OnIntroEvent(event); });
    }
}

engine::Task<> ArkLobbyUI::WaitFrameEndsAsync() {
    for (int frame = 0; frame < kSettleFrames; ++frame) co_await engine::EndOfFrame(DestroyToken());
}

// An unclaimed reward is enough by itself. Otherwise the best stage decides: a best of 12 shows
// the result only if some stage reward lies at or below 12, and a missing best counts as 0 and
// shows nothing.
bool ArkLobbyUI::ShouldShowPreviousSeason() const {
    if (!_lastEnterResult) return false;
    if (_lastEnterResult->HasPreviousSeasonReward) return true;
    const int32_t best = _lastEnterResult->PreviousSeasonMaxStage.value_or(0);
    return best >= 1 && _arkManager && !_arkManager->GetStageRewardsUpTo(best).empty();
}

// ---- the intro ----

void ArkLobbyUI::OpenIntroPanel(bool canEnter) {
    if (_arkLobbyPanel) _arkLobbyPanel->GetNode()->SetActive(false);
    HideResultPanel();
    // Set before the panel opens, so the buttons already match the season when it appears.
    UpdateIntroButtonState(canEnter);
    if (!_arkIntroPanel) return;
    // Empty lists stand in for the bans when no enter result is held; being static, they are built
    // once.
    static const std::vector<std::string> kNoUnits;
    static const std::vector<int32_t> kNoModules;
    _arkIntroPanel->OpenPanel(_lastEnterResult ? _lastEnterResult->BannedUnits : kNoUnits,
                              _lastEnterResult ? _lastEnterResult->BannedModuleIds : kNoModules);
}

// Outside the season the enter button leads back, and a second back button beside it would say the
// same: the back button shows only beside a real enter button.
void ArkLobbyUI::UpdateIntroButtonState(bool canEnter) {
    if (_introEnterButton) {
        _introEnterButton->GetNode()->SetActive(true);
        // Bind replaces the handler that SetButtons or an earlier opening left, so a click does
        // one thing only.
        if (canEnter)
            ArkUi::Bind(_introEnterButton, this, [this] { PlayIntro(); });
        else
            ArkUi::Bind(_introEnterButton, this, [this] { CloseUI(); });
        if (auto* label = _introEnterButton->GetNode()->GetComponentInChildren<engine::UiText>(true))
            label->SetText(UIText::Get(canEnter ? "ark_intro_enter_button" : "back_button_text"));
    }
    if (_introBackButton) _introBackButton->GetNode()->SetActive(canEnter);
}

void ArkLobbyUI::HideIntroPanel() {
    if (_arkIntroPanel) _arkIntroPanel->GetNode()->SetActive(false);
}

// The rocket's launch: the animation shows the skip button, raises the sound hooks and ends in the
// lobby panel. Without an animation the lobby opens at once.
void ArkLobbyUI::PlayIntro() {
    if (!_introAnim || !_introAnim->HasController()) {
        OpenLobbyPanel(true);
        return;
    }
    _introAnim->SetTrigger(kIntroTrigger);
}

// The clip's events are matched by exact name, so renaming one in the animation or here breaks the
// link without an error. Other names are ignored.
void ArkLobbyUI::OnIntroEvent(const engine::AnimationEvent& event) {
    if (event.name == "OnIntroAnimationComplete") OnIntroAnimationComplete();
    if (event.name == "PlayRocketLaunchSound") PlayRocketLaunchSound();
    if (event.name == "PlayRocketLoopSound") PlayRocketLoopSound();
    if (event.name == "StopRocketLoopSound") StopRocketLoopSound();
}

// The full launch passes false, leaving the lobby panel's own opening animation to play; the skip
// button passes true.
void ArkLobbyUI::OnIntroAnimationComplete() { OpenLobbyPanelAsync(false).Forget(); }

void ArkLobbyUI::OnSkipButtonClicked() {
    // The animator is stopped first, so that the clip cannot go on to raise its completion event
    // and open the lobby a second time.
    if (_introAnim) _introAnim->SetEnabled(false);
    HideIntroPanel();
    ShowSkipButton(false);
    OpenLobbyPanelAsync(true).Forget();
}

void ArkLobbyUI::ShowSkipButton(bool shown) {
    if (_skipButton) _skipButton->GetNode()->SetActive(shown);
}

void ArkLobbyUI::PlayRocketLaunchSound() { AudioUtils::PlaySFX("RocketLaunch", kRocketVolume).Forget(); }

void ArkLobbyUI::PlayRocketLoopSound() { PlayRocketLoopAsync().Forget(); }

// The loop kept once it has started, so that a later stop finds it.
engine::Task<> ArkLobbyUI::PlayRocketLoopAsync() {
    engine::Ref<ArkLobbyUI> self(this);
    // An older loop is stopped before the handle is replaced, since nothing could reach it
    // afterwards.
    if (_rocketLoopSource.IsPlaying()) _rocketLoopSource.Stop();
    SfxHandle source = co_await AudioUtils::PlaySFXLoop("RocketLoop", kRocketLoopSeconds, kRocketVolume, 1);
    if (self) self->_rocketLoopSource = source;
}

void ArkLobbyUI::StopRocketLoopSound() {
    if (!_rocketLoopSource.IsPlaying()) return;
    _rocketLoopSource.Stop();
    _rocketLoopSource = {};
}

// ---- the lobby panel ----

void ArkLobbyUI::OpenLobbyPanel(bool skipAnimation) { OpenLobbyPanelAsync(skipAnimation).Forget(); }

// Shares its whole work with OpenLobbyPanelAndWaitAsync. Button and animation handlers start it
// with Forget, while OpenedAsync awaits the other.
engine::Task<> ArkLobbyUI::OpenLobbyPanelAsync(bool skipAnimation) {
    co_await OpenLobbyPanelInternalAsync(skipAnimation);
}

engine::Task<> ArkLobbyUI::OpenLobbyPanelAndWaitAsync(bool skipAnimation) {
    co_await OpenLobbyPanelInternalAsync(skipAnimation);
}

// A draw left unkept (the game closed on it) is shown again once the panel stands, without its
// draw's index and currency: a restored draw offers no re-draw and no extra card.
engine::Task<> ArkLobbyUI::OpenLobbyPanelInternalAsync(bool skipAnimation) {
    engine::Ref<ArkLobbyUI> self(this);
    // The animator goes off before the panels change, so it cannot drive the intro's nodes while
    // the lobby takes over.
    if (_introAnim) _introAnim->SetEnabled(false);
    HideIntroPanel();
    HideResultPanel();
    ShowSkipButton(false);
    if (_arkManager) _arkManager->MarkLobbyEntered();
    if (_arkLobbyPanel) _arkLobbyPanel->OpenPanel(skipAnimation);
    ShowSkipButton(false);
    co_await WaitFrameEndsAsync();
    if (!self) co_return;
    HideLoading();
    ArkGachaResults results;
    bool returnToLobby = false;
    // Both variables are filled by the call; a false answer means no draw is waiting and the lobby
    // stands as it is.
    if (!_arkManager || !_arkManager->TryGetPendingGacha(results, returnToLobby)) co_return;
    if (_uiManager) _uiManager->Show<ArkGachaResultPopup>({results, returnToLobby});
}

// ---- the last season ----

void ArkLobbyUI::OpenResultPanel() {
    // Without a result panel the player still gets on, by way of the intro.
    if (!_arkResultPanel) {
        OpenIntroPanel(_arkManager && _arkManager->IsArkScheduleActive());
        return;
    }
    HideIntroPanel();
    if (_arkLobbyPanel) _arkLobbyPanel->GetNode()->SetActive(false);
    // Relies on a stored result. OpenedAsync calls this only after ShouldShowPreviousSeason, which
    // answers false when there is none.
    const ArkEnterResult& entry = *_lastEnterResult;
    // The callback may run long after this method returns, so it carries its own Ref and tests it
    // instead of relying on a bare pointer to the screen.
    engine::Ref<ArkLobbyUI> self(this);
    _arkResultPanel->OpenPanel(
        entry.PreviousSeasonRank.value_or(0), entry.PreviousSeasonMaxStage.value_or(0),
        [self] {
            if (self) self->OnPreviousSeasonRewardClaimed();
        },
        entry.PreviousRankingInfo);
}

void ArkLobbyUI::HideResultPanel() {
    if (_arkResultPanel) _arkResultPanel->GetNode()->SetActive(false);
}

// After the claim the player enters through the intro.
void ArkLobbyUI::OnPreviousSeasonRewardClaimed() { ShowIntroAfterClaimAsync().Forget(); }

engine::Task<> ArkLobbyUI::ShowIntroAfterClaimAsync() {
    engine::Ref<ArkLobbyUI> self(this);
    // Put up before the result panel goes, so the gap between the two panels is not seen.
    ShowLoading();
    HideResultPanel();
    OpenIntroPanel(_arkManager && _arkManager->IsArkScheduleActive());
    co_await WaitFrameEndsAsync();
    if (self) HideLoading();
}

// ---- leaving ----

void ArkLobbyUI::OnLobbyBackButtonClicked() { CloseLobbyPanel().Forget(); }

// Every popup over the lobby goes, and the dungeon list under it, back to the main lobby.
engine::Task<> ArkLobbyUI::CloseLobbyPanel() {
    engine::Ref<ArkLobbyUI> self(this);
    // This screen is itself placed as a popup and may go with the others, so the manager is held
    // locally and self is tested before the last step.
    engine::Ref<UIManager> ui = _uiManager;
    if (ui) co_await ui->HideAllPopups();
    if (ui) co_await ui->HideAllSubUI();
    if (self) self->CloseUI();
}

void ArkLobbyUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    // The loop plays through the audio service and would outlast the screen if it were not stopped
    // here.
    StopRocketLoopSound();
    HideLoading();
}

void ArkLobbyUI::CloseUI() {
    // Looks the manager up afresh instead of using _uiManager, so closing does not depend on
    // CacheManagers having found it.
    if (auto ui = UIManager::Find()) ui->Hide<ArkLobbyUI>();
}

void ArkLobbyUI::RefreshAfterSkipPackage() {
    if (_arkLobbyPanel) _arkLobbyPanel->RefreshAfterSkipPackage();
}

// Read from the node itself, so there is no separate flag to keep in step with the panel switches.
bool ArkLobbyUI::IsIntroShown() const { return _arkIntroPanel && _arkIntroPanel->GetNode()->ActiveSelf(); }
bool ArkLobbyUI::IsLobbyShown() const { return _arkLobbyPanel && _arkLobbyPanel->GetNode()->ActiveSelf(); }

}  // namespace cb
