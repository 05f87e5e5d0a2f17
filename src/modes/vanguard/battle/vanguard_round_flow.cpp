// The duel HUD's round flow: a round starts on both halves, its decision is bannered and reported,
// the next round is set up (tried twice), and the match ends with the clash, the settlement and the
// result screen; or it is forfeited from the pause screen, or abandoned when it cannot be played.
#include <algorithm>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "meta/chips/chip_effect_manager.h"
#include "modes/vanguard/battle/vanguard_card_reveal_view.h"
#include "modes/vanguard/battle/vanguard_damage_tracker.h"
#include "modes/vanguard/battle/vanguard_match_end_clash_cutscene.h"
#include "modes/vanguard/battle/vanguard_match_intro_panel.h"
#include "modes/vanguard/battle/vanguard_opponent_field.h"
#include "modes/vanguard/battle/vanguard_result_data.h"
#include "modes/vanguard/battle/vanguard_round_result_banner.h"
#include "modes/vanguard/battle/vanguard_snake_start_gate.h"
#include "modes/vanguard/screens/vanguard_in_game_ui.h"
#include "modes/vanguard/vanguard_analytics.h"
#include "modes/vanguard/vanguard_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

// Only named to the player in the abort toast; this code counts nothing down.
constexpr int kRetryAfterSeconds = 30;
constexpr float kToastSeconds = 2;

// The index counts from 0. Past the end, or with the empty list that MatchStageIds gives without a
// manager, the fallback stage is played.
int32_t StageOfRound(const std::vector<int32_t>& stages, size_t index) {
    return index < stages.size() ? stages[index] : VanguardInGameUI::kFallbackStageId;
}

}  // namespace

// Empty when there is no manager or no current match.
std::string VanguardInGameUI::CurrentBattleId() const {
    const VanguardActiveMatch* match = _vanguardManager ? _vanguardManager->CurrentMatch() : nullptr;
    return match ? match->battleId : std::string();
}

std::vector<int32_t> VanguardInGameUI::MatchStageIds() const {
    return _vanguardManager ? _vanguardManager->GetMatchStageIds() : std::vector<int32_t>{};
}

// ---- a round's start ----

engine::Task<bool> VanguardInGameUI::StartVanguardWaveAsync(int32_t startRound) {
    auto enemies = Managers::Find<EnemyManager>();
    if (enemies) {
        // New spawns are stopped before the snakes are cleared, so that none can join the half in
        // between.
        enemies->StopWaveSpawn();
        enemies->ClearPlayerSnakesForRound();
    }
    // startRound counts from 1 and the list from 0: round 3 reads index 2. The max keeps a round
    // of 0 or less from turning into a huge index in the cast.
    const int32_t stageId = StageOfRound(MatchStageIds(), static_cast<size_t>(std::max(0, startRound - 1)));
    const std::vector<int32_t> snakeIds = VanguardStagePlayService::GetStageEnemyIds(stageId);
    // Set before the opponent's spawn at the end of this method, which is handed no ids of its
    // own.
    VanguardOpponentField::SetRoundSnakeIds(&snakeIds);
    // The gate has to be open before the first snake spawns, because OnSnakeReady ignores a report
    // to a closed gate and that snake would set off alone.
    VanguardSnakeStartGate::BeginForRound(&snakeIds);
    if (auto chips = Managers::Find<ChipEffectManager>()) {
        VanguardChipService* mine = _vanguardManager ? _vanguardManager->ChipService() : nullptr;
        const VanguardActiveMatch* match = _vanguardManager ? _vanguardManager->CurrentMatch() : nullptr;
        chips->SetVanguardChipContext(mine ? &mine->GetAllEquippedChips() : nullptr,
                                      match ? &match->opponentChips : nullptr);
    }
    const StageDataSO* built = co_await VanguardStagePlayService::BuildStageDataAsync(stageId);
    // The gate is already open at this point; with no snake to come, its watchdog closes it.
    if (!built) co_return false;
    // A duel round has no waves: its snakes are spawned below, on both halves.
    StageDataSO stage = *built;
    // Only the local copy loses its waves; the data behind the built pointer stays whole.
    stage.waveIDs.clear();
    BaseEnemyController::SetGlobalStageResistances(&stage.enemyResist, &stage.enemyResistRate);
    StageEventData start;
    start.StageData = &stage;  // the stage manager keeps its own copy
    EventManager::Dispatch(GameEventType::InGameStartRequested, start);
    // The opponent's half is spawned even when the own half failed, and the round counts as
    // started only if both succeeded. Without an enemy manager the own half counts as failed.
    const bool own = enemies ? co_await enemies->RespawnPlayerSnakesAsync(snakeIds) : false;
    const bool opponent = co_await VanguardOpponentField::SpawnOpponentRoundSnakesAsync();
    co_return own&& opponent;
}

engine::Task<bool> VanguardInGameUI::TrySpawnResumedRoundUnitsAsync() {
    for (int attempt = 1; attempt <= ROUND_TRANSITION_MAX_ATTEMPTS; ++attempt) {
        try {
            if (auto spawns = Managers::Find<UnitSpawnManager>()) {
                // _currentRound holds the last decided round, so the one being resumed is the
                // next: after round 2, the units of round 3 are placed.
                co_await spawns->SpawnVanguardRoundUnitsAsync(_currentRound + 1);
                co_await spawns->RespawnOpponentRoundUnitsAsync(VanguardOpponentField::FieldOffset());
            }
            // Reached when nothing threw, which includes having no spawn manager; an exception is
            // the only sign of failure in this loop.
            co_return true;
        } catch (const engine::TaskCanceled&) {
            throw;
        } catch (const std::exception& error) {
            engine::Log::Warn("the resumed round's units were not placed: {}", error.what());
        }
        if (attempt == 1) co_await engine::RealDelayMs(ROUND_TRANSITION_RETRY_DELAY_MS);
    }
    co_return false;
}

// ---- a round's decision ----

engine::Task<> VanguardInGameUI::OnRoundDecidedAsync(int32_t round, bool selfWon) {
    // Set before the first await, so that a forfeit or an abort turns back while the round is
    // being closed. It is cleared below once the next round is set up; on the way to the match's
    // end it stays set.
    _roundBusy = true;
    _currentRound = round;
    // Index i stands for round i + 1, and BuildRoundResultData numbers the rounds by that order.
    _roundSelfWon.push_back(selfWon);
    ++(selfWon ? _selfScore : _opponentScore);
    if (auto spawns = Managers::Find<UnitSpawnManager>()) spawns->ForceStopAllUnitActions();
    VanguardDamageTracker::CommitRound(round, selfWon);
    VanguardAnalytics::RoundEnd(CurrentBattleId(), round, selfWon, _battleElapsed);
    // The speed is read before the clock is stopped, so that the next round can start at the same
    // speed.
    const float timeScale = engine::Time::Scale();
    engine::Time::SetScale(0);
    if (_touchBlocker) _touchBlocker->SetActive(true);
    // A throw outside the transition's tries ends the match as it stands rather than leaving the
    // battle paused and busy for good.
    bool open = false;
    try {
        if (_roundResultBanner)
            co_await _roundResultBanner->ShowRoundResultAsync(round, selfWon, _selfScore, _opponentScore);
        ShowRoundScore();
        // The scores already include this round. If three wins were needed, 2-1 would go on and
        // 3-1 would end the match; the last round ends it at any score.
        open = _selfScore < VANGUARD_WIN_ROUND_COUNT && _opponentScore < VANGUARD_WIN_ROUND_COUNT &&
               round < VANGUARD_ROUND_COUNT;
        if (open && _vanguardManager)
            _vanguardManager->ReportRoundClearAsync(_selfScore, _opponentScore, _roundSelfWon);
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the duel round's decision failed, the match ends as it stands: {}", error.what());
        open = false;
    }
    if (!open) {
        co_await FinalizeMatchEndAsync();
        co_return;
    }
    // Each try runs the whole transition from its start. When the tries run out, the match is
    // settled with the score reached so far.
    for (int attempt = 1; attempt <= ROUND_TRANSITION_MAX_ATTEMPTS; ++attempt) {
        if (co_await TryRoundTransitionAsync(round)) {
            engine::Time::SetScale(timeScale);
            if (_touchBlocker) _touchBlocker->SetActive(false);
            ResetRoundClock();
            // The old round's bonus cards go before the new ones are granted, otherwise the
            // clearing could take the new ones with it.
            if (_vanguardManager) _vanguardManager->ClearRoundBonusCards();
            GrantRoundStartCardsAsync().Forget();
            _roundBusy = false;
            co_return;
        }
        // This has to be a wait in real time, as the game clock stands at 0 here.
        if (attempt == 1) co_await engine::RealDelayMs(ROUND_TRANSITION_RETRY_DELAY_MS);
    }
    co_await FinalizeMatchEndAsync();
}

// Turns an exception from the transition into false, which is what the loop in OnRoundDecidedAsync
// tries again on.
engine::Task<bool> VanguardInGameUI::TryRoundTransitionAsync(int32_t round) {
    try {
        co_await RunRoundTransitionAsync(round);
        co_return true;
    } catch (const engine::TaskCanceled&) {
        // A cancellation is passed on and not counted as a failed try, so that a cancelled match
        // is not set up again.
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the duel's next round did not start: {}", error.what());
        co_return false;
    }
}

// Sets up round + 1 and reports failure by throwing. A second try repeats all of it, so each step
// added here must bear being run twice.
engine::Task<> VanguardInGameUI::RunRoundTransitionAsync(int32_t round) {
    auto spawns = Managers::Find<UnitSpawnManager>();
    if (spawns) spawns->ForceStopAllUnitActions();
    if (auto pools = Managers::Find<ObjectPoolManager>()) pools->ReturnAllActiveProjectiles();
    // The finished round counts from 1 and the list from 0, so the finished round's number is the
    // next one's index: after round 1, index 1 is the second stage.
    const int32_t stageId = StageOfRound(MatchStageIds(), static_cast<size_t>(round));
    const std::vector<int32_t> snakeIds = VanguardStagePlayService::GetStageEnemyIds(stageId);
    if (const StageDataSO* stage = co_await VanguardStagePlayService::BuildStageDataAsync(stageId))
        BaseEnemyController::SetGlobalStageResistances(&stage->enemyResist, &stage->enemyResistRate);
    // The snakes come first: a respawn that falls short throws before any unit of the next round
    // is placed.
    if (!co_await VanguardOpponentField::ResetRoundAndRespawnAsync(snakeIds))
        throw std::runtime_error(
            fmt::format("[VanguardInGameUI] 라운드 전환 스네이크 재스폰 미달(R{}->R{}, stage={})", round,
                        round + 1, stageId));
    if (spawns) {
        co_await spawns->SpawnVanguardRoundUnitsAsync(round + 1);
        co_await spawns->RespawnOpponentRoundUnitsAsync(VanguardOpponentField::FieldOffset());
    }
}

// ---- the match's end ----

engine::Task<> VanguardInGameUI::FinalizeMatchEndAsync() {
    if (_loadingPanel) _loadingPanel->SetActive(true);
    if (_vanguardManager) _vanguardManager->StopFastAutoProgress();
    // Cleared until the server has answered, so that a throw before the answer counts as a
    // settlement that was not taken.
    bool settled = !_vanguardManager;
    try {
        co_await PlayMatchEndSequenceAsync();
        if (engine::Ref<VanguardManager> vanguard = _vanguardManager) {
            // The answer is stored before the reroll of the stages is awaited, so a reroll that
            // throws does not turn a taken settlement into the error toast.
            settled = co_await vanguard->SettleBattleResultAsync(_selfScore, _opponentScore, false,
                                                                 IsComebackWin(_selfScore, _opponentScore));
            co_await vanguard->RerollMatchStagesAsync();
        }
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the duel's end did not settle: {}", error.what());
    }
    if (_loadingPanel) _loadingPanel->SetActive(true);
    ShowResultPopup();
    // A settlement the server did not take is told over the result, so that the victory shown is
    // not taken for a recorded one.
    if (!settled)
        ToastManager::ShowToast(LocalizationManager::GetLocalizedText("server_response_error"), kToastSeconds,
                                ToastType::Default);
    VanguardOpponentField::Clear();
}

engine::Task<> VanguardInGameUI::PlayMatchEndSequenceAsync() {
    if (_matchEndClash)
        co_await _matchEndClash->PlayAsync(_selfData, _opponentData, _selfScore, _opponentScore,
                                           _selfScore > _opponentScore);
}

void VanguardInGameUI::ShowResultPopup() {
    // A level score counts as a loss.
    const bool isWin = _selfScore > _opponentScore;
    VanguardGameResultData result;
    if (VanguardManager* vanguard = _vanguardManager.Get()) {
        // Building the result also makes the grants, so a second call for the same match would
        // grant again.
        result.rewards = vanguard->GrantMatchClearReward();
        for (const auto& reward : vanguard->GrantDuelReward(isWin, _isDuelMatch))
            result.rewards.push_back(reward);
        if (isWin) vanguard->GrantMatchPassXpOnWin();
        result.extraRewardCurrent = vanguard->GetExtraRewardCount();
    }
    result.isWin = isWin;
    result.selfScore = _selfScore;
    result.opponentScore = _opponentScore;
    result.self = ToResultSummary(&_selfData);
    result.opponent = ToResultSummary(&_opponentData);
    // ToResultSummary leaves the chips empty, so the opponent's are added here from their own
    // list.
    result.opponent.chips = _opponentChips;
    result.extraRewardMax = VanguardManager::ExtraRewardMax;
    result.rounds = BuildRoundResultData();
    if (auto ui = UIManager::Find())
        ScreenRegistry::ShowByName("VanguardGameResultUI", UIParams{std::move(result)});
}

VanguardPlayerSummary VanguardInGameUI::ToResultSummary(const VanguardDuelOpponent* record) {
    VanguardPlayerSummary summary;
    if (!record) return summary;
    summary.nickName = record->nickName;
    summary.profileIcon = record->profileIcon;
    summary.profileFrame = record->profileFrame;
    summary.appliedPassType = record->appliedPassType;
    summary.attack = record->attack;
    summary.chipCount = record->chipCount;
    summary.tier = record->tier;
    summary.medalCount = record->medalCount;
    return summary;
}

std::vector<VanguardResultRoundData> VanguardInGameUI::BuildRoundResultData() const {
    std::vector<VanguardResultRoundData> rounds;
    for (size_t i = 0; i < _roundSelfWon.size(); ++i) {
        const auto number = static_cast<int32_t>(i + 1);
        VanguardResultRoundData round;
        // A round without committed damage, such as one booked by a forfeit, keeps the defaults:
        // zero damage and no units.
        if (const VanguardResultRoundData* committed = VanguardDamageTracker::GetCommittedRound(number))
            round = *committed;
        // Written after the copy, so that the number and the winner follow _roundSelfWon whatever
        // the tracker stored.
        round.roundNumber = number;
        round.selfWon = _roundSelfWon[i];
        rounds.push_back(std::move(round));
    }
    return rounds;
}

// ---- leaving early ----

engine::Task<> VanguardInGameUI::AbortMatchNoResultAsync() {
    // Turns back while a round is being closed or once the match has begun to end. The flag is not
    // cleared afterwards, so a second abort or a later forfeit does nothing.
    if (_roundBusy) co_return;
    _roundBusy = true;
    if (_loadingPanel) _loadingPanel->SetActive(true);
    if (_touchBlocker) _touchBlocker->SetActive(true);
    if (_vanguardManager) _vanguardManager->StopFastAutoProgress();
    VanguardOpponentField::Clear();
    if (_vanguardManager) _vanguardManager->MarkBattleAbortedNoResult(CurrentBattleId());
    // Whatever speed the battle ran at, or if it stood still, the lobby starts at normal speed.
    engine::Time::SetScale(1);
    // Read before the lobby loads. Nothing after the load touches a member, so the rest does not
    // depend on this HUD outliving its scene; keep it so when adding steps.
    const bool hasScreens = static_cast<bool>(UIManager::Find());
    if (engine::Ref<SceneManager> scenes = Managers::Find<SceneManager>())
        co_await scenes->LoadLobbySceneAsync();
    if (hasScreens) ScreenRegistry::ShowByName("VanguardLobbyUI");
    ToastManager::ShowToast(
        LocalizationManager::GetLocalizedTextFormat("retry_after_seconds", kRetryAfterSeconds), kToastSeconds,
        ToastType::Default);
}

engine::Task<> VanguardInGameUI::ForfeitMatchAsync() {
    if (_roundBusy) co_return;
    _roundBusy = true;
    // The rounds left are booked as losses until the opponent has the wins needed or all rounds
    // are recorded. If three wins were needed, an opponent on 1 would be given two more.
    while (_opponentScore < VANGUARD_WIN_ROUND_COUNT &&
           _roundSelfWon.size() < static_cast<size_t>(VANGUARD_ROUND_COUNT)) {
        ++_opponentScore;
        _roundSelfWon.push_back(false);
    }
    _currentRound = VANGUARD_ROUND_COUNT;
    ShowRoundScore();
    engine::Time::SetScale(0);
    if (_touchBlocker) _touchBlocker->SetActive(true);
    // A forfeit ends like a played match, so the filled-up score is what gets settled and shown.
    co_await FinalizeMatchEndAsync();
}

}  // namespace cb
