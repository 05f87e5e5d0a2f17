/*
 * Runs the battle HUD's life from creation to the end of a stage, along with the clock, the
 * tutorial boost and the choice of mode panels. OnCreate puts the widgets into a neutral state,
 * and OnEnable and OnDisable attach and detach the event handlers through one shared list. A
 * StageStarted event then sets the mode flags, shows the matching panels and starts the clock, and
 * Update advances that clock each frame. StageCompleted and StageStopped both end in EndStage,
 * which reads the same flags to know what to hide before clearing them. The chosen speed is kept
 * apart from the engine's time scale, so the boost can replace the scale for a while and the
 * choice can be put back.
 */
#include "battle/screens/game_ui.h"

#include <cmath>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "battle/mode/battle_modes.h"
#include "battle/mode/mode_events.h"
#include "battle/screens/elite_health_bar.h"
#include "battle/screens/enemy_info_ui.h"
#include "battle/screens/pause_ui.h"
#include "battle/screens/progress_ui.h"
#include "battle/screens/screen_links.h"
#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "services/camera/camera_resolution_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

// Each string spells a member that the class also lists in FIELDS, so a member renamed in the
// header has to be renamed here as well.
REGISTER_SCREEN(GameUI, "_gameTimeBox", "_gameSpeedButtonImage", "_priorityTargetButton",
                "_priorityTargetButtonImage", "_selectedCardsInfoButton", "_enemyInfoUI",
                "_arkRemainingEnemyPanel", "_arkRemainingEnemyText", "_punchKingPointPanel",
                "_punchKingPointText", "_progressUI", "_hordeBuffPanel", "_baseHealthPanel",
                "_baseHealthSlider", "_baseHealthFillImage", "_baseHealthText", "_baseDamageTextParent",
                "_bossHealthPanel", "_bossNameText", "_bossHealthSlider", "_bossHealthFillImage",
                "_bossHealthBackgroundImage", "_bossHealthPhaseText", "_eliteHealthBarContainer",
                "_steampackPanel", "_steampackSlider", "_steampackFillImage");

namespace {

// Both ends belong to the range: 4000 and 4999 are horde stages, 5000 is not.
constexpr int32_t kHordeFirstStage = 4000, kHordeLastStage = 4999;
constexpr int32_t kPunchKingFirstStage = 7000, kPunchKingLastStage = 7999;
constexpr float kSecondsPerMinute = 60;

bool InRange(int32_t id, int32_t first, int32_t last) { return id >= first && id <= last; }

}  // namespace

// The tables rise from left to right, so the last entry is the fastest. A table with one entry
// leaves a single speed to play at; the two ark tables leave out 1.5.
const std::vector<float> GameUI::_unlockedGameSpeedValues = {1.0f};
const std::vector<float> GameUI::_clearedGameSpeedValues = {1.5f};
const std::vector<float> GameUI::_membershipGameSpeedValues = {1.0f, 1.5f, 2.0f};
const std::vector<float> GameUI::_tripleSpeedGameSpeedValues = {1.0f, 1.5f, 2.0f, 2.8f};
const std::vector<float> GameUI::_arkMembershipGameSpeedValues = {1.0f, 2.0f};
const std::vector<float> GameUI::_arkTripleSpeedGameSpeedValues = {1.0f, 2.0f, 2.8f};

// ---------------------------------------------------------------- creation and opening

void GameUI::OnCreate() {
    UIBase::OnCreate();
    // Without a camera manager _mainCamera stays empty, so code that uses it has to check it
    // first.
    if (auto cameras = Managers::Find<CameraResolutionManager>()) _mainCamera = cameras->MainCamera();
    SetupSteampackPanel();
    SetupGameInfo();
    SetupGameSpeed();
    SetupArkPanel();
    SetupHordePanel();
    SetupButtons();
}

void GameUI::SetupSteampackPanel() {
    // The rect is looked up once here and kept, which spares a component search on later frames.
    if (_steampackPanel) _steampackPanelRect = _steampackPanel->GetComponent<engine::RectTransform>();
    if (_steampackSlider) {
        _steampackSlider->minValue = 0;
        _steampackSlider->maxValue = 1;
        _steampackSlider->SetValue(0, false);
    }
    if (_steampackPanel) _steampackPanel->SetActive(false);
    if (_steampackFillImage) _steampackFillImage->color = _steampackInactiveColor;
}

// The clock is left stopped, so Update does not touch the time text until a stage starts or a
// countdown is set.
void GameUI::SetupGameInfo() {
    if (_stageNameText) _stageNameText->SetText(LocalizationManager::GetLocalizedText("stage_loading"));
    if (_gameTimeBox) _gameTimeBox->SetActive(false);
    if (_gameTimeText) _gameTimeText->SetText(FormatClock(0));
    _gameElapsedTime = 0;
    _isGameTimeActive = false;
}

void GameUI::SetupArkPanel() {
    if (_arkRemainingEnemyPanel) _arkRemainingEnemyPanel->SetActive(false);
    if (_arkRemainingEnemyText)
        _arkRemainingEnemyText->SetText(
            LocalizationManager::GetLocalizedTextFormat("ARK_REMANING_ENEMY_COUNT", 0));
}

void GameUI::SetupHordePanel() {
    if (_hordeBuffPanel) _hordeBuffPanel->SetActive(false);
    // The icons are cleared through the horde mode itself; SetupHordeBuffIcons fills them again
    // when a horde stage starts.
    BattleModes::Of(GameModeType::Horde).ClearBuffIcons(HordeBuffIconNodes());
}

// Gives one entry per icon in the order of _hordeBuffIcons and filters nothing, so positions match
// on both sides.
std::vector<engine::Node*> GameUI::HordeBuffIconNodes() const {
    std::vector<engine::Node*> nodes;
    for (const engine::Ref<engine::Node>& icon : _hordeBuffIcons) nodes.push_back(icon.Get());
    return nodes;
}

void GameUI::SetupButtons() {
    if (_pauseButton) _pauseButton->OnClick(this, &GameUI::OnPauseButtonClicked);
    if (_selectedCardsInfoButton)
        _selectedCardsInfoButton->OnClick(this, &GameUI::OnSelectedCardsInfoButtonClicked);
    if (_priorityTargetButton) _priorityTargetButton->OnClick(this, &GameUI::OnPriorityTargetButtonClicked);
    // Matches the initial value of _isPriorityTargetEnabled, which is true. Change the two
    // together, or the button starts in the wrong colour.
    if (_priorityTargetButtonImage) _priorityTargetButtonImage->color = _priorityTargetActiveColor;
}

void GameUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Get returns a pointer to the stored pointer, so both levels are checked. When the stage is
    // missing the loading text stays until StageStarted brings the name.
    if (const auto* stage = params.Get<const StageDataSO*>(0); stage && *stage) ShowStageName(**stage);
    if (_steampackPanel) _steampackPanel->SetActive(false);
    UpdatePauseButtonVisibility();
}

void GameUI::OnEnable() { Subscribe(); }

// Detaching comes first, so no elite health event can reach this HUD while its bars are being
// handed back.
void GameUI::OnDisable() {
    Unsubscribe();
    ReturnAllEliteHealthBars();
}

// The flag makes a repeated call harmless: without it a second OnEnable would wire every handler
// twice, and one event would be handled two times. The tutorial is looked for only at this moment,
// so one that appears later is watched after the next disable and enable.
void GameUI::Subscribe() {
    if (_subscribed) return;
    _subscribed = true;
    WireEvents(true);
    if (ScreenLinks::HasTutorial()) ScreenLinks::WatchTutorialStep(this, &GameUI::OnTutorialStepChanged);
}

void GameUI::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    WireEvents(false);
    ScreenLinks::UnwatchTutorialStep(this);
}

// One list serves both directions, so a handler added here is also removed on disable. Wiring an
// event anywhere else would break that pairing.
void GameUI::WireEvents(bool subscribe) {
    WireEvent<SteampackUpdateEventData>(subscribe, GameEventType::SteampackUpdate, this,
                                        &GameUI::HandleSteampackUpdate);
    WireEvent<BossHealthUpdateEventData>(subscribe, GameEventType::BossHealthUpdate, this,
                                         &GameUI::HandleBossHealthUpdate);
    WireEvent<EliteHealthUpdateEventData>(subscribe, GameEventType::EliteHealthUpdate, this,
                                          &GameUI::HandleEliteHealthUpdate);
    WireEvent<BaseDamageEventData>(subscribe, GameEventType::BaseDamaged, this, &GameUI::HandleBaseDamaged);
    WireEvent<BaseHealEventData>(subscribe, GameEventType::BaseHealed, this, &GameUI::HandleBaseHealed);
    WireEvent<StageEventData>(subscribe, GameEventType::StageStarted, this, &GameUI::HandleStageStarted);
    WireEvent<StageEventData>(subscribe, GameEventType::StageCompleted, this, &GameUI::HandleStageEnded);
    WireEvent(subscribe, GameEventType::StageStopped, this, &GameUI::HandleStageStopped);
    WireEvent(subscribe, GameEventType::PunchKingGameStart, this, &GameUI::HandlePunchKingGameStart);
    WireEvent<PunchKingDamageEventData>(subscribe, GameEventType::PunchKingDamageUpdated, this,
                                        &GameUI::HandlePunchKingDamageUpdated);
    WireEvent<PunchKingGameOverEventData>(subscribe, GameEventType::PunchKingGameOver, this,
                                          &GameUI::HandlePunchKingGameOver);
    WireEvent<GuildRaidDamageEventData>(subscribe, GameEventType::GuildRaidDamageUpdated, this,
                                        &GameUI::HandleGuildRaidDamageUpdated);
}

// ---------------------------------------------------------------- every frame

void GameUI::Update() {
    // The clock has to move before CheckInitialBoost, which compares the elapsed time: this way
    // the boost ends in the same frame in which the clock reaches 7 seconds.
    UpdateSteampackPosition();
    UpdateGameClock();
    CheckInitialBoost();
    UpdateArkRemainingEnemies();
}

void GameUI::UpdateGameClock() {
    // Without the clock text no clock runs: the countdown never expires and the boost never ends.
    if (!_isGameTimeActive || !_gameTimeText) return;
    const float delta = engine::Time::Delta();
    // The elapsed time grows during a countdown too, because the boost is measured against it and
    // not against the time left.
    _gameElapsedTime += delta;
    float shown = _gameElapsedTime;
    if (_isCountdownMode) {
        _countdownTime -= delta;
        if (_countdownTime <= 0) {
            _countdownTime = 0;
            // The clock is stopped before HandleTimeUp, so the game over goes out once per
            // countdown. Nothing is written after the call either, so a handler that sets a new
            // countdown keeps its values.
            _isGameTimeActive = false;
            _gameTimeText->SetText(FormatClock(0));
            HandleTimeUp();
            return;
        }
        shown = _countdownTime;
    }
    _gameTimeText->SetText(FormatClock(shown));
}

// Both parts are rounded down: 125.7 seconds gives 2 minutes and 5 seconds, "02:05". There is no
// hour part, so 3725 seconds reads "62:05". A countdown already shows "00:00" during its last
// second, before it has expired.
std::string GameUI::FormatClock(float seconds) {
    const int minutes = static_cast<int>(std::floor(seconds / kSecondsPerMinute));
    const int rest = static_cast<int>(std::floor(std::fmod(seconds, kSecondsPerMinute)));
    return engine::Compose("{0:00}:{1:00}", minutes, rest);
}

void GameUI::CheckInitialBoost() {
    // The flag is cleared even when the scale is 0. The screen that paused the battle then gives
    // back the selected speed, not the boost.
    if (!_isInitialBoostActive || _gameElapsedTime < INITIAL_BOOST_DURATION) return;
    _isInitialBoostActive = false;
    // A paused battle stays paused.
    if (engine::Time::Scale() != 0) engine::Time::SetScale(_userSelectedSpeed);
}

// The count is read again every frame while the mode is on. If there is no enemy manager, the text
// keeps its last number.
void GameUI::UpdateArkRemainingEnemies() {
    if (!_isArkMode || !_arkRemainingEnemyPanel || !_arkRemainingEnemyText) return;
    auto enemies = Managers::Find<EnemyManager>();
    if (!enemies) return;
    _arkRemainingEnemyText->SetText(
        LocalizationManager::GetLocalizedTextFormat("ARK_REMANING_ENEMY_COUNT", enemies->AliveEnemyCount()));
}

void GameUI::HandleTimeUp() {
    // The punch king mode ends with a result, not a defeat: running out of time sends the
    // session's damage with the reason TimeOver. This HUD is subscribed to the same event, so its
    // own handler runs on it as well. Other modes take the common game over below.
    if (_isPunchKingMode) {
        PunchKingGameOverEventData data;
        data.Reason = EPunchKingGameOverReason::TimeOver;
        data.TotalDamage = BattleModes::Of(GameModeType::PunchKing).CurrentSessionDamage();
        EventManager::Dispatch(GameEventType::PunchKingGameOver, data);
        return;
    }
    ScreenLinks::DispatchTimeUpGameOver();
}

// ---------------------------------------------------------------- countdown and boost

void GameUI::SetCountdownMode(float countdownSeconds) {
    _countdownTime = _initialCountdownTime = countdownSeconds;
    _isGameTimeActive = true;
    _isCountdownMode = true;
    _gameElapsedTime = 0;
}

// Leaves _isGameTimeActive alone: if the clock is running, it goes on counting up from zero.
void GameUI::ResetToNormalMode() {
    _isCountdownMode = false;
    _countdownTime = _initialCountdownTime = _gameElapsedTime = 0;
}

void GameUI::ResumeInitialBoost(bool shouldResume) {
    // Takes the result of PauseInitialBoost. A boost whose 7 seconds have passed is not started
    // again, so a screen opened at 6 seconds and closed at 6 gets the 4x back, while at 7 or more
    // the call does nothing.
    if (!shouldResume || _gameElapsedTime >= INITIAL_BOOST_DURATION) return;
    _isInitialBoostActive = true;
    engine::Time::SetScale(INITIAL_BOOST_SPEED);
}

// ---------------------------------------------------------------- stage start and end

std::string GameUI::ResolveStageDisplayName(int32_t stageId, const std::string& stageNameKey) {
    // The race tower is decided by the scene and answers alone: a floor without a title gives an
    // empty name, not the localized key. Elsewhere the ark mode is asked first, and the key is
    // used only if it has no name for this id.
    if (SceneManager::GameModeNow() == GameModeType::RaceTower) {
        return BattleModes::Of(GameModeType::RaceTower).StageDisplayName(stageId).value_or("");
    }
    if (std::optional<std::string> name = BattleModes::Of(GameModeType::Ark).StageDisplayName(stageId))
        return *name;
    return LocalizationManager::GetLocalizedText(stageNameKey);
}

void GameUI::ShowStageName(const StageDataSO& stage) {
    if (_stageNameText) _stageNameText->SetText(ResolveStageDisplayName(stage.stageID, stage.stageName));
}

void GameUI::HandleStageStarted(const StageEventData& data) {
    // An event without stage data changes nothing: panels, flags and clock stay as they were.
    if (!data.StageData) return;
    const StageDataSO& stage = *data.StageData;
    ShowStageName(stage);
    // The mode flags are set before StartGameClock, so the speed helpers called from there see the
    // flags of this stage and not of the last one.
    ShowModePanels(stage.stageID);
    StartGameClock();
    // Resistances are shown only when both the kinds and their rates are filled in. The handler
    // does not wait for the panel to finish.
    if (_enemyInfoUI && !stage.enemyResist.empty() && !stage.enemyResistRate.empty())
        _enemyInfoUI->ShowStageResistInfoAsync(stage).Forget();
}

// The panels of the stage's mode: the seasonal mode's remaining enemies, the horde's buffs, the
// punch king's points and clock, the guild raid's damage.
void GameUI::ShowModePanels(int32_t id) {
    // The gold dungeon's ids (6001 to 7000) overlap the seasonal mode's and punch king's first one:
    // the scene's mode tells them apart.
    const bool goldDungeon = SceneManager::GameModeNow() == GameModeType::Gold;
    // Id 7000 shows why the scene is asked: in the gold dungeon neither the ark nor the punch king
    // flag is set, while in other scenes 7000 is the first punch king stage.
    _isArkMode = BattleModes::Of(GameModeType::Ark).IsModeStage(id) && !goldDungeon;
    if (_arkRemainingEnemyPanel) _arkRemainingEnemyPanel->SetActive(_isArkMode);

    // The horde's range does not meet the gold dungeon's ids, so it needs no check of the scene.
    _isHordeMode = InRange(id, kHordeFirstStage, kHordeLastStage);
    if (_isHordeMode) {
        SetupHordeBuffIcons();
        _isPunchKingMode = false;
    } else {
        if (_hordeBuffPanel) _hordeBuffPanel->SetActive(false);
        _isPunchKingMode = InRange(id, kPunchKingFirstStage, kPunchKingLastStage) && !goldDungeon;
    }

    if (_isPunchKingMode)
        ShowPunchKingPanels();
    else if (_punchKingPointPanel)
        _punchKingPointPanel->SetActive(false);

    // This must stay below the punch king branch. A raid shares _punchKingPointPanel, which that
    // branch has just hidden for a stage outside the punch king range; ShowGuildRaidPanels turns
    // it on again.
    _isGuildRaidMode = SceneManager::GameModeNow() == GameModeType::GuildRaid;
    if (_isGuildRaidMode) ShowGuildRaidPanels();
}

void GameUI::ShowPunchKingPanels() {
    if (_progressUI) _progressUI->GetNode()->SetActive(false);
    if (_punchKingPointPanel) _punchKingPointPanel->SetActive(true);
    if (_punchKingPointText) _punchKingPointText->SetText("0");
    if (_baseHealthPanel) _baseHealthPanel->SetActive(true);
    if (_gameTimeBox) _gameTimeBox->SetActive(true);
    // Shows the full limit right away, so the box does not display an old time until the clock's
    // first update.
    if (_gameTimeText)
        _gameTimeText->SetText(
            FormatClock(static_cast<float>(BattleModes::Of(GameModeType::PunchKing).TimeLimitSeconds())));
}

// The raid shows its damage where the punch king shows its points.
void GameUI::ShowGuildRaidPanels() {
    // The number and its running count-up are reset before the text becomes "0", so a new raid
    // does not carry on from the damage of the last one.
    _guildRaidDisplayedDamage = 0;
    KillGuildRaidCountUp();
    if (_punchKingPointPanel) _punchKingPointPanel->SetActive(true);
    if (_punchKingPointText) _punchKingPointText->SetText("0");
    if (_baseHealthPanel) _baseHealthPanel->SetActive(true);
    if (_progressUI) _progressUI->GetNode()->SetActive(false);
}

// The battle clock runs from zero (a countdown keeps its time), at the player's speed unless a
// card pick holds the time scale.
void GameUI::StartGameClock() {
    if (!_isCountdownMode) _gameElapsedTime = 0;
    _isGameTimeActive = true;

    // Both calls come before the scale is set, because they settle the speed that is read from
    // _userSelectedSpeed below.
    ValidateAndAdjustGameSpeed();
    SelectFastestSpeed();
    // A pending card pick owns the time scale; its screen gives UserSelectedSpeed back on closing.
    if (!ScreenLinks::HasCardService() || !ScreenLinks::HasPendingCardSelectionQueue())
        engine::Time::SetScale(_userSelectedSpeed);
}

void GameUI::SetupHordeBuffIcons() {
    BattleMode& horde = BattleModes::Of(GameModeType::Horde);
    // Returning here leaves the panel as it was. Otherwise the horde mode decides: the panel
    // appears only if ShowBuffIcons reports that there is something to show.
    if (_hordeBuffIcons.empty() || !horde.IsPresent()) return;
    const bool shown = horde.ShowBuffIcons(HordeBuffIconNodes());
    if (_hordeBuffPanel) _hordeBuffPanel->SetActive(shown);
}

void GameUI::HandleStageEnded(const StageEventData&) { EndStage(); }
void GameUI::HandleStageStopped() { EndStage(); }

// Can run twice in a row, as when a completed stage is also stopped: each mode branch tests a flag
// that the first run has cleared. For the same reason a flag must be read before it is reset.
void GameUI::EndStage() {
    _isGameTimeActive = false;
    if (_isInitialBoostActive) {
        _isInitialBoostActive = false;
        // A stage that ends within the first 7 seconds would otherwise leave the game at 4x.
        engine::Time::SetScale(_userSelectedSpeed);
    }
    // The punch king's countdown ends here as well, so the next stage counts up unless a new
    // countdown is set.
    if (_isCountdownMode) ResetToNormalMode();
    _isArkMode = false;
    if (_arkRemainingEnemyPanel) _arkRemainingEnemyPanel->SetActive(false);
    _isHordeMode = false;
    if (_hordeBuffPanel) _hordeBuffPanel->SetActive(false);
    if (_isPunchKingMode) {
        if (_punchKingPointPanel) _punchKingPointPanel->SetActive(false);
        if (_baseHealthPanel) _baseHealthPanel->SetActive(false);
        if (_gameTimeBox) _gameTimeBox->SetActive(false);
        if (_progressUI) _progressUI->GetNode()->SetActive(true);
    }
    _isPunchKingMode = false;
    KillPunchKingCountUp();
    if (_isGuildRaidMode && _punchKingPointPanel) _punchKingPointPanel->SetActive(false);
    _isGuildRaidMode = false;
    KillGuildRaidCountUp();
}

// ---------------------------------------------------------------- buttons

void GameUI::UpdatePauseButtonVisibility() {
    if (!_pauseButton) return;
    // The button is hidden only while the tutorial's first block is in progress; without a
    // tutorial it is shown.
    const bool hidden = ScreenLinks::HasTutorial() && ScreenLinks::IsTutorialBlock1InProgress();
    _pauseButton->GetNode()->SetActive(!hidden);
}

void GameUI::OnTutorialStepChanged(engine::Object* self) {
    // The cast holds because Subscribe registers this callback with a GameUI as its owner.
    static_cast<GameUI*>(self)->UpdatePauseButtonVisibility();
}

void GameUI::OnPauseButtonClicked() { PauseUI::ShowPauseUI(); }

void GameUI::OnSelectedCardsInfoButtonClicked() { ScreenLinks::ShowSelectedCardsInfo(); }

}  // namespace cb
