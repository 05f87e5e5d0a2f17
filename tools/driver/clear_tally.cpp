/*
 * Keeps two moments of the running stage in file-wide variables, which event handlers fill and the
 * two getters copy out. Each is written once a stage, at the first event that qualifies, and
 * emptied when a stage starts, so a caller must read them before the next one begins.
 */
#include "driver/clear_tally.h"

#include <algorithm>

#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "engine/app/time.h"

namespace driver::ClearTally {

namespace {

constexpr int32_t kAllDestroyed = 100;

std::optional<Moment> allDown, completed;

// A manager that is not there leaves its field at 0, so a 0 may also mean that nothing could be
// read.
Moment Now() {
    Moment now{.frame = engine::Time::FrameCount()};
    if (auto statistics = cb::Managers::Find<cb::GameStatisticsManager>())
        now.battleSeconds = statistics->GetGameElapsedTime();
    if (auto enemies = cb::Managers::Find<cb::EnemyManager>()) now.enemiesAlive = enemies->AliveEnemyCount();
    // The index counts from 0: five waves at index 1 leave 5 - 1 - 1 = 3. The size is made signed
    // first, so that an index past the end goes below 0 and is held there instead of wrapping.
    if (auto stages = cb::Managers::Find<cb::StageManager>(); stages && stages->CurrentStageData)
        now.wavesToCome = std::max(
            0, static_cast<int32_t>(stages->CurrentStageData->waveIDs.size()) - stages->CurrentWaveIndex - 1);
    return now;
}

void OnStageStarted(const cb::StageEventData&) {
    allDown.reset();
    completed.reset();
}

// The HUD's own reading: the share destroyed as "Snake destroyed" shows it.
void OnSnakePercentage(const cb::SnakePercentageEventData& data) {
    // Further events at 100 % leave the first moment as it stands.
    if (!allDown && cb::TextUtility::SnakeDestroyedPercent(data.Percentage) >= kAllDestroyed) allDown = Now();
}

void OnStageCompleted(const cb::StageEventData&) {
    if (!completed) completed = Now();
}

}  // namespace

void Start() {
    using cb::EventManager, cb::GameEventType;
    // Each handler is taken off before it is put on, so that starting again does not leave it
    // subscribed twice.
    EventManager::Unsubscribe<cb::StageEventData>(GameEventType::StageStarted, &OnStageStarted);
    EventManager::Unsubscribe<cb::SnakePercentageEventData>(GameEventType::SnakePercentageChanged,
                                                            &OnSnakePercentage);
    EventManager::Unsubscribe<cb::StageEventData>(GameEventType::StageCompleted, &OnStageCompleted);
    EventManager::Subscribe<cb::StageEventData>(GameEventType::StageStarted, &OnStageStarted);
    EventManager::Subscribe<cb::SnakePercentageEventData>(GameEventType::SnakePercentageChanged,
                                                          &OnSnakePercentage);
    EventManager::Subscribe<cb::StageEventData>(GameEventType::StageCompleted, &OnStageCompleted);
    allDown.reset();
    completed.reset();
}

std::optional<Moment> AllSnakesDown() { return allDown; }
std::optional<Moment> Completed() { return completed; }

}  // namespace driver::ClearTally
