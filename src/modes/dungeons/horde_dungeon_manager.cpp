// The horde dungeon's life: its start, the battle events it follows, and the way into its lobby
// through the server.
#include "modes/dungeons/horde_dungeon_manager.h"

#include "battle/flow/tables/stage_rows.h"
#include "boot/scenes/scene_manager.h"
#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/time/server_time_manager.h"
#include "engine/log/log.h"
#include "meta/passes/battle_pass_manager.h"
#include "server/server_manager.h"
#include "server/services/horde_records.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/maintenance_notice_popup.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

// Ties the horde dungeon's rules to the rest of the game. Loading registers the manager and its
// table paths, and InitializeAsync then restores progress, runs the daily and weekly resets and
// only afterwards subscribes to events. OnStageStarted picks the stage that later battle events
// write to through _currentStageID, and level-ups raise its best level in memory. Completion, game
// over and Cleanup are the points here that save. Entering the lobby is a separate path that turns
// the server's reply into a screen, a popup or a toast.
const ManagerRegistration<HordeDungeonManager> kRow("HordeDungeonManager");

// Runs during static initialization, so the row type and both aliases are in place before
// LoadRewardTable asks for kRewardTablePath. The stored bool exists only to make the lambda run.
const bool kTablesRegistered = [] {
    RegisterRowAsset<HordeRewardDataSO>("horde stage reward row");
    ResourceManager::RegisterAlias(std::string(HordeDungeonManager::kRewardTablePath),
                                   "tables/dungeons/horde_rewards");
    ResourceManager::RegisterAlias(std::string(HordeDungeonManager::kBuffTablePath),
                                   "tables/dungeons/HordeBuffData");
    return true;
}();

constexpr std::string_view kHordePass = "HordeBattlePass";
constexpr int32_t kPassXpPerRun = 1;
constexpr int32_t kMaintenanceCode = 6000;
constexpr int32_t kAggregatingCode = 6001;
constexpr float kToastSeconds = 2.0f;

// Shared ending for an empty reply, an error code with no popup of its own, and an exception in
// TryEnterHordeLobbyAsync.
void ShowMaintenanceToast() {
    ToastManager::ShowToast(UIText::Get("maintenance_message"), kToastSeconds, ToastType::Default);
}

}  // namespace

// The ranking service is created here, so RankingService() can dereference it without a check even
// before InitializeAsync.
HordeDungeonManager::HordeDungeonManager()
    : _rankingService(new HordeRankingService()),
      _themeRotationBaseDate(engine::DateTime::Make(2025, 9, 26)) {}

// Reads the scene manager's selected stage, not _currentStageID, so the answer does not depend on
// a StageStarted event. Horde mode with stage 4101 gives true; stage 5000, or 4101 in another
// mode, gives false.
bool HordeDungeonManager::IsHordeDungeonNow() {
    auto scenes = Managers::Find<SceneManager>();
    return scenes && IsHordeDungeonStage(scenes->CurrentGameMode, scenes->SelectedStageID);
}

HordeRankingService& HordeDungeonManager::RankingService() { return *_rankingService; }

void HordeDungeonManager::UseTables(std::vector<HordeRewardDataSO> rewardRows,
                                    std::vector<HordeBuffData> buffRows) {
    // Makes InitializeAsync skip LoadRewardTable, which would otherwise clear these rows.
    _tablesGiven = true;
    _hordeRewardDataMap.clear();
    // std::move is only a cast, so the key is read before the assignment empties the row. When two
    // rows share a stageID, the later one wins.
    for (HordeRewardDataSO& row : rewardRows) _hordeRewardDataMap[row.stageID] = std::move(row);
    StoreBuffRows(std::move(buffRows));
}

engine::Task<> HordeDungeonManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    // Fetched before the loads and resets because Now() and Today() return nothing until it is
    // set.
    _serverTimeManager = Managers::Find<ServerTimeManager>();
    if (!_tablesGiven) LoadRewardTable();
    co_await RankingService().InitializeAsync();
    co_await LoadDungeonProgressAsync();
    InitializeThemeSystem();
    co_await ProcessDailyChallengeResetAsync();
    co_await ProcessWeeklyRewardResetAsync();
    InitializeBuffSystem();
    // Subscribing after the awaited steps keeps battle and reset events from reaching the handlers
    // while the record is still loading.
    Subscribe();
    co_await BaseManager::InitializeAsync();
}

// A stage started and left with a level reached keeps that level across the app's end.
void HordeDungeonManager::Cleanup() {
    // _currentStageID starts at 4101, itself a horde id, so the level test is what prevents a save
    // when no level was reached.
    if (IsHordeStageId(_currentStageID) && _currentReachedLevel > 0) SaveDungeonProgress();
    Unsubscribe();
    BaseManager::Cleanup();
}

void HordeDungeonManager::OnDestroy() {
    Unsubscribe();
    if (_rankingService) _rankingService->Destroy();
    BaseManager::OnDestroy();
}

void HordeDungeonManager::LoadRewardTable() {
    auto resources = Managers::Find<ResourceManager>();
    // Without a resource manager the map stays as it was, and HasStageData is false for stages not
    // already in it.
    if (!resources) return;
    _hordeRewardDataMap.clear();
    // Rows are copied into the map, so later changes there leave the cached assets alone. Null
    // rows are skipped.
    for (const auto& row : resources->LoadAllCached<HordeRewardDataSO>(kRewardTablePath))
        if (row) _hordeRewardDataMap[row->stageID] = *row;
}

void HordeDungeonManager::Subscribe() {
    EventManager::Subscribe<StageEventData>(GameEventType::StageStarted, this,
                                            &HordeDungeonManager::OnStageStarted);
    EventManager::Subscribe<LevelUpEventData>(GameEventType::LevelUp, this, &HordeDungeonManager::OnLevelUp);
    EventManager::Subscribe<StageEventData>(GameEventType::StageCompleted, this,
                                            &HordeDungeonManager::OnStageCompleted);
    EventManager::Subscribe<GameOverEventData>(GameEventType::GameOver, this,
                                               &HordeDungeonManager::OnGameOver);
    EventManager::Subscribe<BaseDamageEventData>(GameEventType::BaseDamaged, this,
                                                 &HordeDungeonManager::OnBaseDamaged);
    EventManager::Subscribe<TimeEventData>(GameEventType::DailyReset, this,
                                           &HordeDungeonManager::OnDailyReset);
    EventManager::Subscribe<TimeEventData>(GameEventType::WeeklyReset, this,
                                           &HordeDungeonManager::OnWeeklyReset);
    EventManager::Subscribe<UnitEventData>(GameEventType::UnitSpawned, this,
                                           &HordeDungeonManager::OnUnitSpawned);
}

// Must mirror Subscribe pair by pair, with the same event, payload type and handler. A handler
// added to one belongs in the other, or it could still be bound to this object after Cleanup or
// OnDestroy.
void HordeDungeonManager::Unsubscribe() {
    EventManager::Unsubscribe<StageEventData>(GameEventType::StageStarted, this,
                                              &HordeDungeonManager::OnStageStarted);
    EventManager::Unsubscribe<LevelUpEventData>(GameEventType::LevelUp, this,
                                                &HordeDungeonManager::OnLevelUp);
    EventManager::Unsubscribe<StageEventData>(GameEventType::StageCompleted, this,
                                              &HordeDungeonManager::OnStageCompleted);
    EventManager::Unsubscribe<GameOverEventData>(GameEventType::GameOver, this,
                                                 &HordeDungeonManager::OnGameOver);
    EventManager::Unsubscribe<BaseDamageEventData>(GameEventType::BaseDamaged, this,
                                                   &HordeDungeonManager::OnBaseDamaged);
    EventManager::Unsubscribe<TimeEventData>(GameEventType::DailyReset, this,
                                             &HordeDungeonManager::OnDailyReset);
    EventManager::Unsubscribe<TimeEventData>(GameEventType::WeeklyReset, this,
                                             &HordeDungeonManager::OnWeeklyReset);
    EventManager::Unsubscribe<UnitEventData>(GameEventType::UnitSpawned, this,
                                             &HordeDungeonManager::OnUnitSpawned);
}

std::optional<engine::DateTime> HordeDungeonManager::Now() const {
    if (!_serverTimeManager) return std::nullopt;
    return _serverTimeManager->NowUnscaled();
}

// Drops the time of day: 15:30 on 26 September becomes 00:00 that day. Callers must handle the
// empty result when there is no server clock.
std::optional<engine::DateTime> HordeDungeonManager::Today() const {
    std::optional<engine::DateTime> now = Now();
    if (!now) return std::nullopt;
    return engine::DateTime(now->Date().Ticks());
}

// ---------------------------------------------------------------- battle events

// Any stage of the horde's ids counts as started here; the mode is tested by the later events.
void HordeDungeonManager::OnStageStarted(const StageEventData& data) {
    if (!data.StageData || !IsHordeStageId(data.StageData->stageID)) return;
    _currentStageID = data.StageData->stageID;
    // Until the first level-up sets this above 0, OnGameOver and Cleanup save nothing for the run.
    _currentReachedLevel = 0;
    _isCurrentStageCompleted = false;
    ResetBattleCounters();
    // The pass XP is granted at the start, so a run that is lost or abandoned earns it too.
    if (auto passes = Managers::Find<BattlePassManager>())
        passes->AddBattlePassXP(std::string(kHordePass), kPassXpPerRun);
}

void HordeDungeonManager::OnLevelUp(const LevelUpEventData& data) {
    auto scenes = Managers::Find<SceneManager>();
    if (!scenes || scenes->CurrentGameMode != GameModeType::Horde || !IsHordeStageId(_currentStageID)) return;
    _currentReachedLevel = data.NewLevel;
    // A stage not seen before starts from 0 here. With a best of 12, reaching level 5 leaves 12 in
    // the map while _currentReachedLevel becomes 5. Nothing is saved at this point.
    auto& highest = _stageMaxReachedLevels[_currentStageID];
    highest = std::max(highest, data.NewLevel);
    if (IsBuffActive(HordeBuffEffectType::LevelUpDamageBonus)) {
        ++_totalLevelUpCount;
        ++_levelUpBonusStacks;
    }
    // Called whether or not the level-up damage buff is active.
    OnLevelUpForHealthMaintain(data.NewLevel);
}

void HordeDungeonManager::OnStageCompleted(const StageEventData& data) {
    auto scenes = Managers::Find<SceneManager>();
    if (!data.StageData || !scenes || scenes->CurrentGameMode != GameModeType::Horde ||
        !IsHordeStageId(data.StageData->stageID))
        return;
    // The event's stage id only decides whether to go on; progress is stored under
    // _currentStageID, so OnStageStarted must have run for this stage first.
    _isCurrentStageCompleted = true;
    auto& highest = _stageMaxReachedLevels[_currentStageID];
    // A clear counts as level 20 even if the last level-up was lower: a best of 18 becomes 20,
    // while anything above 20 is kept.
    if (highest < kCompletedLevel) highest = kCompletedLevel;
    UpdateThemeProgress(_currentStageID);
    SaveDungeonProgress();
}

// A lost run still counts once it has reached level 1. OnLevelUp has already raised the stage's
// best level, so only theme progress and the save remain.
void HordeDungeonManager::OnGameOver(const GameOverEventData&) {
    auto scenes = Managers::Find<SceneManager>();
    if (!scenes || scenes->CurrentGameMode != GameModeType::Horde || !IsHordeStageId(_currentStageID) ||
        _currentReachedLevel <= 0)
        return;
    UpdateThemeProgress(_currentStageID);
    SaveDungeonProgress();
}

void HordeDungeonManager::OnDailyReset(const TimeEventData&) {
    // The handler cannot await, so both tasks are started and left to run. Neither waits for the
    // other to finish, so they must not rely on a finishing order.
    ProcessDailyChallengeResetAsync().Forget();
    RefreshDailyBuffsFromServerAsync().Forget();
}

void HordeDungeonManager::OnWeeklyReset(const TimeEventData&) { ProcessWeeklyRewardResetAsync().Forget(); }

// ---------------------------------------------------------------- the lobby

engine::Task<> HordeDungeonManager::TryEnterHordeLobbyAsync() {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    try {
        ServerReply<HordeEnterResponse> reply = co_await server->HordeEnterAsync(false);
        // Tested first because the branches below dereference the reply.
        if (!reply) {
            ShowMaintenanceToast();
        } else if (!reply->hasError && reply->data) {
            // Needs both no error and data. A reply without data falls through to the code tests
            // and, if neither code matches, ends in the toast.
            ScreenRegistry::ShowByName("HordeDungeonUI", UIParams{*reply->data});
        } else if (reply->code == kAggregatingCode) {
            ScreenRegistry::ShowByName("MaintenanceNoticePopup",
                                       UIParams{EDungeonScheduleState::RankingAggregating});
        } else if (reply->code == kMaintenanceCode) {
            ScreenRegistry::ShowByName("MaintenanceNoticePopup",
                                       UIParams{EDungeonScheduleState::Maintenance});
        } else {
            ShowMaintenanceToast();
        }
    } catch (const std::exception& error) {
        // Also catches exceptions thrown while opening a screen, since those calls sit inside the
        // try. The caller's await then ends normally, with the failure visible only in the log and
        // the toast.
        engine::Log::Warn("entering the horde dungeon failed: {}", error.what());
        ShowMaintenanceToast();
    }
}

}  // namespace cb
