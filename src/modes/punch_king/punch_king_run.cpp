// The punch king run from the manager's side: its start, the damage dealt to the boss, the enrage,
// the level-up card limit, the card manager's offers and the end that records the bests, reports
// the damage and pays its rewards.
#include <algorithm>

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "battle/flow/statistics/punch_king_game_result.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "modes/clear_profile.h"
#include "modes/punch_king/punch_king_dungeon_manager.h"
#include "player/currency/currency_manager.h"
#include "server/server_manager.h"
#include "server/services/punch_king_records.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/boss_notification_ui.h"

namespace cb {

// The argument is ignored: stage and boss come from today's rotation. Every counter of the earlier
// run is reset here because EndGameAsync leaves the session's damage standing for the server
// report.
void PunchKingDungeonManager::StartGame(int32_t) {
    _currentStageID = GetTodayStageID();
    _currentBossID = GetTodayBossID();
    _currentSessionDamage = 0;
    _isInGame = true;
    _isBossEnraged = false;
    _gameStartTime = engine::Time::GameTime();
    _levelUpCardSelectionCount = 0;
    // The default is put back at the start of a run, so a custom time from SetEnrageTime has to be
    // set after this call.
    _enrageTimeSeconds = DEFAULT_ENRAGE_TIME_SECONDS;
}

// One payload serves every damage event: listeners copy what they keep.
void PunchKingDungeonManager::AddDamage(int64_t damage) {
    // Hits that land before the start or after EndGameAsync has closed the run are dropped, which
    // keeps the reported total fixed.
    if (!_isInGame) return;
    _currentSessionDamage += damage;
    // Listeners get the running total and not the hit: hits of 100 and 50 send 100, then 150.
    _cachedDamageEvent.TotalDamage = _currentSessionDamage;
    EventManager::Dispatch(GameEventType::PunchKingDamageUpdated, _cachedDamageEvent);
}

void PunchKingDungeonManager::SetEnrageTime(float seconds) {
    // Zero, negative and NaN values all fail the comparison and fall back to the default, so the
    // enrage cannot be switched off this way.
    _enrageTimeSeconds = seconds > 0 ? seconds : DEFAULT_ENRAGE_TIME_SECONDS;
}

// Meant to be polled. The limit itself counts as reached: a run begun at 10 s with an enrage time
// of 60 s enrages on the first check at 70 s or later.
void PunchKingDungeonManager::CheckEnrageCondition() {
    if (!_isInGame || _isBossEnraged) return;
    if (engine::Time::GameTime() - _gameStartTime >= _enrageTimeSeconds) SetBossEnraged();
}

void PunchKingDungeonManager::SetBossEnraged() {
    if (!_isInGame || _isBossEnraged) return;
    // The flag is raised before the notice and the event, so a listener that calls back in is
    // turned away by the guard above. The event goes out even when there is no UI manager.
    _isBossEnraged = true;
    if (auto screens = UIManager::Find()) screens->Show<BossNotificationUI>();
    EventManager::Dispatch(GameEventType::PunchKingBossEnraged);
}

bool PunchKingDungeonManager::CanSelectLevelUpCard() const {
    // With a limit of 3, counts 0, 1 and 2 allow a pick and 3 refuses it. Asking uses nothing up.
    return _isInGame && _levelUpCardSelectionCount < LevelUpCardMaxCount();
}

// Counts a pick without testing the limit; callers ask CanSelectLevelUpCard first.
void PunchKingDungeonManager::UseLevelUpCardSelection() {
    if (_isInGame) ++_levelUpCardSelectionCount;
}

// Closes the run, stores the bests, reports to the server, pays the rewards, builds the result and
// announces the game over, in that order. Empty when no run is open.
engine::Task<std::optional<PunchKingGameResult>> PunchKingDungeonManager::EndGameAsync(
    bool isTimeOut, bool isBunkerDestroyed) {
    if (!_isInGame) co_return std::nullopt;
    // Cleared before the first wait, so a second call made while this one is saving or submitting
    // returns empty, and the rewards are not paid twice.
    _isInGame = false;
    const int64_t damage = _currentSessionDamage;
    PunchKingGameResult result;
    result.TotalDamage = damage;
    result.IsTimeOut = isTimeOut;
    result.IsBunkerDestroyed = isBunkerDestroyed;
    if (_saveData) {
        // The device's weekly best decides the mark, even when the server knows a higher one.
        result.IsNewDailyBest = _saveData->todayBestDamage < damage;
        // Both marks compare strictly and before the bests are overwritten. With bests of 500
        // today and 900 this week, a run of 700 is a new daily best but no weekly one; a run of
        // exactly 500 is neither.
        result.IsNewWeeklyBest = _saveData->weeklyBestDamage < damage;
        if (result.IsNewDailyBest) _saveData->todayBestDamage = damage;
        if (result.IsNewWeeklyBest) _saveData->weeklyBestDamage = damage;
    }
    // The new bests are saved before the server is asked, so a failed report does not lose them.
    co_await SaveDataAsync();
    co_await SubmitClearResultToServerAsync();
    const std::map<ECurrencyType, int32_t> rewards = GetRewardsForDamageAsDictionary(damage);
    if (auto wallet = Managers::Find<CurrencyManager>())
        for (const auto& [type, amount] : rewards) wallet->ModifyCurrency(type, amount, false, true);
    auto statistics = Managers::Find<GameStatisticsManager>();
    // The fallback of 0 does not reach CalculateDPS: without statistics both maps below are empty.
    const float elapsed = statistics ? statistics->GetGameElapsedTime() : 0;
    result.UnitStats = std::make_shared<GameResultData::UnitStatsMap>(
        statistics ? statistics->UnitDamageStatsMap() : GameResultData::UnitStatsMap{});
    result.MinionStats = std::make_shared<GameResultData::MinionStatsMap>(
        statistics ? statistics->MinionDamageStatsMap() : GameResultData::MinionStatsMap{});
    for (auto& [unit, stats] : *result.UnitStats)
        if (stats) stats->CalculateDPS(elapsed);
    for (auto& [minion, stats] : *result.MinionStats)
        if (stats) stats->CalculateDPS(elapsed);
    // The result lists the same map that was paid into the wallet. With nothing earned, Rewards is
    // not filled in, so readers must allow for that.
    if (!rewards.empty()) {
        result.Rewards = std::make_shared<GameResultData::ItemMap>();
        for (const auto& [type, amount] : rewards) (*result.Rewards)[type] = amount;
    }
    PunchKingGameOverEventData over;
    // The bunker flag alone picks the reason; a run ended with both flags false is announced as
    // TimeOver.
    over.Reason =
        isBunkerDestroyed ? EPunchKingGameOverReason::BunkerDestroyed : EPunchKingGameOverReason::TimeOver;
    over.TotalDamage = damage;
    EventManager::Dispatch(GameEventType::PunchKingGameOver, over);
    co_return result;
}

engine::Task<> PunchKingDungeonManager::SubmitClearResultToServerAsync() {
    auto server = Managers::Find<ServerManager>();
    // Without a server manager the run simply goes unreported, and EndGameAsync carries on.
    if (!server) co_return;
    PunchKingClearRequest request;
    ClearProfile::Current().CopyTo(request);
    request.damage = _currentSessionDamage;
    // A failed report is swallowed here so that EndGameAsync still reaches the rewards and the
    // result.
    try {
        co_await server->ClearPunchKingAsync(request);
    } catch (const std::exception&) {
    }
}

// The card manager's weighted pick of punch king cards.
std::vector<const CardDataSO*> PunchKingDungeonManager::GenerateCardChoices() const {
    auto cards = CardManager::Find();
    // No card manager gives an empty list, the same as having nothing to offer.
    return cards ? cards->GeneratePunchKingCardChoices(kCardChoiceCount) : std::vector<const CardDataSO*>{};
}

}  // namespace cb
