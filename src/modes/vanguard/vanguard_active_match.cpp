// The match being played: built from the server's opponent, resumed from an unfinished battle,
// reported round by round and settled; the settled standing reaches the save record only once the
// tier progress popup has been shown.
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/tasks/dropped_answer.h"
#include "engine/values/enum_names.h"
#include "engine/values/invariant_text.h"
#include "modes/vanguard/vanguard_analytics.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_tier_ladder.h"
#include "server/server_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/server_loading_popup_ui.h"

namespace cb {

// Carries one battle through _currentMatch: building fills it, round reports read its battleId,
// and a successful settlement turns the outcome into _pendingTierProgress and _pendingResultData
// and clears it. PlayTierProgressAndCommitAsync consumes that pair, so it has work only after
// SettleBattleResultAsync has returned true. An empty battleId blocks both reporting and settling.
// A match built without an opponent record keeps the default opponent and an empty-handed loadout,
// and still carries its mode, id and seed.
VanguardActiveMatch VanguardManager::BuildActiveMatch(EVanguardMode mode, const std::string& battleId,
                                                      int64_t seed,
                                                      const std::optional<VanguardOpponentDto>& dto,
                                                      const std::string& disguiseSeedKey) {
    VanguardActiveMatch match;
    match.mode = mode;
    match.battleId = battleId;
    match.matchSeed = seed;
    if (dto) {
        VanguardDuelOpponent& o = match.opponent;
        o.nickName = DisguiseOwnLiveCloneNickname(dto->displayNickname, dto->cloneType, disguiseSeedKey);
        o.profileIcon = dto->profileIcon;
        o.profileFrame = dto->profileBorder;
        o.tier = dto->tier;
        o.attack = dto->atk;
        o.chipCount = dto->chipCount;
        // The medals are counted from the score inside the tier's division, so dto->score is
        // converted first rather than passed on as it stands.
        const auto tier = static_cast<EVanguardTier>(dto->tier);
        o.medalCount =
            VanguardTierMath::GetFilledMedals(tier, VanguardTierMath::GetScoreInDivision(tier, dto->score));
        // The shuffle takes the match seed, so a resumed battle passes in the same seed it was
        // given by the server.
        match.opponentLoadout =
            IsOwnLiveClone(dto) ? ShuffleOwnCloneRounds(dto->loadout, seed) : dto->loadout;
    }
    // Parsed from the match's own loadout, not from the record's, so the chips follow the round
    // order after a shuffle.
    match.opponentChips = ParseOpponentChips(match.opponentLoadout);
    return match;
}

void VanguardManager::ReconcilePendingBattle(const std::optional<VanguardPendingBattleDto>& pending) {
    // Dropped before the checks, so each early return leaves nothing to resume. Those returns do
    // not touch _currentMatch.
    _hasResumableBattle = false;
    if (!pending || pending->battleId.empty() || _abortedResumeBattleIds.count(pending->battleId)) return;
    const EVanguardMode mode = pending->IsDuelBattle() ? EVanguardMode::Duel : EVanguardMode::Match;
    // The battle id doubles as the disguise key, so each resume of one battle asks for the
    // nickname with the same key.
    _currentMatch =
        BuildActiveMatch(mode, pending->battleId, pending->matchSeed, pending->opponent, pending->battleId);
    // BuildActiveMatch does not set the progress; without this step the battle would resume with
    // no rounds recorded.
    _currentMatch->roundProgress = pending->roundProgress;
    _hasResumableBattle = true;
}

// Remembers a battle that ended without a result, so that ReconcilePendingBattle skips it when the
// server still lists it as pending. Marking the same id twice changes nothing.
void VanguardManager::MarkBattleAbortedNoResult(const std::string& battleId) {
    if (!battleId.empty()) _abortedResumeBattleIds.insert(battleId);
}

namespace {

// Takes the request by value because the task is forgotten by its caller: the coroutine must own
// the data while it waits for the server.
engine::Task<> SendRoundClearAsync(VanguardRoundClearRequest request) {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    try {
        co_await server->VanguardRoundClearAsync(std::move(request));
    } catch (const engine::TaskCanceled&) {
        // Cancellation is passed on before the general handler below can swallow it as a lost
        // report.
        throw;
    } catch (const std::exception&) {
        // A lost report changes nothing: the next report or the settlement carries the totals.
    }
}

}  // namespace

// Sends the running totals, not the change since the last report, and does not wait for an answer.
// The roundSelfWon list is moved into the request.
void VanguardManager::ReportRoundClearAsync(int32_t myRoundWins, int32_t oppRoundWins,
                                            std::vector<bool> roundSelfWon) {
    if (!_currentMatch || _currentMatch->battleId.empty() || !GetManager<ServerManager>()) return;
    VanguardRoundClearRequest request;
    request.battleId = _currentMatch->battleId;
    request.myRoundWins = myRoundWins;
    request.oppRoundWins = oppRoundWins;
    request.progress.roundSelfWon = std::move(roundSelfWon);
    SendRoundClearAsync(std::move(request)).Forget();
}

// Returns true only when the server accepted the result. On false the match and the pending pair
// stay as they were, so the same battle can be submitted again.
engine::Task<bool> VanguardManager::SettleBattleResultAsync(int32_t myRoundWins, int32_t oppRoundWins,
                                                            bool swift, bool comeback) {
    engine::Ref<ServerManager> server = GetManager<ServerManager>();
    if (!_rankService || !_currentMatch || _currentMatch->battleId.empty() || !server) co_return false;
    VanguardBattleResultRequest request;
    request.battleId = _currentMatch->battleId;
    request.matchResult = {myRoundWins, oppRoundWins};
    request.swift = swift;
    request.comeback = comeback;
    ServerReply<VanguardBattleResultResponse> reply;
    ServerLoadingPopupUI::Show(LocalizationManager::GetLocalizedText("battle_result"));
    try {
        reply = co_await server->SubmitVanguardBattleResultAsync(request);
    } catch (...) {
        // Hidden here as well, because an exception or a cancellation would otherwise leave the
        // loading popup on screen.
        ServerLoadingPopupUI::Hide();
        throw;
    }
    ServerLoadingPopupUI::Hide();
    if (!reply || reply->hasError || !reply->data) co_return false;
    const VanguardBattleResultResponse& result = *reply->data;
    // The save record still holds the standing from before the battle, since it is updated only in
    // PlayTierProgressAndCommitAsync. Without a save record the tier counts as 0.
    const int32_t tierBefore = _saveData ? _saveData->currentTier : 0;
    VanguardAnalytics::Battle(request.battleId, &result, myRoundWins, oppRoundWins, swift, comeback);
    VanguardAnalytics::ScoreSettle(request.battleId, engine::EnumName(_currentMatch->mode), tierBefore,
                                   &result);
    // Any other value, an empty one included, means no tier change event.
    if (result.tierChanged == "UP" || result.tierChanged == "DOWN")
        VanguardAnalytics::TierChange(tierBefore, result.newTier, 0);
    VanguardTierProgressData progress;
    progress.prevTier = _saveData ? _saveData->currentTier : 0;
    progress.prevPoints = _saveData ? _saveData->currentPoints : 0;
    progress.newTier = result.newTier;
    progress.newPoints = result.scoreInDivision;
    progress.scoreEntries = ToScoreEntries(result.scoreBreakdown, result.winStreak);
    // A multiplier of 1 or a missing breakdown is an ordinary score; 2 sets the flag.
    progress.isDoubleScore = result.scoreBreakdown && result.scoreBreakdown->dualMultiplier > 1;
    _pendingTierProgress = std::move(progress);
    _pendingResultData = result;
    // Cleared last, after the events above have read the mode. A second settlement call then
    // returns false.
    _currentMatch.reset();
    co_return true;
}

// Builds the popup's rows in a fixed order and drops those worth 0. With baseScore 30, comebackWin
// 10, winStreakBonus 5 and a streak of 3, the result is victory 30, comeback_victory 10 and
// win_streak_count 5 with count 3. Only the streak row carries a count.
std::vector<VanguardScoreEntry> VanguardManager::ToScoreEntries(
    const std::optional<VanguardScoreBreakdown>& b, int32_t winStreak) {
    std::vector<VanguardScoreEntry> entries;
    if (!b) return entries;
    const VanguardScoreEntry rows[] = {{"victory", b->baseScore, 0},
                                       {"overwhelming_victory", b->swiftWin, 0},
                                       {"comeback_victory", b->comebackWin, 0},
                                       {"win_streak_count", b->winStreakBonus, winStreak},
                                       {"defeat", b->lossPenalty, 0}};
    for (const VanguardScoreEntry& row : rows)
        if (row.amount != 0) entries.push_back(row);
    return entries;
}

engine::Task<> VanguardManager::PlayTierProgressAndCommitAsync() {
    // Without a UI manager the pending pair is left in place, so a later call can still show and
    // commit it.
    if (!_pendingTierProgress || !_pendingResultData || !UIManager::Find()) co_return;
    VanguardTierProgressData progress = std::move(*_pendingTierProgress);
    const VanguardBattleResultResponse result = std::move(*_pendingResultData);
    // Moving out of an optional leaves it engaged, so both are reset by hand. Doing so before the
    // first wait makes a second call during the popup return at once.
    _pendingTierProgress.reset();
    _pendingResultData.reset();
    bool shown = false;
    engine::Task<> closed = engine::AwaitAnswer([&](engine::Answer<> answer) {
        progress.onClosed = answer;
        shown = ScreenRegistry::ShowIfBuilt("VanguardTierProgressPopup", UIParams{std::move(progress)});
    });
    // The popup holds the answer that completes this task. If it was not shown, nobody would give
    // that answer and waiting would never end, so the standing is committed straight away.
    if (shown) co_await closed;
    if (_rankService)
        co_await _rankService->UpdateFromServerAsync(result.newTier, result.scoreInDivision, result.chaos,
                                                     result.chaosCapped, result.winStreak, result.loseStreak,
                                                     result.newTier);
    VanguardAnalytics::FlushCurrencyFlow();
}

// Returns the server's ranking and keeps the player's own rank in _lastKnownMyRank, which a failed
// request leaves unchanged. With showError set, a failure raises a toast, with the reply's code if
// there was a reply. A missing server manager returns empty without a toast.
engine::Task<std::optional<VanguardRankResponse>> VanguardManager::GetRankAsync(bool showError) {
    engine::Ref<ServerManager> server = GetManager<ServerManager>();
    if (!server) co_return std::nullopt;
    ServerReply<VanguardRankResponse> reply = co_await server->GetVanguardRankAsync();
    if (reply && !reply->hasError && reply->data) {
        _lastKnownMyRank = reply->data->myRank;
        co_return *reply->data;
    }
    if (showError) ShowVanguardErrorToast(reply ? std::optional<int32_t>(reply->code) : std::nullopt);
    co_return std::nullopt;
}

}  // namespace cb
