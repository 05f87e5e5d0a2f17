/*
 * Counts kills towards the hero's level and announces the results as events. ProcessEnemyKill
 * sorts each kill: bosses and elites ask for a card selection, while normal enemies raise the kill
 * count, which CheckForLevelUp compares with the kills required. That requirement is worked out
 * asynchronously from the stage's wave for the current level, at every stage start and after every
 * level-up by kills. Snake chests raise the level by a path of their own, outside the kill count.
 * The experience and level-up payloads are members that are refilled for each dispatch.
 */
#include "battle/flow/level/level_manager.h"

#include <algorithm>
#include <set>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/battle_neighbours.h"
#include "battle/flow/configurators/game_mode_configurator.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/mode/battle_modes.h"
#include "boot/scenes/scene_manager.h"
#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "engine/log/log.h"
#include "engine/values/composite_format.h"

namespace cb {

namespace {
const ManagerRegistration<LevelManager> kLevelManagerRow("LevelManager");

bool InGuildRaid() { return SceneManager::GameModeNow() == GameModeType::GuildRaid; }
}  // namespace

LevelManager::LevelManager() = default;

engine::Task<> LevelManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    // Reset before subscribing, so that a stage start is not handled with the counters of an
    // earlier run.
    ResetLevel();
    Subscribe();
}

// Only the subscriptions go; the base clean-up is left out, so the level stays readable for the
// result screen until the manager is destroyed.
void LevelManager::Cleanup() {
    Unsubscribe();
    CleanupLevelUI();
}

void LevelManager::OnEnable() { Subscribe(); }
void LevelManager::OnDisable() { Unsubscribe(); }

void LevelManager::Subscribe() {
    EventManager::Subscribe<StageEventData>(GameEventType::StageStarted, this,
                                            &LevelManager::HandleStageStarted);
    EventManager::Subscribe(GameEventType::WaveCompleted, this, &LevelManager::IgnoreEvent);
}

void LevelManager::Unsubscribe() {
    EventManager::Unsubscribe<StageEventData>(GameEventType::StageStarted, this,
                                              &LevelManager::HandleStageStarted);
    EventManager::Unsubscribe(GameEventType::WaveCompleted, this, &LevelManager::IgnoreEvent);
}

void LevelManager::HandleStageStarted(const StageEventData&) {
    UpdateRequiredNormalEnemyKillsAsync().Forget();
    // The level bar opens with the stage; opening it again while it is open only brings it forward.
    CreateLevelUIAsync().Forget();
}

// The kill count decides as long as a requirement is known: 3 of 4 kills give 0.75. Experience is
// used only while the requirement is 0, as after ResetLevel.
float LevelManager::ExperienceProgress() const {
    if (_requiredNormalEnemyKills >= 1)
        return std::clamp(
            static_cast<float>(_currentLevelNormalEnemyKills) / static_cast<float>(_requiredNormalEnemyKills),
            0.0f, 1.0f);
    // Not a plain equality, since chests can lift the level above the cap.
    if (_currentLevel >= MAX_LEVEL) return 1;
    if (_experienceToNextLevel < 1) return 0;
    return std::clamp(static_cast<float>(_currentExperience) / static_cast<float>(_experienceToNextLevel),
                      0.0f, 1.0f);
}

// The fourth value is clamped and the last is not: 5 kills of 4 give 1 and 1.25.
std::tuple<int32_t, int32_t, int32_t, float, int32_t, int32_t, float> LevelManager::GetLevelInfo() const {
    const float killProgress = _requiredNormalEnemyKills >= 1
                                   ? static_cast<float>(_currentLevelNormalEnemyKills) /
                                         static_cast<float>(_requiredNormalEnemyKills)
                                   : 0.0f;
    return {_currentLevel,
            _currentExperience,
            _experienceToNextLevel,
            ExperienceProgress(),
            _currentLevelNormalEnemyKills,
            _requiredNormalEnemyKills,
            killProgress};
}

void LevelManager::ResetLevel() {
    // Zero means not yet known. CheckForLevelUp would pass at the first kill, so the requirement
    // has to be worked out before kills are counted.
    _requiredNormalEnemyKills = 0;
    _experienceToNextLevel = kExperienceStepAfterReset;
    _currentLevelNormalEnemyKills = 0;
    ResetLuckyChestCount();
    _currentLevel = MIN_LEVEL;
    _currentExperience = 0;
}

// Clears the count of all opened chests as well, not only the lucky ones.
void LevelManager::ResetLuckyChestCount() {
    _luckyChestKillCount = 0;
    _chestOpenCount = 0;
}

// A level out of range is ignored. Only the experience side is renewed; the kill count and the
// kills required stay as they were.
void LevelManager::SetLevel(int32_t targetLevel) {
    if (targetLevel < MIN_LEVEL || targetLevel > MAX_LEVEL) return;
    _currentLevel = targetLevel;
    _currentExperience = 0;
    UpdateExperienceRequirement();
}

void LevelManager::UpdateExperienceRequirement() {
    // Below the cap, level 3 needs 2 * 3 + 5 = 11; at the cap 0 stands for no further level.
    _experienceToNextLevel = _currentLevel < MAX_LEVEL ? 2 * _currentLevel + 5 : 0;
}

void LevelManager::ShowLevelUI() {
    // The level goes on counting without its screen, so a failure is logged here and does not
    // reach the callers.
    try {
        BattleNeighbours::ShowLevelUI();
    } catch (const std::exception& error) {
        engine::Log::Warn("the level screen did not open: {}", error.what());
    }
}

engine::Task<> LevelManager::CreateLevelUIAsync() {
    // Ark and the guild raid are played without the level bar.
    if (!BattleModes::IsOn(GameModeType::Ark) && !InGuildRaid()) ShowLevelUI();
    co_return;
}

void LevelManager::CleanupLevelUI() { BattleNeighbours::HideLevelUI(); }

// The order of the tests matters: split pieces drop out before their type is looked at, and a boss
// stays a boss even when treatAsElite is set. Boss and elite kills leave the kill count alone.
void LevelManager::ProcessEnemyKill(BaseEnemyController* enemy, bool isFromSplitGroup, bool treatAsElite) {
    if (!enemy) return;
    // With no data there is no type to test, so the kill counts as a normal one.
    if (!enemy->EnemyData) {
        ProcessNormalEnemyKill(enemy);
        return;
    }
    // A piece of a split enemy does not count by itself, only when the caller reports it for the
    // split group; otherwise one enemy would count several times.
    if (enemy->IsSplitEnemy && !isFromSplitGroup) return;
    const EEnemyType type = enemy->EnemyData->enemyType;
    if (type == EEnemyType::Boss) {
        if (!BattleModes::IsOn(GameModeType::Ark)) TriggerCardSelection(true);
        return;
    }
    if (type == EEnemyType::Elite || treatAsElite) {
        if (!BattleModes::IsOn(GameModeType::Ark)) TriggerCardSelection(false);
        return;
    }
    if (type != EEnemyType::Normal) return;
    // A kill reported for a split group counts even if the enemy itself gives no experience.
    if (enemy->ShouldGiveExperience || isFromSplitGroup) ProcessNormalEnemyKill(enemy);
}

void LevelManager::ProcessNormalEnemyKill(BaseEnemyController* enemy) {
    _currentLevelNormalEnemyKills += 1;
    // Sent before the level check, so listeners see the full count: with 4 kills required, the
    // fourth goes out as 4 before PerformLevelUp sets it back to 0.
    DispatchExperience(1, _currentLevelNormalEnemyKills, enemy);
    CheckForLevelUp();
}

void LevelManager::DispatchExperience(int32_t gained, int32_t current, BaseEnemyController* source) {
    _experienceEventData.ExperienceGained = gained;
    // Carries what the caller counts: the kills of this level for a kill, the experience total for
    // GainExperience.
    _experienceEventData.CurrentExperience = current;
    _experienceEventData.CurrentLevel = _currentLevel;
    _experienceEventData.Source = engine::Ref<BaseEnemyController>(source);
    _experienceEventData.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::ExperienceGained, _experienceEventData);
}

void LevelManager::TriggerCardSelection(bool isBossKill) {
    CardSelectionEventData request;
    request.TriggerLevel = _currentLevel;
    request.IsBossLevelUp = isBossKill;
    request.TargetUnit = EUnitType::Marine;
    request.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::CardSelectionRequired, request);
}

// Rises one level at most per call; PerformLevelUp clears the count, so surplus kills are not
// carried over.
void LevelManager::CheckForLevelUp() {
    if (_currentLevel <= MAX_LEVEL - 1 && _currentLevelNormalEnemyKills >= _requiredNormalEnemyKills)
        PerformLevelUp();
}

void LevelManager::PerformLevelUp() {
    if (_currentLevel > MAX_LEVEL - 1) return;
    const int32_t previous = _currentLevel;
    _currentLevelNormalEnemyKills = 0;
    _currentLevel += 1;
    // Started after the level has risen, because it looks up the wave of the new level. It is not
    // awaited and may finish after the LevelUp event below.
    UpdateRequiredNormalEnemyKillsAsync().Forget();
    _levelUpEventData.IsBossKill = false;
    _levelUpEventData.PreviousLevel = previous;
    _levelUpEventData.NewLevel = _currentLevel;
    _levelUpEventData.LevelUpSource = ELevelUpSource::WaveBasedKill;
    // A kill level-up is an ordinary pick: the reused payload must not carry the last chest's kind.
    _levelUpEventData.SnakeBodyType = ESnakeBodyType::Normal;
    _levelUpEventData.CurrentExperience = _currentLevelNormalEnemyKills;
    _levelUpEventData.ExperienceToNext = _requiredNormalEnemyKills;
    _levelUpEventData.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::LevelUp, _levelUpEventData);
}

engine::Task<> LevelManager::UpdateRequiredNormalEnemyKillsAsync() {
    auto stages = GetManager<StageManager>();
    if (!stages || !stages->IsStageActive || !stages->CurrentStageData) {
        // Without an active stage the requirement follows the level alone: 4 kills at level 3.
        _requiredNormalEnemyKills = _currentLevel + 1;
        co_return;
    }
    try {
        _requiredNormalEnemyKills = co_await GetRequiredKillsForCurrentLevel(stages, _currentLevel);
        // A gain of 0 without a source is no kill; it tells listeners that the requirement has
        // been renewed.
        DispatchExperience(0, _currentLevelNormalEnemyKills, nullptr);
    } catch (const std::exception& error) {
        // On a failure the previous requirement stays in force.
        engine::Log::Warn("the kills of level {} could not be counted: {}", _currentLevel, error.what());
    }
}

// Each level has its wave: level 1 reads waveIDs[0]. Where no wave can be found the answer is
// level + 1, so level 5 of a stage with four waves needs 6 kills.
engine::Task<int32_t> LevelManager::GetRequiredKillsForCurrentLevel(engine::Ref<StageManager> stages,
                                                                    int32_t level) {
    if (level < MIN_LEVEL || level > MAX_LEVEL || !stages || !stages->CurrentStageData) co_return level + 1;
    // Held across the awaits below, so that the count uses one stage even if CurrentStageData
    // changes meanwhile.
    StageRow stage = stages->ShareStageRow(stages->CurrentStageData);
    const size_t index = static_cast<size_t>(level - 1);
    if (index >= stage->waveIDs.size() || stage->waveIDs[index] < 0) co_return level + 1;
    try {
        const WaveDataSO* wave = co_await stages->GetWaveDataAsync(stage->waveIDs[index]);
        if (!wave) co_return level + 1;
        co_return std::max(1, co_await CalculateNormalEnemyCountAsync(*wave, stage));
    } catch (const std::exception&) {
        co_return level + 1;
    }
}

// Counts in two passes: the first collects the ids that splitting produces, the second adds up the
// rest without elites and the boss. If enemy 10 splits into 11 and 12 is the boss, ids 10, 11, 12
// with counts 5, 10, 1 give 5. The wave is taken by value, so the awaits do not depend on the
// caller's pointer.
engine::Task<int32_t> LevelManager::CalculateNormalEnemyCountAsync(WaveDataSO wave, StageRow stage) {
    if (wave.enemyIDs.empty() || wave.enemyCounts.empty()) co_return 1;
    auto resources = Managers::Find<ResourceManager>();
    // Split targets cannot be looked up without the resource manager, so this count includes them.
    if (!resources) co_return CalculateNormalEnemyCount(&wave, stage.get());
    std::set<int32_t> splitProducts;
    for (int32_t id : wave.enemyIDs) {
        auto row = co_await resources->LoadResourceAsync<EnemyDataSO>(
            engine::Compose("ScriptableObjects/EnemyData/{0}", id), true);
        // An enemy whose row is not found adds no split target but is still counted below.
        if (row && row->canSplit && row->splitTargetID > 0) splitProducts.insert(row->splitTargetID);
    }
    int32_t count = 0;
    // Ids and counts are paired by place; entries beyond the shorter list are ignored.
    for (size_t i = 0; i < wave.enemyIDs.size() && i < wave.enemyCounts.size(); ++i) {
        const int32_t id = wave.enemyIDs[i];
        if (splitProducts.contains(id) || IsEliteOrBossEnemy(id, stage.get())) continue;
        count += wave.enemyCounts[i];
    }
    co_return std::max(1, count);
}

int32_t LevelManager::CalculateNormalEnemyCount(const WaveDataSO* wave, const StageDataSO* stage) {
    if (!wave) return 1;
    int32_t count = 0;
    for (size_t i = 0; i < wave->enemyIDs.size() && i < wave->enemyCounts.size(); ++i)
        if (!IsEliteOrBossEnemy(wave->enemyIDs[i], stage)) count += wave->enemyCounts[i];
    // The same floor of 1 as in the asynchronous count, so that a wave of elites alone does not
    // give a requirement of 0.
    return count < 2 ? 1 : count;
}

bool LevelManager::IsEliteOrBossEnemy(int32_t enemyId, const StageDataSO* stage) {
    // Without a stage nothing marks an enemy as elite or boss, so it counts as normal.
    if (!stage) return false;
    if (enemyId == stage->bossID) return true;
    return std::find(stage->eliteEnemyIDs.begin(), stage->eliteEnemyIDs.end(), enemyId) !=
           stage->eliteEnemyIDs.end();
}

void LevelManager::GainExperience(int32_t amount, BaseEnemyController* source) {
    // Chests can lift the level past the cap, so the test covers levels above it too.
    if (amount < 1 || _currentLevel > MAX_LEVEL - 1) return;
    _currentExperience += amount;
    DispatchExperience(amount, _currentExperience, source);
    CheckForLevelUp();
}

void LevelManager::ProcessSnakeChestBodyKill(ESnakeBodyType snakeBodyType) {
    // Counted before the guild raid branches off, so its chests are included; the lucky count and
    // the level rise only outside the raid.
    _chestOpenCount += 1;
    if (InGuildRaid()) {
        ShowGuildRaidChestCardSelection();
        return;
    }
    // Kills gathered so far stay: at 2 of 4 before the chest, the count is still 2 of 4 after it.
    const int32_t previous = _currentLevel;
    _currentLevel += 1;  // chests know no level cap
    if (snakeBodyType == ESnakeBodyType::LuckyChest) _luckyChestKillCount += 1;
    _levelUpEventData.PreviousLevel = previous;
    _levelUpEventData.NewLevel = _currentLevel;
    _levelUpEventData.IsBossKill = false;
    _levelUpEventData.LevelUpSource = ELevelUpSource::Experience;
    // Fixed values, not the real progress: a chest's level-up does not come from a filled bar.
    _levelUpEventData.CurrentExperience = 0;
    _levelUpEventData.ExperienceToNext = 1;
    _levelUpEventData.SnakeBodyType = snakeBodyType;
    _levelUpEventData.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::LevelUp, _levelUpEventData);
}

void LevelManager::ShowGuildRaidChestCardSelection() {
    std::vector<const CardDataSO*> choices =
        BattleNeighbours::CardChoices(GUILD_RAID_CHEST_CARD_CHOICE_COUNT);
    // With too few cards to fill the choice, no selection opens at all.
    if (static_cast<int32_t>(choices.size()) < GUILD_RAID_CHEST_CARD_CHOICE_COUNT) return;
    GuildRaidInitialSelectionData selection;
    selection.Choices = std::move(choices);
    // Round 1 of 1: each chest gives a single pick.
    selection.CurrentRound = 1;
    selection.TotalRounds = 1;
    BattleNeighbours::ShowCardSelection(selection);
}

}  // namespace cb
