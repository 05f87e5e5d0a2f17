/*
 * Runs the raid battle from the boss's spawn to the result screen. ProcessWavesAsync clears the
 * shared damage total, spawns the boss and, if the stage has waves, calls RunWaveAsync over and
 * over until the service goes inactive or the token is cancelled. ShowResult then settles the
 * damage through ResolveFinalDamage, which compares the announced totals with the boss's own,
 * submits it and opens the screen. ResetState has to run between battles, since it is what lets
 * ShowResult work again.
 */
#include "modes/guild/raid/guild_raid_stage_play_service.h"

#include <algorithm>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_data_so.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/stage/i_stage_service_context.h"
#include "battle/flow/statistics/game_result_data.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "battle/screens/game_result_ui.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/tasks/waits.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/raid/guild_boss_controller.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {
constexpr int kWaveEndPollMs = 100;

bool IsBossKind(EEnemyType type) {
    return type == EEnemyType::Boss || type == EEnemyType::PunchingBag || type == EEnemyType::RaidBoss;
}
}  // namespace

void GuildRaidStagePlayService::Initialize(IStageServiceContext* context) {
    BaseStagePlayService::Initialize(context);
    EventManager::Subscribe<GuildRaidDamageEventData>(GameEventType::GuildRaidDamageUpdated, this,
                                                      &GuildRaidStagePlayService::OnDamageUpdated);
}

void GuildRaidStagePlayService::ResetState() {
    BaseStagePlayService::ResetState();
    _lastTotalDamage = 0;
    _resultShown = false;
}

void GuildRaidStagePlayService::Cleanup() {
    // Undoes the subscription made in Initialize, so the bus does not call a service that has been
    // cleaned up.
    EventManager::Unsubscribe<GuildRaidDamageEventData>(GameEventType::GuildRaidDamageUpdated, this,
                                                        &GuildRaidStagePlayService::OnDamageUpdated);
    BaseStagePlayService::Cleanup();
}

void GuildRaidStagePlayService::SyncWaveDataState(const WaveDataSO* wave, int32_t index) {
    _currentWaveData = wave;
    _currentWaveIndex = index;
    if (_context) _context->SyncCurrentWaveData(wave, index);
}

// The boss comes once; then the waves in order, the last one for ever, each waited out before a
// short pause. The cursor, not the place in the list, is the wave's index.
engine::Task<> GuildRaidStagePlayService::ProcessWavesAsync(engine::CancelToken token) {
    engine::Ref<EnemyManager> enemies = Managers::Find<EnemyManager>();
    if (!enemies || !_currentStageData || !_context) co_return;
    // ResolveFinalDamage takes a maximum, so a total left from an earlier raid would win over a
    // smaller new one. It is cleared before this raid's boss can announce anything.
    GuildBossController::SetLatestTotalDamage(0);
    auto stage = _currentStageRow;  // held across the waits
    const int32_t waves = static_cast<int32_t>(stage->waveIDs.size());
    // The first wave's data is current before the boss spawns, but its started event waits for
    // RunWaveAsync.
    if (waves > 0)
        if (const WaveDataSO* first = co_await _context->LoadWaveDataAsync(stage->waveIDs.front()))
            SyncWaveDataState(first, 0);
    co_await SpawnBossForWaveAsync(enemies, stage->bossSpawnWave, token);
    // RunWaveAsync takes the size minus one as the last index, which would wrap round on an empty
    // list.
    if (waves == 0) co_return;
    for (int32_t cursor = 0;; ++cursor) {
        if (!_isActive || token.IsCancelled()) co_return;
        co_await RunWaveAsync(enemies, cursor, token);
        if (!co_await engine::Quietly(engine::DelayMs(WAVE_INTERVAL_MS, token))) co_return;
    }
}

engine::Task<> GuildRaidStagePlayService::RunWaveAsync(engine::Ref<EnemyManager> enemies, int32_t cursor,
                                                       engine::CancelToken token) {
    auto stage = _currentStageRow;
    if (!stage || !_context) co_return;
    const size_t last = stage->waveIDs.size() - 1;
    // Past the end the last id repeats: with three ids, cursor 1 takes index 1 and cursor 5 takes
    // min(5, 2) = 2, while the wave is still announced with index 5.
    const int32_t waveId = stage->waveIDs[std::min(static_cast<size_t>(cursor), last)];
    const WaveDataSO* wave = co_await _context->LoadWaveDataAsync(waveId);
    // Checked again because the context and the manager may have gone while the data loaded.
    if (wave && _context && enemies) {
        SyncWaveDataState(wave, cursor);
        _context->DispatchWaveStartedEvent(wave, cursor);
        co_await enemies->StartWaveSpawnAsync(wave);
    }
    // Living enemies alone are not enough: the field can be empty while more of the wave is still
    // to spawn.
    while (_isActive && !token.IsCancelled() && enemies &&
           (enemies->IsSpawning() || HasAliveWaveEnemies(*enemies)))
        if (!co_await engine::Quietly(engine::DelayMs(kWaveEndPollMs, token))) break;
    if (_context) _context->DispatchWaveCompletedEvent();
}

bool GuildRaidStagePlayService::HasAliveWaveEnemies(const EnemyManager& enemies) {
    if (!enemies.SnakeControllers().empty()) return true;
    for (const engine::Ref<BaseEnemyController>& enemy : enemies.AliveEnemies()) {
        if (!enemy) continue;
        // The boss outlives the waves, so counting it would keep the first wave open for ever. An
        // enemy without data counts as an ordinary one.
        if (!enemy->EnemyData || !IsBossKind(enemy->EnemyData->enemyType)) return true;
    }
    return false;
}

int64_t GuildRaidStagePlayService::ResolveFinalDamage() const {
    int64_t damage = std::max(GuildBossController::LatestTotalDamage(), _lastTotalDamage);
    auto enemies = Managers::Find<EnemyManager>();
    if (!enemies) return damage;
    for (const engine::Ref<BaseEnemyController>& enemy : enemies->AliveEnemies()) {
        auto* boss = dynamic_cast<GuildBossController*>(enemy.Get());
        if (!boss) continue;
        // The float and whole-point sums can differ: at 16,777,216 a float no longer grows when 1
        // is added, while the integer does. With 900 announced and 1,200 on the boss, the result
        // is 1,200.
        damage = std::max(
            {damage, GuildBossController::ToSendableDamage(boss->AccumulatedDamage), boss->TotalDamage()});
        break;
    }
    return damage;
}

// Once a battle: the damage goes to the server in the background while the result opens.
void GuildRaidStagePlayService::ShowResult() {
    if (_resultShown) return;
    _resultShown = true;
    const int64_t damage = ResolveFinalDamage();
    // Submitted before the screen is built, so the damage goes out even when no UI manager is
    // found.
    if (auto guild = Managers::Find<GuildManager>()) guild->SubmitRaidClear(damage);
    GameResultData::UnitStatsMap units;
    GameResultData::MinionStatsMap minions;
    auto statistics = Managers::Find<GameStatisticsManager>();
    if (statistics) {
        const float elapsed = statistics->GetGameElapsedTime();
        units = statistics->UnitDamageStatsMap();
        minions = statistics->MinionDamageStatsMap();
        for (auto& [type, record] : units)
            if (record) record->CalculateDPS(elapsed);
        for (auto& [id, record] : minions)
            if (record) record->CalculateDPS(elapsed);
    }
    const int32_t stageId = _currentStageData ? _currentStageData->stageID : 0;
    // Null maps mark a battle without a statistics manager, as distinct from one whose statistics
    // are empty.
    GameResultData result = GameResultData::FromGuildRaid(damage, stageId, statistics ? &units : nullptr,
                                                          statistics ? &minions : nullptr);
    if (auto screens = UIManager::Find())
        screens->Show<GameResultUI>(UIParams{std::make_shared<GameResultData>(std::move(result))});
}

}  // namespace cb
