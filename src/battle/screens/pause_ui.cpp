/*
 * Runs the pause popup from opening to teardown, while the contents of its two tabs are built in
 * pause_tabs.cpp. Opened stops the game clock, announces the pause, wires the buttons and starts
 * both tab loads without waiting for them. Resume undoes the pause by restoring the speed,
 * announcing the resume and hiding the screen; Exit goes through Resume as well before it ends the
 * battle, so the clock is not left at zero. The rows the tabs create are kept in member lists,
 * which are cleared on closing and again on destruction.
 */
#include "battle/screens/pause_ui.h"

#include "battle/enemies/info/enemy_display_component.h"
#include "battle/enemies/info/enemy_tooltip.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/field/game_speed_constants.h"
#include "battle/flow/level/level_manager.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/mode/battle_modes.h"
#include "battle/screens/game_battle_settings_ui.h"
#include "battle/screens/minion_stats_display_component.h"
#include "battle/screens/unit_stats_display_component.h"
#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "services/analytics/analytics_event_logger.h"
#include "services/analytics/analytics_event_params.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/confirm_popup_ui.h"
#include "ui/widgets/destroy_all.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

// These strings repeat the names of the header's Ref fields, so a field renamed there has to be
// renamed here too. The template fields and the dimmed colour are not in the list.
REGISTER_SCREEN(PauseUI, "_progressTab", "_stageInfoTab", "_progressTabIndicator", "_stageInfoTabIndicator",
                "_progressContent", "_stageInfoContent", "_progressTabText", "_stageTabText",
                "_rewardScrollContent", "_unitStatsScrollContent", "_noEliteBossOverlay",
                "_singleEnemyLayout", "_multiEnemyLayout", "_singleEnemyDisplay", "_multiEnemyDisplay",
                "_previousEnemyButton", "_nextEnemyButton", "_currentIndicator1", "_currentIndicator2",
                "_normalEnemiesContainer", "_normalEnemiesSection", "_resumeGameButton", "_exitGameButton",
                "_closeButton", "_battleSettingsButton");

namespace {

// The enemy tooltip's template ("UI/EnemyTooltip" among the packed screens).
constexpr const char* kTooltipTemplate = "EnemyTooltip";
constexpr int kProgressTab = 0, kStageTab = 1;

void ClearListeners(engine::Button* button) {
    if (button) button->onClick.Clear();
}

// The pause's clicks sound on real time: the opening stops the game clock in the same frame as
// its tab click, so a game-time click would be held until the game resumed.
void Click() { AudioUtils::RequestPlaySFXUnscaled("ButtonClick"); }

}  // namespace

// ---------------------------------------------------------------- entry points

void PauseUI::ShowPauseUI() {
    if (auto ui = UIManager::Find()) ui->Show<PauseUI>(UIParams{});
}

void PauseUI::HidePauseUI() {
    if (auto ui = UIManager::Find()) ui->Hide<PauseUI>();
}

// The mode is asked for anew on each call and not stored, so the loads and the exit go by the mode
// at the moment they run.
bool PauseUI::IsArkMode() const { return BattleModes::IsOn(GameModeType::Ark); }
bool PauseUI::IsPunchKingMode() const { return SceneManager::GameModeNow() == GameModeType::PunchKing; }
bool PauseUI::IsRaceTowerMode() const { return SceneManager::GameModeNow() == GameModeType::RaceTower; }
bool PauseUI::IsVanguardMode() const { return VanguardStagePlayService::IsVanguardMode(); }

// ---------------------------------------------------------------- opening

void PauseUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isActiveOnLoad = true;
    uiOptions.isDestroyOnHide = true;
}

void PauseUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // A repeated Opened on the same instance stops here. Without this the clock would be stopped
    // and the pause announced again, and the tabs would be loaded a second time.
    if (_isInitialized) return;
    // The clock stops before the event goes out, so whoever handles GamePause already finds the
    // time scale at 0.
    engine::Time::SetScale(0);
    EventManager::Dispatch(GameEventType::GamePause, SimpleEventData("pause"));
    SwitchTab(kProgressTab);
    CreateTooltip();
    WireButtons();
    LoadProgressTabAsync().Forget();
    LoadStageTabAsync().Forget();
    _isInitialized = true;
}

// The tooltip hangs under the screen's own node and starts switched off. If the template is
// missing, _currentTooltip stays empty, which is why Resume and Closed test it first.
void PauseUI::CreateTooltip() {
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(kTooltipTemplate, GetNode());
    if (!node) return;
    _currentTooltip = node->GetComponent<EnemyTooltip>();
    node->SetActive(false);
}

// Each button keeps the screen's listener alone: the sounds are the handlers', and the close and
// the resume give the game back without one.
void PauseUI::WireButtons() {
    // Clears before it adds, so a button ends up with one handler even if its template brought
    // listeners along. It takes only methods without arguments; the two tabs have to pass an index
    // to SwitchTab and are wired by hand with lambdas.
    auto wire = [this](const engine::Ref<engine::Button>& button, void (PauseUI::*handler)()) {
        if (!button) return;
        ClearListeners(button.Get());
        button->OnClick(this, handler);
    };
    if (_progressTab) {
        ClearListeners(_progressTab.Get());
        _progressTab->OnClick(this, [this] { SwitchTab(kProgressTab); });
    }
    if (_stageInfoTab) {
        ClearListeners(_stageInfoTab.Get());
        _stageInfoTab->OnClick(this, [this] { SwitchTab(kStageTab); });
    }
    wire(_previousEnemyButton, &PauseUI::ShowPreviousSnake);
    wire(_nextEnemyButton, &PauseUI::ShowNextSnake);
    wire(_resumeGameButton, &PauseUI::Resume);
    wire(_closeButton, &PauseUI::Resume);
    wire(_exitGameButton, &PauseUI::RequestExit);
    wire(_battleSettingsButton, &PauseUI::OpenBattleSettings);
}

// Sets both tabs from the index on every call, so it does not need to know which one was open. The
// label colour is changed inside the check for its indicator, so a tab without an indicator keeps
// its colour.
void PauseUI::SwitchTab(int index) {
    Click();
    const engine::Color white = engine::Color::White();
    if (_progressTabIndicator) {
        _progressTabIndicator->SetActive(index == kProgressTab);
        if (_progressTabText) _progressTabText->color = index == kProgressTab ? white : _tabDimmedColor;
    }
    if (_stageInfoTabIndicator) {
        _stageInfoTabIndicator->SetActive(index == kStageTab);
        if (_stageTabText) _stageTabText->color = index == kStageTab ? white : _tabDimmedColor;
    }
    if (_progressContent) _progressContent->SetActive(index == kProgressTab);
    if (_stageInfoContent) _stageInfoContent->SetActive(index == kStageTab);
}

// ---------------------------------------------------------------- the ways out

void PauseUI::Resume() {
    // The HUD's chosen speed, not whatever the time scale was when the pause opened.
    GameSpeedConstants::RestoreTimeScale();
    // Sent after the speed is back, so the handlers of GameResume run with the clock going again.
    EventManager::Dispatch(GameEventType::GameResume, SimpleEventData("resume"));
    // The tooltip is closed at once because the screen it belongs to is hidden in the next step.
    if (_currentTooltip && _currentTooltip->IsVisible()) _currentTooltip->HideTooltipImmediate();
    if (auto ui = UIManager::Find())
        ui->Hide<PauseUI>();
    else
        GetNode()->SetActive(false);
}

void PauseUI::RequestExit() {
    Click();
    // The confirmation can outlive this screen, so its callback holds a Ref and tests it before
    // calling Exit. The continue text goes with the null callback, so choosing it leaves the
    // battle paused with this screen open.
    engine::Ref<PauseUI> self(this);
    ConfirmPopupUI::ShowConfirmPopup(LocalizationManager::GetLocalizedText("battle_exit_confirm"),
                                     LocalizationManager::GetLocalizedText("battle_continue"),
                                     LocalizationManager::GetLocalizedText("battle_exit"), nullptr, [self] {
                                         if (self) self->Exit();
                                     });
}

void PauseUI::Exit() {
    auto scenes = Managers::Find<SceneManager>();
    auto levels = Managers::Find<LevelManager>();
    // Logged before the battle is ended below, while the selected stage and the current level
    // still describe the battle being left. Without a selected stage nothing is logged, but the
    // exit goes on.
    if (scenes && levels && scenes->SelectedStageID > 0)
        AnalyticsEventLogger::LogEvent(AnalyticsEventParams("stage")
                                           .WithAttributionAction("fail")
                                           .WithAttributionLabel(std::to_string(scenes->SelectedStageID))
                                           .WithParameter("last_level", levels->CurrentLevel())
                                           .WithCustomAttribute("exit_type", std::string("voluntary_exit")));
    // The pause has to end first, so that the forfeit or the game over plays out on a running
    // clock.
    Resume();
    if (IsVanguardMode()) {
        // A duel ends through its own mode, and the return keeps it from also forcing the base's
        // game over.
        BattleModes::Of(GameModeType::Vanguard).ForfeitMatch();
        return;
    }
    if (auto bases = Managers::Find<BaseSystemManager>()) bases->ForceGameOver();
}

// Opens on top of the pause: nothing here resumes the game, so the clock stays stopped.
void PauseUI::OpenBattleSettings() {
    Click();
    GameBattleSettingsUI::ShowBattleSettingsUI();
}

// ---------------------------------------------------------------- closing

void PauseUI::Closed(const UIParams& params) {
    // The rows go before the base class closes the screen.
    ClearRows();
    if (_currentTooltip) _currentTooltip->HideTooltip();
    UIBase::Closed(params);
}

void PauseUI::ClearRewardCells() { DestroyAll(_rewardItems); }

// Rows are tested one by one because a row may already have been destroyed along with its parent.
// Emptying both lists afterwards makes a second call harmless, which matters as this runs before
// each rebuild, on closing and on destruction.
void PauseUI::ClearStatRows() {
    for (auto& row : _unitStatsDisplays)
        if (row) row->GetNode()->Destroy();
    for (auto& row : _minionStatsDisplays)
        if (row) row->GetNode()->Destroy();
    _unitStatsDisplays.clear();
    _minionStatsDisplays.clear();
}

void PauseUI::ClearNormalEnemyRows() { DestroyAll(_normalEnemyDisplays); }

void PauseUI::ClearRows() {
    ClearRewardCells();
    ClearStatRows();
    ClearNormalEnemyRows();
}

// Covers a screen destroyed without having been closed; after a normal close the stat lists are
// already empty.
void PauseUI::OnDestroy() { ClearRows(); }

}  // namespace cb
