/*
 * Counts what happens in one battle from the events it subscribes to, and turns the counts into a
 * result record or a score on request. HandleStageStarted opens a battle by clearing the old
 * counts and raising two flags: _isGameActive lets most handlers count, and _isGameTimeActive lets
 * Update advance the clock. Completion or game over lowers both flags but keeps the counts, so
 * CreateGameResultData can still read them until the next stage start or Cleanup. Damage records
 * are shared pointers, so results handed out refer to the same records as the maps here.
 */
#include "battle/flow/statistics/game_statistics_manager.h"

#include <cmath>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/battle_neighbours.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/mode/battle_modes.h"
#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "engine/app/time.h"
#include "engine/values/enum_names.h"
#include "player/profile/player_data_manager.h"
#include "player/profile/player_save_data.h"

namespace cb {

namespace {
const ManagerRegistration<GameStatisticsManager> kStatisticsRow("GameStatisticsManager");

// The tolerance absorbs small float differences. A maximum of zero or less counts as full, so a
// base without known health does not spoil a perfect clear.
bool IsFullHealth(float current, float maximum) {
    return current >= maximum - GameStatisticsManager::FullHealthTolerance || maximum <= 0;
}
}  // namespace

// ---- The damage records ----

void DamageRecord::SetSpawnTime(float time) {
    if (_hasSpawned) return;
    SpawnTime = time;
    _hasSpawned = true;
}
// 300 damage by a unit placed at second 10 gives 10 a second at second 40. The lower bound on the
// time avoids dividing by zero, or by a tiny span right after the placing.
float DamageRecord::DamagePerSecondSincePlacing(float gameTime) const {
    return _hasSpawned ? TotalDamage / std::max(gameTime - SpawnTime, GameStatisticsManager::kMinDpsTime) : 0;
}
void UnitDamageStats::CalculateDPS(float gameTime) {
    // The hero and the bunker fight from the first second; a unit from its placing.
    if (UnitType == EUnitType::Marine || UnitType == EUnitType::Bunker)
        DamagePerSecond = gameTime > 0 ? TotalDamage / gameTime : 0;
    else
        DamagePerSecond = DamagePerSecondSincePlacing(gameTime);
}

// ---- Life ----

template <bool Subscribe>
void GameStatisticsManager::Listen() {
    // One list serves both subscribing and unsubscribing, so an event added here is also released
    // in Cleanup. The payload type is deduced from the handler's parameter.
    auto on = [this]<typename T>(GameEventType key, void (GameStatisticsManager::*handler)(const T&)) {
        if constexpr (Subscribe)
            EventManager::Subscribe<T>(key, this, handler);
        else
            EventManager::Unsubscribe<T>(key, this, handler);
    };
    on(GameEventType::StageStarted, &GameStatisticsManager::HandleStageStarted);
    on(GameEventType::WaveStarted, &GameStatisticsManager::HandleWaveStarted);
    on(GameEventType::StageCompleted, &GameStatisticsManager::HandleStageCompleted);
    on(GameEventType::EnemyDied, &GameStatisticsManager::HandleEnemyDied);
    on(GameEventType::LevelUp, &GameStatisticsManager::HandleLevelUp);
    on(GameEventType::BaseCreated, &GameStatisticsManager::HandleBaseCreated);
    on(GameEventType::BaseDamaged, &GameStatisticsManager::HandleBaseDamaged);
    on(GameEventType::BaseHealed, &GameStatisticsManager::HandleBaseHealed);
    on(GameEventType::GameOver, &GameStatisticsManager::HandleGameOver);
    on(GameEventType::CurrencyChanged, &GameStatisticsManager::HandleCurrencyChanged);
    on(GameEventType::UnitSpawned, &GameStatisticsManager::HandleUnitSpawned);
    // Handled apart from the list because its handler takes no payload, which leaves the lambda no
    // type to deduce.
    if constexpr (Subscribe)
        EventManager::Subscribe(GameEventType::WaveCompleted, this,
                                &GameStatisticsManager::HandleWaveCompleted);
    else
        EventManager::Unsubscribe(GameEventType::WaveCompleted, this,
                                  &GameStatisticsManager::HandleWaveCompleted);
}

engine::Task<> GameStatisticsManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    Listen<true>();
    ResetStatistics();
}

// Undoes InitializeAsync in reverse: the handlers go first, so no event can count into the cleared
// state.
void GameStatisticsManager::Cleanup() {
    Listen<false>();
    ResetStatistics();
    BaseManager::Cleanup();
}

// Leaves the stage id, stage name, wave total and clock alone; HandleStageStarted sets those
// itself.
void GameStatisticsManager::ResetStatistics() {
    _bossesKilled = _completedWaves = _enemiesKilled = _elitesKilled = 0;
    _baseCurrentHealth = _baseMaxHealth = 0;
    _lastSurviveCheckIndex = 0;
    _currentLevel = 1;
    _isGameActive = false;
    _isPunchKingMode = false;
    _isPerfectClear = true;
    _acquiredItems.Clear();
    _unitDamageStats.Clear();
    // These raw pointers refer to records owned by the map cleared above. Left in place, they
    // would make UnitRecord return a record that may already be freed.
    _unitRecordsByValue.fill(nullptr);
    _minionDamageStats.Clear();
}

// ---- Events ----

void GameStatisticsManager::HandleStageStarted(const StageEventData& data) {
    if (!data.StageData) return;
    _currentStageID = data.StageData->stageID;
    _currentStageName = data.StageData->stageName;
    _totalWaves = static_cast<int32_t>(data.StageData->waveIDs.size());
    // Has to come before the lines below, since it lowers _isGameActive and _isPunchKingMode and
    // empties the records that OpenRecordsOfPlacedUnits fills.
    ResetStatistics();
    _isGameActive = true;
    _gameStartTime = Now();
    _gameElapsedTime = 0;
    _isGameTimeActive = true;
    _isPunchKingMode = SceneManager::GameModeNow() == GameModeType::PunchKing;
    OpenRecordsOfPlacedUnits();
}

// Gives units and minions already on the field a spawn time of 0, so their damage per second runs
// from the battle's start. A later spawn event of the same type cannot move it.
void GameStatisticsManager::OpenRecordsOfPlacedUnits() {
    for (EUnitType type : BattleNeighbours::PlacedUnitTypes()) UnitRecord(type).SetSpawnTime(0);
    for (int32_t minion : BattleNeighbours::EquippedMinionIds())
        if (minion >= 1) MinionRecord(minion).SetSpawnTime(0);
}

void GameStatisticsManager::HandleWaveCompleted() {
    if (_isGameActive) _completedWaves += 1;
}

// Unlike HandleGameOver, this saves no play time.
void GameStatisticsManager::HandleStageCompleted(const StageEventData& data) {
    if (!data.StageData) return;
    _isGameActive = false;
    _isGameTimeActive = false;
    UpdateTreasureBoxes(true);
}

void GameStatisticsManager::HandleEnemyDied(const EnemyEventData& data) {
    BaseEnemyController* enemy = data.EnemyController.Get();
    if (!_isGameActive || !enemy) return;
    // An enemy without data gets type None and still counts as a plain kill.
    const EEnemyType type = enemy->EnemyData ? enemy->EnemyData->enemyType : EEnemyType::None;
    // Normal enemies that give no experience are left out, but bosses and elites count regardless
    // of that flag.
    if (type == EEnemyType::PunchingBag || (type == EEnemyType::Normal && !enemy->ShouldGiveExperience))
        return;
    // Bosses and elites are included in this total as well as in their own;
    // CalculateHordeDungeonScore relies on that when it subtracts them.
    _enemiesKilled += 1;
    if (type == EEnemyType::Boss)
        _bossesKilled += 1;
    else if (type == EEnemyType::Elite)
        _elitesKilled += 1;
}

void GameStatisticsManager::HandleLevelUp(const LevelUpEventData& data) {
    if (_isGameActive) _currentLevel = data.NewLevel;
}

// Works outside an active battle too, and does not touch the perfect-clear flag.
void GameStatisticsManager::HandleBaseCreated(const BaseEventData& data) {
    if (data.BaseController.Alive()) {
        _baseMaxHealth = BattleNeighbours::BunkerMaxHealth(data.BaseController);
        _baseCurrentHealth = BattleNeighbours::BunkerHealth(data.BaseController);
    }
}

void GameStatisticsManager::SetHealth(float current, float maximum) {
    _baseMaxHealth = maximum;
    _baseCurrentHealth = current;
    // Judged afresh on each change, so healing back to full makes the clear perfect again.
    _isPerfectClear = IsFullHealth(current, maximum);
}

void GameStatisticsManager::HandleBaseDamaged(const BaseDamageEventData& data) {
    if (!_isGameActive) return;
    SetHealth(data.CurrentHealth, data.MaxHealth);
    // Must follow SetHealth, which would raise the flag again when a small hit leaves the health
    // within the tolerance.
    if (data.Damage > 0) _isPerfectClear = false;
}

void GameStatisticsManager::HandleBaseHealed(const BaseHealEventData& data) {
    if (_isGameActive) SetHealth(data.CurrentHealth, data.MaxHealth);
}

// Applies the values without checking for an active battle, unlike the two event handlers.
void GameStatisticsManager::UpdateBaseHealthState(float current, float maximum) {
    SetHealth(current, maximum);
}

void GameStatisticsManager::HandleGameOver(const GameOverEventData&) {
    _isGameActive = false;
    _baseCurrentHealth = 0;
    SaveStagePlayTime();
    _isGameTimeActive = false;
    UpdateTreasureBoxes(false);
}

void GameStatisticsManager::HandleCurrencyChanged(const CurrencyChangedEventData& data) {
    // Adds up gains and ignores spending: changes of +50, -20 and +30 leave 80.
    if (_isGameActive && data.ChangeAmount > 0) _acquiredItems[data.CurrencyType] += data.ChangeAmount;
}

void GameStatisticsManager::HandleUnitSpawned(const UnitEventData& data) {
    if (_isGameActive && data.UnitController) UnitRecord(data.UnitType).SetSpawnTime(_gameElapsedTime);
}

// ---- Records ----

UnitDamageStats& GameStatisticsManager::UnitRecord(EUnitType type) {
    // The array is a shortcut past the map lookup for small enum values. The map owns the records,
    // and values outside the array go through the map each time.
    const auto value = static_cast<size_t>(engine::ToUnderlying(type));
    if (value < kUnitRecordsByValue && _unitRecordsByValue[value]) return *_unitRecordsByValue[value];
    auto& record = _unitDamageStats[type];
    if (!record) {
        record = std::make_shared<UnitDamageStats>();
        record->UnitType = type;
    }
    if (value < kUnitRecordsByValue) _unitRecordsByValue[value] = record.get();
    return *record;
}

MinionDamageStats& GameStatisticsManager::MinionRecord(int32_t minionId) {
    auto& record = _minionDamageStats[minionId];
    if (!record) {
        record = std::make_shared<MinionDamageStats>();
        record->MinionId = minionId;
    }
    return *record;
}

void GameStatisticsManager::RecordMinionDamage(int32_t minionId, float damage) {
    if (minionId < 1 || !_isGameActive) return;
    // Has to be asked first, because MinionRecord adds the missing entry. A minion that deals
    // damage without having been registered is timed from this first hit.
    const bool isNew = !_minionDamageStats.Contains(minionId);
    MinionDamageStats& record = MinionRecord(minionId);
    if (isNew) record.SetSpawnTime(_gameElapsedTime);
    record.AddDamage(damage);
}

// Opens a record even outside an active battle; for a minion already placed the time stays as it
// was.
void GameStatisticsManager::RegisterMinionSpawn(int32_t minionId) {
    if (minionId >= 1) MinionRecord(minionId).SetSpawnTime(_gameElapsedTime);
}

// With no known maximum the base counts as untouched, at 100; otherwise 250 of 1000 gives 25.
float GameStatisticsManager::BaseHealthPercentage() const {
    return _baseMaxHealth > 0 ? 100.0f * _baseCurrentHealth / _baseMaxHealth : 100.0f;
}

void GameStatisticsManager::Update() {
    if (!_isGameTimeActive) return;
    _gameElapsedTime += engine::Time::Delta();
    if (_isGameActive) {
        const auto minutes = static_cast<int32_t>(std::floor(_gameElapsedTime / SURVIVE_CHECK_INTERVAL));
        if (minutes > _lastSurviveCheckIndex) {
            // Carries the intervals passed since the last event, not the total. Going from index 2
            // to 3 sends 1, and a long frame that jumps from 2 to 4 sends a single event with 2.
            _surviveEventData.MinutesSurvived = minutes - _lastSurviveCheckIndex;
            _surviveEventData.GameElapsedTime = _gameElapsedTime;
            _surviveEventData.UpdateTimestamp();
            // Moved on before the dispatch, so the index is already current while listeners run.
            _lastSurviveCheckIndex = minutes;
            EventManager::Dispatch(GameEventType::SurviveMinutes, _surviveEventData);
        }
    }
    CheckPunchKingEnrageCondition();
}

void GameStatisticsManager::CheckPunchKingEnrageCondition() {
    if (_isPunchKingMode) BattleModes::Of(GameModeType::PunchKing).CheckEnrageCondition();
}

// Completion passes true and game over false; without a stage manager nothing is updated.
void GameStatisticsManager::UpdateTreasureBoxes(bool cleared) {
    auto stages = GetManager<StageManager>();
    if (stages)
        BattleNeighbours::UpdateTreasureBoxes(_currentStageID, stages->GetSnakeBodyPercentage(), cleared);
}

void GameStatisticsManager::SaveStagePlayTime() {
    auto player = GetManager<PlayerDataManager>();
    if (!player) return;
    // A stage that has been cleared before gets no play time entry, so what follows concerns
    // stages still to be beaten.
    for (const auto& record : player->StageClearRecords())
        if (record.stageID == _currentStageID) return;
    auto times = player->GetStagePlayTimeRecord();
    if (!times) return;
    auto found =
        std::find_if(times->records.begin(), times->records.end(),
                     [this](const StagePlayTimeRecordSaveData& r) { return r.stageID == _currentStageID; });
    if (found != times->records.end())
        found->playTime = std::max(found->playTime, _gameElapsedTime);
    else
        times->records.push_back({_currentStageID, _gameElapsedTime});
    // The save is started and not waited for, so the game over handling goes on at once.
    player->SaveStagePlayTimeRecordAsync().Forget();
}

GameResultData GameStatisticsManager::CreateGameResultData(bool cleared) {
    const float battleTime = Now() - _gameStartTime;
    // Recomputes the rates inside the shared records before the maps are copied, so a result made
    // earlier in the same battle sees the new rates too.
    for (auto& [type, record] : _unitDamageStats) record->CalculateDPS(battleTime);
    for (auto& [id, record] : _minionDamageStats) record->CalculateDPS(battleTime);
    GameResultData result;
    result.StageName = _currentStageName;
    result.IsCleared = cleared;
    result.StageID = _currentStageID;
    result.ReachedLevel = _currentLevel;
    result.CompletedWaves = _completedWaves;
    result.TotalWaves = _totalWaves;
    result.EnemiesKilled = _enemiesKilled;
    result.ElitesKilled = _elitesKilled;
    result.BossesKilled = _bossesKilled;
    result.BaseHealthPercentage = BaseHealthPercentage();
    result.AcquiredItems = _acquiredItems;
    result.UnitStats = _unitDamageStats;
    result.MinionStats = _minionDamageStats;
    // A lost battle leaves Rewards null, so readers must check it. On a clear just IsPerfect is
    // filled here, and the amounts stay 0.
    if (cleared) {
        result.Rewards = std::make_shared<GameRewardData>();
        result.Rewards->IsPerfect = _isPerfectClear;
    }
    return result;
}

int32_t GameStatisticsManager::CalculateHordeDungeonScore() const {
    if (!IsHordeDungeon(_currentStageID)) return 0;
    // The kill total includes bosses and elites, so they are taken out to avoid scoring them
    // twice; the bound keeps the rest from going negative.
    const int32_t others = std::max(0, _enemiesKilled - _elitesKilled - _bossesKilled);
    // An id ending in 12, level 20 and 300 kills with 2 bosses and 18 elites give 1200000 + 10000
    // + 100 + 180 + 280 = 1210560. The stage part outweighs the others as long as they stay below
    // 100000 together.
    return (_currentStageID % 100) * 100000 + _currentLevel * 500 + _bossesKilled * 50 + _elitesKilled * 10 +
           others;
}

// Goes by damage dealt, not by placing: a unit whose record was opened but never hit anything
// still counts as none. With no records at all the answer is true.
bool GameStatisticsManager::HasNoUnitsForClear() const {
    for (const auto& [type, record] : _unitDamageStats)
        if (record->TotalDamage > 0) return false;
    return true;
}

}  // namespace cb
