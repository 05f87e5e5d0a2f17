/*
 * Runs the lobby: it creates the data, stage, tutorial, reward and popup modules, shows and hides
 * the main screen with its tab bar, and starts battles. Player level, experience, currency and
 * stage events arrive here and lead to a refresh of the header or of the whole lobby. The full
 * refresh works only while the active flag is set, which happens once both screens are up. Stage
 * selection is passed to the stage module, whereas a completed stage moves the selection on and,
 * if the next stage is open, saves the progress. Initialization has to finish before the other
 * calls, because most of them use the modules unchecked.
 */
#include "lobby/lobby_ui_manager.h"

#include "battle/flow/stage/stage_unlock_manager.h"
#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "core/managers/manager_definition.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/template_library.h"
#include "lobby/badges/red_dot_manager.h"
#include "lobby/lobby_popup_module.h"
#include "lobby/lobby_reward_module.h"
#include "lobby/lobby_stage_module.h"
#include "lobby/player_info_hud.h"
#include "lobby/screens/lobby_main_ui.h"
#include "meta/quests/content_unlock_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/profile/stage_progress_fields.h"
#include "player/save/progress_records.h"
#include "player/save/save_data_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/membership/membership_manager.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

const ManagerRegistration<LobbyUIManager> kRow("LobbyUIManager");

constexpr int32_t kFirstStandardId = 2000;
constexpr int32_t kFirstEliteModeId = 3000;
constexpr int32_t kLastEliteModeId = 3999;

// The battle mode of a lobby stage; nothing for an id the lobby cannot start.
std::optional<GameModeType> ModeOfStage(int32_t stageID) {
    // Ids from 2000 to 2999 are standard and 3000 to 3999 elite, so 2005 gives Standard while 4001
    // gives nothing, and RequestGameStart then refuses it.
    if (stageID >= kFirstStandardId && stageID < kFirstEliteModeId) return GameModeType::Standard;
    if (stageID >= kFirstEliteModeId && stageID <= kLastEliteModeId) return GameModeType::Elite;
    return std::nullopt;
}

}  // namespace

// Defaulted here, where the included headers make the module types complete.
LobbyUIManager::LobbyUIManager() = default;
LobbyUIManager::~LobbyUIManager() = default;

engine::Task<> LobbyUIManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    co_await InitializeModulesAsync();
    // Events are connected last because the handlers use the data and stage modules without
    // checking them.
    WireEvents(true);
}

engine::Task<> LobbyUIManager::InitializeModulesAsync() {
    // The data module comes first: the other four receive its raw pointer, so it has to exist
    // before them and outlive their use of it.
    _dataModule = MakeModule<LobbyDataModule>(this);
    co_await _dataModule->InitializeAsync();
    _stageModule = MakeModule<LobbyStageModule>(this, _dataModule.get());
    _tutorialModule = MakeModule<LobbyTutorialModule>(this, _dataModule.get());
    _rewardModule = MakeModule<LobbyRewardModule>(this, _dataModule.get());
    _popupModule = MakeModule<LobbyPopupModule>(this, _dataModule.get());
    // All modules exist before the first of these waits, so a call that arrives in between finds
    // no null module among them.
    co_await _stageModule->InitializeAsync();
    co_await _tutorialModule->InitializeAsync();
    co_await _rewardModule->InitializeAsync();
    co_await _popupModule->InitializeAsync();
}

void LobbyUIManager::Cleanup() {
    // Disconnected first, so that no event reaches a module that has been cleaned up.
    WireEvents(false);
    // The reverse of the creation order, with the data module last because the others work through
    // it. A module is null if initialization never got that far.
    for (LobbyModuleBase* module : std::initializer_list<LobbyModuleBase*>{
             _popupModule.get(), _rewardModule.get(), _tutorialModule.get(), _stageModule.get(),
             _dataModule.get()})
        if (module) module->Cleanup();
    if (_isLobbyUIActive) HideLobbyUIAsync().Forget();
    BaseManager::Cleanup();
}

// Connecting and disconnecting share one list, so an event added here is also removed in Cleanup.
void LobbyUIManager::WireEvents(bool subscribe) {
    WireEvent(subscribe, GameEventType::PlayerLevelChanged, this, &LobbyUIManager::OnPlayerLevelChanged);
    WireEvent(subscribe, GameEventType::PlayerExpChanged, this, &LobbyUIManager::OnPlayerExpChanged);
    WireEvent(subscribe, GameEventType::CurrencyChanged, this, &LobbyUIManager::OnCurrencyChanged);
    WireEvent(subscribe, GameEventType::StageCompleted, this, &LobbyUIManager::OnStageCompleted);
}

void LobbyUIManager::OnPlayerLevelChanged(const PlayerLevelChangedData& data) {
    // The notice runs on its own, and the refresh does not wait for its delay.
    ShowLevelUpNotificationAsync(data.OldLevel, data.NewLevel).Forget();
    RefreshLobbyData();
}

void LobbyUIManager::OnPlayerExpChanged(const PlayerExpChangedData&) { UpdatePlayerInfo(); }

void LobbyUIManager::OnCurrencyChanged(const CurrencyChangedEventData& data) {
    // These three are the currencies that the header shows; a change in another one needs no
    // redraw.
    if (data.CurrencyType == ECurrencyType::Gold || data.CurrencyType == ECurrencyType::Gem ||
        data.CurrencyType == ECurrencyType::Stamina)
        UpdatePlayerInfo();
}

LobbyMainUI* LobbyUIManager::GetLobbyMainUI() const { return _lobbyMainUI.Get(); }

// ---- Showing and hiding

PlayerInfoHUD* LobbyUIManager::FindPlayerInfoHUD() const {
    return _lobbyMainUI ? _lobbyMainUI->GetNode()->GetComponentInChildren<PlayerInfoHUD>(true) : nullptr;
}

engine::Task<> LobbyUIManager::ShowLobbyUIAsync() {
    auto ui = UIManager::Find();
    if (!ui) co_return;
    // The lobby is built anew at each return from a battle, after the battle's own templates have
    // pushed its expansion out of the recent few: its expansion is kept instead.
    if (const ScreenRegistry::Entry* screen = ScreenRegistry::Find(typeid(LobbyMainUI)))
        engine::TemplateLibrary::Main().KeepExpansionOf(screen->name);
    // The screens are shown one after the other, so the main screen is requested before the tab
    // bar.
    _lobbyMainUI = co_await ui->ShowAsync<LobbyMainUI>();
    _bottomTabHUD = co_await ui->ShowAsync<BottomTabHUD>();
    // The header is part of the main screen; the lobby works without it.
    _playerInfoHUD = engine::Ref<PlayerInfoHUD>(FindPlayerInfoHUD());
    // If either screen is missing, the lobby stays inactive: RefreshLobbyData returns at once and
    // the stamina timer does not start.
    if (!_lobbyMainUI || !_bottomTabHUD) co_return;
    // Set before the refresh, which does nothing while this flag is false.
    _isLobbyUIActive = true;
    RefreshLobbyData();
    _isStaminaTimerActive = true;
    // The header has just been drawn, so the first interval counts from now.
    _lastStaminaUpdateTime = engine::Time::GameTime();
    // The saved stage is restored before the tutorial check, which therefore runs with the
    // selection in place.
    co_await _stageModule->ApplySavedSelectedStageAsync();
    _tutorialModule->CheckAndStartTutorialWithLevelUpPopupCheck();
    RefreshRedDotStatesAsync().Forget();
}

engine::Task<> LobbyUIManager::HideLobbyUIAsync() {
    auto ui = UIManager::Find();
    if (ui && _lobbyMainUI) {
        co_await ui->HideAsync<LobbyMainUI>();
        // Cleared so that the later checks of this handle, such as the one in ChangeToNextStage,
        // see that the screen is gone.
        _lobbyMainUI = {};
    }
    if (ui && _bottomTabHUD) {
        co_await ui->HideAsync<BottomTabHUD>();
        _bottomTabHUD = {};
    }
    if (ui) co_await ui->HideAllSubUI();
    // A tab's hub on the lobby's own layer (the guild's) is the lobby's too: left open, a battle
    // that a route started from over it would show it, and its buttons, over the battle.
    if (ui)
        for (UIBase* screen : ui->LiveOpenScreens())
            if (screen->uiPosition == eUIPosition::UI && screen->OwningBottomTab()) ui->Hide(screen);
    _playerInfoHUD = {};
    // The flags fall only after the waits above. Until then Update may still call
    // UpdatePlayerInfo, which stops by itself once the header's handle is empty.
    _isLobbyUIActive = false;
    _isStaminaTimerActive = false;
}

void LobbyUIManager::Update() {
    if (!_isStaminaTimerActive) return;
    const double now = engine::Time::GameTime();
    // Limits the header redraw to once per interval. If the interval were 1, a redraw at 10.2
    // would be followed by none before 11.2.
    if (now - _lastStaminaUpdateTime < _staminaUpdateInterval) return;
    UpdatePlayerInfo();
    // Counted from now and not from the missed moment, so a long frame leads to one redraw and not
    // to several in a row.
    _lastStaminaUpdateTime = now;
}

// ---- Keeping the lobby current

void LobbyUIManager::RefreshLobbyData() {
    // Level changes and completed stages can arrive while the lobby is hidden; they end here, and
    // ShowLobbyUIAsync refreshes when it opens.
    if (!_isLobbyUIActive || !_dataModule->GetPlayerDataManager()) return;
    UpdatePlayerInfo();
    UpdateCurrencyDisplay();
    UpdateStaminaDisplay();
    UpdateUnlockedContent();
    UpdateReddot();
    if (_lobbyMainUI) _lobbyMainUI->UpdateGuideQuestUI();
}

void LobbyUIManager::UpdateUnlockedContent() {
    auto unlock = _dataModule->GetStageUnlockManager();
    if (!unlock || !_lobbyMainUI) return;
    const std::vector<int32_t> unlocked = unlock->GetUnlockedStages();
    // The stage module and the screen get the same list, so that navigation and display agree on
    // what is open.
    _stageModule->UpdateUnlockedStages(unlocked);
    _lobbyMainUI->UpdateUnlockedStages(unlocked);
}

void LobbyUIManager::UpdateReddot() {
    auto membership = Managers::Find<MembershipManager>();
    // Only a claimable reward is announced; nothing is sent when there is none.
    if (membership && membership->HasClaimableDailyReward())
        EventManager::Dispatch(GameEventType::MembershipRewardAvailable);
}

void LobbyUIManager::UpdatePlayerInfo() {
    auto player = _dataModule ? _dataModule->GetPlayerDataManager() : engine::Ref<PlayerDataManager>();
    // The header is optional, so without it the rest of the lobby refresh still goes on.
    if (!player || !_playerInfoHUD) return;
    _playerInfoHUD->UpdatePlayerInfo(player->CurrentLevel, player->CurrentExp,
                                     player->RequiredExpForNextLevel, player->Gold(), player->Gem(),
                                     player->Stamina(), player->MaxStamina());
}

engine::Task<> LobbyUIManager::RefreshRedDotStatesAsync() {
    co_await engine::Frames(kRedDotRefreshDelayFrames);
    // Looked up after the delay, so a manager that went away in the meantime is not used.
    if (auto dots = Managers::Find<RedDotManager>()) dots->CheckInitialStates();
}

// ---- Game start

bool LobbyUIManager::ValidateGameStart(int32_t stageID) {
    // Stamina is tested first, and a failure skips the unlock test, so the player gets one message
    // at most. Nothing is spent here.
    return _popupModule->ValidateAndHandleStaminaForGameStart() &&
           _popupModule->ValidateAndHandleStageUnlock(stageID);
}

bool LobbyUIManager::RequestGameStart(int32_t stageID) {
    auto player = _dataModule->GetPlayerDataManager();
    if (!player || !_dataModule->GetStageUnlockManager()) return false;

    auto tutorial = _dataModule->GetTutorialManager();
    // A running tutorial may start a stage that is still locked; it does not lift the stamina cost
    // below.
    const bool tutorialRunning = tutorial && tutorial->IsTutorialActive() && !tutorial->IsCompleted();
    if (!_dataModule->ValidateStageUnlock(stageID) && !tutorialRunning) {
        ToastManager::ShowToast(LobbyPopupModule::kStageLockedToast);
        return false;
    }
    // Stamina is spent only once a battle can follow: a scene service to load it and a stage id
    // that names a battle mode.
    auto scenes = Managers::Find<SceneManager>();
    const std::optional<GameModeType> mode = ModeOfStage(stageID);
    if (!scenes || !mode) return false;

    // Checks and spends in one step, as the last thing that can refuse the start. The earlier
    // returns leave the stamina untouched.
    if (!player->ConsumeStamina(_dataModule->GetGameStaminaCost())) {
        _popupModule->ShowInsufficientStaminaPopup();
        return false;
    }
    AudioUtils::RequestPlaySFXUnscaled(std::string(kGameStartSound));
    // Set before the load begins, so that it is in place for whatever the load runs.
    scenes->SelectedStageID = stageID;
    scenes->LoadGameSceneAsync(*mode, stageID).Forget();
    // True means that the load was started, not that the battle scene is ready.
    return true;
}

// ---- Stage selection

void LobbyUIManager::SwitchStageType(EStageType newStageType) { _stageModule->SwitchStageType(newStageType); }
// These calls pass the stage module's answer on: false means that the selection did not move to
// the requested stage.
bool LobbyUIManager::SetSelectedStage(int32_t stageID) { return _stageModule->SetSelectedStage(stageID); }
bool LobbyUIManager::MoveToPreviousStage() { return _stageModule->MoveToPreviousStage(); }
bool LobbyUIManager::MoveToNextStage() { return _stageModule->MoveToNextStage(); }
bool LobbyUIManager::IsStageUnlocked(int32_t stageID) const {
    return _dataModule->ValidateStageUnlock(stageID);
}
std::pair<bool, bool> LobbyUIManager::GetStageNavigationAvailability() const {
    return _stageModule->GetNavigationAvailability();
}
const StageDataSO* LobbyUIManager::GetCurrentStageData() const { return _stageModule->GetCurrentStageData(); }

// ---- After a completed stage

void LobbyUIManager::OnStageCompleted(const StageEventData& data) {
    if (!data.StageData) return;
    // The next stage is simply the id plus one: clearing 2005 aims at 2006. That id may be locked
    // or absent from the ladder, which the steps after this have to allow for.
    HandleStageCompletedAsync(data.StageData->stageID + 1).Forget();
}

engine::Task<> LobbyUIManager::HandleStageCompletedAsync(int32_t nextStageID) {
    // The event handler does not wait for this task, so a failure is logged here.
    try {
        // Renews the stage module's unlocked list, which was copied before the clear and would
        // otherwise lack a stage that the clear opened.
        _stageModule->RefreshUnlockedStages();
        auto player = _dataModule->GetPlayerDataManager();
        if (player && _dataModule->ValidateStageUnlock(nextStageID)) {
            // Written directly as well, because SetSelectedStage stores nothing for an id that its
            // ladder does not list.
            player->SetLastSelectedStageID(nextStageID);
            _stageModule->SetSelectedStage(nextStageID);
            co_await SaveProgressDataAsync();
        }
        if (_lobbyMainUI) {
            // Not awaited, because it may wait for the main screen to initialize and the refresh
            // below should not be held up by that.
            ChangeToNextStage(nextStageID).Forget();
            RefreshLobbyData();
        }
    } catch (const std::exception& error) {
        engine::Log::Warn("moving the lobby to the next stage failed: {}", error.what());
    }
}

engine::Task<> LobbyUIManager::ChangeToNextStage(int32_t nextStageID) {
    if (!_lobbyMainUI) co_return;
    // The wait is bounded by the number of attempts, and the handle is tested again on each round
    // because the lobby can be hidden meanwhile. When the attempts run out, the steps below go on
    // with the screen as it is.
    for (int32_t attempt = 0;
         attempt < kMainScreenWaitAttempts && _lobbyMainUI && !_lobbyMainUI->IsInitialized(); ++attempt)
        co_await engine::RealDelayMs(kMainScreenWaitMs);
    if (!_lobbyMainUI) co_return;
    if (auto unlock = _dataModule->GetStageUnlockManager())
        _lobbyMainUI->UpdateUnlockedStages(unlock->GetUnlockedStages());
    // The screen follows only if the stage module accepted the id, so the two do not show
    // different stages.
    if (_stageModule->SetSelectedStage(nextStageID)) _lobbyMainUI->SetSelectedStage(nextStageID);
}

engine::Task<> LobbyUIManager::SaveProgressDataAsync() {
    auto saves = _dataModule->GetSaveDataManager();
    if (!saves) co_return;
    // The save cache's own record: what is not copied below keeps the value it has.
    std::shared_ptr<ProgressSaveDataType> record =
        co_await saves->LoadDataAsync<ProgressSaveDataType>(ESaveDataType::Progress);
    // With no stored progress yet, a new record is filled and saved.
    if (!record) record = std::make_shared<ProgressSaveDataType>();
    if (auto player = _dataModule->GetPlayerDataManager()) WriteStageProgress(*player, *record, true);
    // Without its manager a list is left alone; writing an empty one would wipe the unlocks
    // already in the record.
    if (auto unlock = _dataModule->GetStageUnlockManager()) {
        auto [normal, elite] = unlock->GetStageUnlockDataForSave_Separated();
        record->unlockedNormalStages = std::move(normal);
        record->unlockedEliteStages = std::move(elite);
    }
    if (auto gate = _dataModule->GetContentUnlockManager())
        record->unlockedFeatures = gate->GetUnlockDataForSave();
    // Awaited, so HandleStageCompletedAsync goes on to update the lobby only after the save call
    // has finished.
    co_await saves->SaveDataAsync(ESaveDataType::Progress, engine::ShareRecord(record));
}

}  // namespace cb
