// The main screen's life and its stage panel; the game start and its guide are in
// lobby_main_ui_start.cpp.
#include "lobby/screens/lobby_main_ui.h"

#include <algorithm>

#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/stage_unlock_manager.h"
#include "battle/flow/tables/enemy_rows.h"
#include "battle/screens/stage_info_popup_ui.h"
#include "core/assets/resource_manager.h"
#include "core/assets/resource_utility.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "core/events/tutorial_step.h"
#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "engine/animation/animator.h"
#include "engine/log/log.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/invariant_text.h"
#include "lobby/lobby_stage_module.h"
#include "lobby/lobby_ui_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/quests/guide_quest_manager.h"
#include "meta/treasure/screens/treasure_box_widgets.h"
#include "meta/treasure/stage_type_tap_component.h"
#include "meta/treasure/treasure_box_badges.h"
#include "player/profile/player_data_manager.h"
#include "services/audio/audio_utils.h"
#include "tutorial/tutorial_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_SCREEN(LobbyMainUI);

namespace {

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

bool Contains(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Colours the image on the button's own node; a button without one is left as it is.
void Tint(engine::Button& button, const engine::Color& color) {
    if (auto* image = button.GetNode()->GetComponent<engine::UiImage>()) image->color = color;
}

}  // namespace

// ---- Set-up and tear-down

void LobbyMainUI::BindButton(engine::Ref<engine::Button>& button, void (LobbyMainUI::*handler)()) {
    // A button missing from the layout is skipped, so the screen works without it.
    if (button) button->OnClick(this, handler);
}

void LobbyMainUI::PlayClick() { AudioUtils::RequestPlaySFXUnscaled(std::string(kButtonClickSound)); }

void LobbyMainUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::UI;
    uiOptions.isActiveOnLoad = true;
    // Hiding ends this instance, so nothing kept only in its fields outlives a visit.
    uiOptions.isDestroyOnHide = true;
}

void LobbyMainUI::Start() {
    // Runs the set-up once per instance; a second pass would connect the listeners and start the
    // tasks again.
    if (_isSetUp) return;
    _isSetUp = true;
    SetupScreen();
}

void LobbyMainUI::SetupScreen() {
    MarkLobbyTab();
    // The managers are fetched before anything is bound, because the handlers and the panel's
    // methods read these fields. Each may be null and is tested where it is used.
    _lobbyUIManager = Managers::Find<LobbyUIManager>();
    _tutorialManager = Managers::Find<TutorialManager>();
    _playerDataManager = Managers::Find<PlayerDataManager>();
    _contentUnlockManager = Managers::Find<ContentUnlockManager>();
    _guideQuestManager = Managers::Find<GuideQuestManager>();
    BindButtons();
    SetupOfferIcons();
    SetupContentButtons();
    StageTypeTapComponent::OnStageTypeChanged().Connect(this, &LobbyMainUI::OnStageTypeChangedFromTap);
    // Shows the default type at once; InitializeStageDataAsync sets it again when the real one is
    // known.
    UpdateAnimatorParameter(_currentStageType);
    UpdateLocalizationText();
    PreloadGuildMainRedDotAsync().Forget();
    WireEvents(true);
    InitializeTreasureBoxSystem();
    InitializeTreasureBoxPreviewPopup();
    SubscribeTreasureBoxes();
    // Only starts the fill. It waits some frames first, so the lines below run before the stage
    // panel has data.
    InitializeStageDataAsync().Forget();
    UpdateGuideQuestUI();
    if (_deleteDataButton) {
        _deleteDataButton->onClick.Clear();
        _deleteDataButton->OnClick(this, &LobbyMainUI::ShowAccountDeletePopup);
    }
    StartGameStartGuideCheckAsync().Forget();
}

// The bar's lobby tab is the one this screen belongs to.
void LobbyMainUI::MarkLobbyTab() {
    auto ui = UIManager::Find();
    if (!ui) return;
    if (BottomTabHUD* tabs = ui->IsOpened<BottomTabHUD>()) tabs->SetBottomTab(EBottomTabType::Lobby);
}

void LobbyMainUI::BindButtons() {
    BindButton(_previousStageButton, &LobbyMainUI::OnPreviousStageClicked);
    BindButton(_nextStageButton, &LobbyMainUI::OnNextStageClicked);
    BindButton(_stageInfoButton, &LobbyMainUI::ShowStageInfoPopup);
    BindButton(_clearListArrowButton, &LobbyMainUI::ShowClearList);
    BindButton(_clearListUnitBoxButton, &LobbyMainUI::ShowClearList);
    BindButton(_rewardShortcutButton, &LobbyMainUI::OnRewardShortcutClicked);
    BindButton(_treasureBoxListButton, &LobbyMainUI::OnTreasureBoxListClicked);
    BindButton(_gameStartButton, &LobbyMainUI::OnGameStartClicked);
    BindButton(_guideQuestClaimButton, &LobbyMainUI::OnGuideQuestClaimClicked);
}

// One list serves both directions, so an event added here is also disconnected in OnDestroy.
void LobbyMainUI::WireEvents(bool subscribe) {
    WireEvent<PlayerLevelChangedData>(subscribe, GameEventType::PlayerLevelChanged, this,
                                      &LobbyMainUI::OnPlayerLevelChanged);
    WireEvent<TutorialUIActivationEvent>(subscribe, GameEventType::TutorialUIActivationChanged, this,
                                         &LobbyMainUI::OnTutorialUIActivationChanged);
    WireEvent<StageEventData>(subscribe, GameEventType::InGameStartRequested, this,
                              &LobbyMainUI::OnGameStartRequested);
    WireEvent<GameOverEventData>(subscribe, GameEventType::GameOver, this, &LobbyMainUI::OnGameOver);
    WireEvent<GuideQuestProgressEventData>(subscribe, GameEventType::GuideQuestProgressUpdated, this,
                                           &LobbyMainUI::OnGuideQuestProgressUpdated);
    WireEvent<GuideQuestProgressEventData>(subscribe, GameEventType::GuideQuestCompleted, this,
                                           &LobbyMainUI::OnGuideQuestCompleted);
    WireEvent<FreeRewardEventData>(subscribe, GameEventType::FreeRewardClaimed, this,
                                   &LobbyMainUI::OnFreeRewardClaimed);
    WireEvent<FreeRewardEventData>(subscribe, GameEventType::FreeRewardAvailable, this,
                                   &LobbyMainUI::OnFreeRewardAvailable);
}

void LobbyMainUI::OnDestroy() {
    WireEvents(false);
    UnsubscribeTreasureBoxes();
    // The tab notice's listener ends with this screen, its owner.
    _isCheckingGameStartGuide = false;
    TearDownOfferIcons();
    TearDownContentButtons();
}

// ---- Stage panel

engine::Task<> LobbyMainUI::InitializeStageDataAsync() {
    co_await engine::Frames(kFirstFillDelayFrames);
    try {
        RefreshLocalStageData();
        // Told even when the type equals the default, since RefreshLocalStageData notifies the
        // tabs only of a change.
        if (_stageTypeTapComponent) _stageTypeTapComponent->SelectTab(_currentStageType);
        UpdateAnimatorParameter(_currentStageType);
        // With no stages the panel stays unfilled, yet the screen still counts as initialized.
        if (_lobbyUIManager && !_lobbyUIManager->GetStageModule()->AvailableStageIDs().empty()) {
            UpdateStageSelection();
            UpdateTreasureBoxes();
        }
        // Not reached when filling throws; the catch then leaves the flag as it was.
        _isInitialized = true;
    } catch (const std::exception& error) {
        engine::Log::Warn("the lobby's stage panel could not be filled: {}", error.what());
    }
}

// Copies the stage module's selection into this screen's fields. The drawing methods read the
// copies, so every change of stage or type has to come through here before UpdateStageSelection.
void LobbyMainUI::RefreshLocalStageData() {
    if (!_lobbyUIManager) return;
    const LobbyStageModule* stages = _lobbyUIManager->GetStageModule();
    if (!stages) return;
    // While a dungeon stage is selected the panel keeps showing its own stage.
    const int32_t selected = stages->SelectedStageID();
    if (selected >= LobbyStageModule::kFirstDungeonId && selected <= LobbyStageModule::kLastModeId) return;
    const EStageType previousType = _currentStageType;
    _selectedStageID = selected;
    _currentStageIndex = stages->CurrentStageIndex();
    _currentStageType = stages->CurrentStageType();
    // The new type is stored before the tabs are told. If their notice comes back, SwitchStageType
    // finds the type equal and stops, so the two cannot call each other endlessly.
    if (_currentStageType != previousType && _stageTypeTapComponent)
        _stageTypeTapComponent->SelectTab(_currentStageType);
}

void LobbyMainUI::UpdateStageSelection() {
    // The check covers UpdateStageNavigationButtons, which uses the manager without testing it.
    if (!_lobbyUIManager || _lobbyUIManager->GetStageModule()->AvailableStageIDs().empty()) return;
    UpdateCurrentStageInfo();
    UpdateStageNavigationButtons();
    UpdateRewardShortcutButton();
}

// The share of the snake destroyed at best, as the battle showed it.
std::string LobbyMainUI::BestRecordText(const std::vector<StagePlayRecord>& records, int32_t stageID) {
    // The first record of the stage decides. A clear shows the perfect text whatever health is
    // stored; otherwise the destroyed share is shown. A stage without a record gives an empty
    // text.
    for (const StagePlayRecord& record : records) {
        if (record.stageID != stageID) continue;
        if (record.isStageClear) return UIText::Get("perfect_clear_t");
        const int32_t best = TextUtility::SnakeDestroyedPercent(record.snakeHealthPercentage);
        return UIText::Format("ui_high_hp", {std::to_string(best)});
    }
    return "";
}

void LobbyMainUI::UpdateCurrentStageInfo() {
    if (!_stageNameText || !_stageNameShadowText || !_lobbyUIManager) return;
    const StageDataSO* stage = _lobbyUIManager->GetCurrentStageData();
    if (!stage) return;
    const std::string name = UIText::Get(stage->stageName);
    // Written even when there is nothing to tell, or the last stage's record would stay on screen.
    if (_bestDefenseRecordText)
        _bestDefenseRecordText->SetText(
            _playerDataManager ? BestRecordText(_playerDataManager->StagePlayRecords(), stage->stageID) : "");
    _stageNameText->SetText(name);
    _stageNameShadowText->SetText(name);

    // A locked stage can be looked at but not started: the button stops taking presses and turns
    // grey with its text.
    const bool unlocked = Contains(_lobbyUIManager->GetStageModule()->UnlockedStages(), _selectedStageID);
    if (_gameStartButton) {
        _gameStartButton->interactable = unlocked;
        Tint(*_gameStartButton, unlocked ? kWhite : kGrey);
    }
    if (_gameStartText) _gameStartText->color = unlocked ? kWhite : kGrey;
    UpdateTreasureBoxes();
    // Not waited for. When the player steps on quickly, several of these run at once and each
    // checks on arrival whether its stage is still the one shown.
    UpdateLobbySnakeIcons(_selectedStageID).Forget();
}

std::string LobbyMainUI::SnakeFolderOf(int32_t stageID) {
    // Both ends of each range belong to it: 2999 gives Normal, 3000 gives Elite, and an id such as
    // 4500 lies in none and gives an empty name.
    if (stageID >= 2000 && stageID <= 2999) return "Normal";
    if (stageID >= 3000 && stageID <= 3999) return "Elite";
    if (stageID >= 5000 && stageID <= 6999) return "GoldDungeon";
    return "";
}

// The stage's lead snake: the snake type of the first enemy of its first wave, in lower case;
// empty when there is none.
engine::Task<std::string> LobbyMainUI::GetSnakeIDsAsync(int32_t stageID) const {
    auto resources = Managers::Find<ResourceManager>();
    auto stages = Managers::Find<StageManager>();
    if (!resources || !stages || !_lobbyUIManager) co_return std::string();
    const StageDataSO* stage = _lobbyUIManager->GetStageModule()->GetStageData(stageID);
    if (!stage || stage->waveIDs.empty()) co_return std::string();
    // The only wait here. After it the method uses locals alone, so it reads no field of a screen
    // that may have closed meanwhile.
    const WaveDataSO* wave = co_await stages->GetWaveDataAsync(stage->waveIDs.front());
    if (!wave || wave->enemyIDs.empty()) co_return std::string();
    // Enemy id 12 is looked for at ScriptableObjects/EnemyData/12.
    auto enemy = resources->LoadResource<EnemyDataSO>(
        engine::Compose("ScriptableObjects/EnemyData/{0}", wave->enemyIDs.front()), false);
    if (!enemy) co_return std::string();
    co_return engine::AsciiLower(enemy->snakeType);
}

engine::Task<> LobbyMainUI::UpdateLobbySnakeIcons(int32_t stageID) {
    if (!Managers::Find<ResourceManager>()) co_return;
    // Loads are not cancelled when the player steps on: only the stage still shown may draw, and
    // past the first wait the screen may be gone.
    engine::Ref<LobbyMainUI> self(this);
    try {
        const std::string snake = co_await GetSnakeIDsAsync(stageID);
        // The screen is tested before any of its fields is read. No snake type leaves the icons as
        // they are.
        if (snake.empty() || !self) co_return;
        // A snake type "cobra" on stage 2001 gives Sprites/Snake/Normal/cobra, to which the head
        // and body endings are added.
        const std::string base = "Sprites/Snake/" + SnakeFolderOf(stageID) + "/" + snake;
        auto head = ResourceUtility::LoadSprite(base + "_head_Lv1");
        auto body = ResourceUtility::LoadSprite(base + "_body");
        // Both sprites must be there before either is set, so a head is never drawn with the body
        // of another snake. A changed selection means a later call does the drawing.
        if (!head || !body || stageID != _selectedStageID) co_return;
        if (snakeHead) snakeHead->SetSprite(head->path);
        for (engine::Ref<engine::UiImage>& segment : snakeBodies) {
            // Empty places in the list are skipped; the others all share the one body sprite.
            if (!segment) continue;
            segment->SetSprite(body->path);
            segment->GetNode()->SetActive(true);
        }
    } catch (const std::exception& error) {
        engine::Log::Debug("the lobby's lead snake for stage {} stays as it was: {}", stageID, error.what());
    }
}

void LobbyMainUI::UpdateStageNavigationButtons() {
    const std::vector<int32_t>& ladder = _lobbyUIManager->GetStageModule()->AvailableStageIDs();
    const bool elite = _currentStageType == EStageType::Elite;
    if (_previousStageButton) {
        // Index 0 is the first stage, so there is nothing before it, and the tint below follows
        // the same limit.
        _previousStageButton->interactable = _currentStageIndex > 0;
        if (auto* image = _previousStageButton->GetNode()->GetComponent<engine::UiImage>())
            image->SetSprite(elite ? _eliteStageNaviButtonSpriteForPrev : _nomalStageNaviButtonSpriteForPrev);
        Tint(*_previousStageButton, _currentStageIndex >= 1 ? kWhite : kGrey);
    }
    if (!_nextStageButton) return;
    auto* nextImage = _nextStageButton->GetNode()->GetComponent<engine::UiImage>();
    if (nextImage) nextImage->SetSprite(elite ? _eliteStageNaviButtonSprite : _nomalStageNaviButtonSprite);
    // An index of -1 wraps in the cast and comes back to 0 after the addition, which would look
    // valid; the next check therefore tests the signed index first.
    const size_t nextIndex = static_cast<size_t>(_currentStageIndex) + 1;
    if (_currentStageIndex < 0 || nextIndex >= ladder.size()) {
        // At the end of the ladder the button stays visible but grey, unlike the case below, where
        // a stage too far ahead hides it.
        _nextStageButton->GetNode()->SetActive(true);
        _nextStageButton->interactable = false;
        Tint(*_nextStageButton, kGrey);
        return;
    }
    const int32_t next = ladder[nextIndex];
    auto unlock = Managers::Find<StageUnlockManager>();
    // The first stage beyond the unlocked ones. With 2004 as the highest unlocked, the frontier is
    // 2005: from 2004 the player may step on to look at it, while from 2005 the button to 2006 is
    // hidden. Without the unlock manager only the list of unlocked stages counts.
    const int32_t frontier = unlock ? unlock->GetHighestUnlockedStageID(_currentStageType) + 1 : 0;
    const bool visible =
        Contains(_lobbyUIManager->GetStageModule()->UnlockedStages(), next) || next == frontier;
    _nextStageButton->GetNode()->SetActive(visible);
    if (!visible) return;
    _nextStageButton->interactable = true;
    Tint(*_nextStageButton, kWhite);
}

void LobbyMainUI::ReplayStageChangeParticles() {
    // Stopped before being played, so a quick second step starts the effect over.
    for (engine::Ref<engine::ParticleEmitter>* effect : {&_stageChangeParticle1, &_stageChangeParticle2}) {
        if (!*effect) continue;
        (*effect)->Stop(true);
        (*effect)->Play();
    }
}

// The shared end of both step buttons. When the manager did not move, everything stays, including
// an open treasure box preview.
void LobbyMainUI::AfterStep(bool moved) {
    if (!moved) return;
    CloseTreasureBoxPreviewPopup();
    // Must come before the two updates, which draw from the copied fields.
    RefreshLocalStageData();
    UpdateStageSelection();
    UpdateTreasureBoxes();
    ReplayStageChangeParticles();
}

void LobbyMainUI::OnPreviousStageClicked() {
    // The sound answers the press itself, so it plays at the end of the ladder too.
    PlayClick();
    if (!_lobbyUIManager) return;
    try {
        AfterStep(_lobbyUIManager->MoveToPreviousStage());
    } catch (const std::exception& error) {
        engine::Log::Warn("stepping back a stage failed: {}", error.what());
    }
}

void LobbyMainUI::OnNextStageClicked() {
    PlayClick();
    if (!_lobbyUIManager) return;
    try {
        AfterStep(_lobbyUIManager->MoveToNextStage());
    } catch (const std::exception& error) {
        engine::Log::Warn("stepping on a stage failed: {}", error.what());
    }
}

void LobbyMainUI::SwitchStageType(EStageType stageType) {
    // An equal type ends here. This also stops the notice that SelectTab may send back from
    // further down.
    if (stageType == _currentStageType || !_lobbyUIManager) return;
    _lobbyUIManager->SwitchStageType(stageType);
    // The type is copied before the tabs are told, so their notice finds the ladder switched.
    RefreshLocalStageData();
    UpdateStageSelection();
    UpdateTreasureBoxes();
    UpdateRewardShortcutButton();
    CloseTreasureBoxPreviewPopup();
    if (_stageTypeTapComponent) _stageTypeTapComponent->SelectTab(stageType);
    UpdateAnimatorParameter(stageType);
    // The list button's badge speaks of the ladder shown.
    if (auto* dots = FeatureBadges::Find<TreasureBoxBadges>()) dots->CheckTreasureBoxAvailability();
}

void LobbyMainUI::OnStageTypeChangedFromTap(EStageType stageType) {
    PlayClick();
    SwitchStageType(stageType);
    // Repeated because SwitchStageType returns early when the type has not changed, and the
    // animator should still match the tab pressed.
    UpdateAnimatorParameter(stageType);
}

void LobbyMainUI::InvokeEliteStageButton() {
    if (_stageTypeTapComponent) _stageTypeTapComponent->InvokeEliteButton();
}

void LobbyMainUI::UpdateAnimatorParameter(EStageType stageType) {
    // The flag is true for Normal and false for every other type.
    if (_animator && !_animatorParameterName.empty())
        _animator->SetBool(_animatorParameterName, stageType == EStageType::Normal);
}

void LobbyMainUI::SetSelectedStage(int32_t stageID) {
    // When the manager refuses the id, the panel and an open preview stay untouched.
    if (!_lobbyUIManager || !_lobbyUIManager->SetSelectedStage(stageID)) return;
    RefreshLocalStageData();
    UpdateStageSelection();
    UpdateTreasureBoxes();
    CloseTreasureBoxPreviewPopup();
}

void LobbyMainUI::UpdateUnlockedStages(const std::vector<int32_t>& unlockedStages) {
    if (!_lobbyUIManager) return;
    // The list is taken over only while the unlock manager exists, but the panel is redrawn in
    // either case.
    if (Managers::Find<StageUnlockManager>())
        _lobbyUIManager->GetStageModule()->UpdateUnlockedStages(unlockedStages);
    UpdateStageSelection();
}

void LobbyMainUI::ShowStageInfoPopup() {
    PlayClick();
    // The popup receives the stage shown in the panel, which can differ from the module's
    // selection while a dungeon stage is chosen there.
    if (auto ui = UIManager::Find()) ui->Show<StageInfoPopupUI>(UIParams{_selectedStageID});
}

void LobbyMainUI::ShowClearList() {
    AudioUtils::PlayButtonClick();
    auto ui = UIManager::Find();
    if (!ui) return;
    // The same popup as ShowStageInfoPopup opens, turned to its clear list once shown; Show may
    // give back null.
    if (StageInfoPopupUI* popup = ui->Show<StageInfoPopupUI>(UIParams{_selectedStageID}))
        popup->SwitchToClearList();
}

void LobbyMainUI::ShowAccountDeletePopup() { ScreenRegistry::ShowByName("AccountDeleteInputPopupUI"); }

}  // namespace cb
