// The two ways to a duel match: a server-picked opponent, or a duel offer of three candidates
// bought with a duel token, refreshed and confirmed; and the stage ids the next match plays on.
#include <algorithm>

#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "core/events/event_manager.h"
#include "core/events/game_event_type.h"
#include "core/text/localization_manager.h"
#include "engine/values/invariant_text.h"
#include "modes/vanguard/vanguard_analytics.h"
#include "modes/vanguard/vanguard_manager.h"
#include "server/server_manager.h"
#include "ui/popups/server_loading_popup_ui.h"

namespace cb {

namespace {

// Tokens taken for one newly bought, full offer; refreshing and confirming in this file take none.
constexpr int32_t kDuelTokenCost = 1;
// An offer with fewer candidates than this is still stored and returned, but StartDuelAsync takes
// no token for it.
constexpr size_t kFullOffer = 3;
constexpr int32_t kStaleOfferCode = 7211;

// Three things must hold: a reply came, it carries no error flag and it has data. Callers
// dereference reply->data right after this test.
template <typename T>
bool Succeeded(const ServerReply<T>& reply) {
    return reply && !reply->hasError && reply->data;
}

// Empty when no reply came at all, which keeps a lost call apart from a reply whose code happens
// to be 0.
template <typename T>
std::optional<int32_t> CodeOf(const ServerReply<T>& reply) {
    return reply ? std::optional<int32_t>(reply->code) : std::nullopt;
}

// The waiting popup stays up for the call only, also when the call throws.
struct WaitingPopup {
    explicit WaitingPopup(const char* key) {
        ServerLoadingPopupUI::Show(LocalizationManager::GetLocalizedText(key));
    }
    ~WaitingPopup() { ServerLoadingPopupUI::Hide(); }
    // A copy would hide the popup when it is destroyed, while the first object's call may still be
    // waiting.
    WaitingPopup(const WaitingPopup&) = delete;
    WaitingPopup& operator=(const WaitingPopup&) = delete;
};

}  // namespace

// ---- the next match's stages ----

bool VanguardManager::AreStageIdsInValidRange(const std::vector<int32_t>& ids) {
    // Both bounds are valid ids. An empty list passes too, so GetMatchStageIds tests for emptiness
    // on its own.
    return std::none_of(ids.begin(), ids.end(),
                        [](int32_t id) { return id < kFirstStageId || id > kLastStageId; });
}

// Three distinct ids by an unseeded draw, or the forced stage three times.
std::vector<int32_t> VanguardManager::RollStageIds() const {
    return VanguardStagePlayService::RollStageIds();
}

// Changes the record in memory only; each caller saves afterwards.
void VanguardManager::RollMatchStageIdsIntoSave() {
    if (_saveData) _saveData->matchStageIds = RollStageIds();
}

// Repeated calls give the same stages, because a roll is stored and reused until a reroll replaces
// it. The result is empty when there is no save record.
std::vector<int32_t> VanguardManager::GetMatchStageIds() {
    if (!_saveData) return {};
    // One id out of range discards the whole stored list, and all the stages are rolled anew.
    if (!_saveData->matchStageIds.empty() && AreStageIdsInValidRange(_saveData->matchStageIds))
        return _saveData->matchStageIds;
    RollMatchStageIdsIntoSave();
    Save();
    return _saveData->matchStageIds;
}

// Replaces the stored ids even when they are still valid, and finishes only after the save has
// been awaited.
engine::Task<> VanguardManager::RerollMatchStagesAsync() {
    if (!_saveData) co_return;
    RollMatchStageIdsIntoSave();
    co_await SaveDataAsync();
}

// The forced stage is set before the roll, because the roll reads it. It is set even without a
// save record, and a negative id such as -1 is passed on as 0.
void VanguardManager::DebugForceMatchStage(int32_t stageId) {
    VanguardStagePlayService::SetDebugForcedStageId(stageId < 0 ? 0 : stageId);
    if (!_saveData) return;
    RollMatchStageIdsIntoSave();
    Save();
}

// Collects the enemies of the match's stages in the order they are first met: stages listing 5, 7
// and 7, 9 give 5, 7, 9. Asking for the stages may itself roll and save them.
std::vector<int32_t> VanguardManager::GetMatchEnemyIds() {
    std::vector<int32_t> enemies;
    for (int32_t stage : GetMatchStageIds())
        for (int32_t id : VanguardStagePlayService::GetStageEnemyIds(stage))
            if (std::find(enemies.begin(), enemies.end(), id) == enemies.end()) enemies.push_back(id);
    return enemies;
}

// ---- a server-picked match ----

engine::Task<std::optional<VanguardActiveMatch>> VanguardManager::FindMatchAsync() {
    engine::Ref<ServerManager> server = GetManager<ServerManager>();
    if (!server) co_return std::nullopt;
    VanguardMatchFindRequest request;
    request.atk = MyAtk();
    // Season id and tier are read once before the wait, so the request event and the later result
    // or failure event carry the same values even if the rank changes meanwhile.
    const std::string seasonId = AnalyticsSeasonId();
    const int32_t tier = _rankService ? static_cast<int32_t>(_rankService->Tier()) : 0;
    // Both streaks are logged as 0 unless the rank service and the save record are both present.
    VanguardAnalytics::MatchRequest(seasonId, tier, request.atk.value_or(0), 0,
                                    _rankService && _saveData ? _saveData->winStreak : 0,
                                    _rankService && _saveData ? _saveData->loseStreak : 0);
    // Declared outside the block so that the reply outlives the popup, which closes at the block's
    // end, before a toast is shown or the match is built.
    ServerReply<VanguardMatchFindResponse> reply;
    {
        WaitingPopup waiting("vanguard_matching");
        reply = co_await server->VanguardMatchFindAsync(request);
    }
    if (!Succeeded(reply)) {
        // A missing reply is logged as code 0, while the toast is still given the empty value. The
        // previous _currentMatch stays as it was.
        VanguardAnalytics::MatchFail(seasonId, tier, CodeOf(reply).value_or(0), 0);
        ShowVanguardErrorToast(CodeOf(reply));
        co_return std::nullopt;
    }
    const VanguardMatchFindResponse& found = *reply->data;
    // There is no chosen candidate here, so the battle id goes in the place where ConfirmDuelAsync
    // passes the candidate's id.
    _currentMatch = BuildActiveMatch(EVanguardMode::Match, found.battleId, found.matchSeed, found.opponent,
                                     found.battleId);
    VanguardAnalytics::MatchResult(seasonId, tier, request.atk.value_or(0), &found);
    co_return _currentMatch;
}

// ---- duels ----

engine::Task<std::optional<VanguardDuelStartResponse>> VanguardManager::StartDuelAsync() {
    engine::Ref<ServerManager> server = GetManager<ServerManager>();
    if (!server) co_return std::nullopt;
    ServerReply<VanguardDuelStartResponse> reply = co_await server->VanguardDuelStartAsync();
    if (!Succeeded(reply)) {
        ShowVanguardErrorToast(CodeOf(reply));
        co_return std::nullopt;
    }
    const VanguardDuelStartResponse offer = *reply->data;
    VanguardAnalytics::DuelOpen(&offer, false);
    // The offer is stored before the token is spent, so the charge comes only once this step has
    // finished.
    co_await PersistPendingDuelAsync(offer.duelId, offer.refreshLeft, offer.candidates);
    // A resumed offer, or one the server could not fill, was paid for already or costs nothing.
    if (!offer.resumed && offer.candidates.size() >= kFullOffer) SpendDuelToken(kDuelTokenCost);
    co_return offer;
}

// The id is taken by value because the coroutine still needs it after the server call. The
// refreshed offer replaces the stored one under the id the reply names, and no token is spent.
engine::Task<std::optional<VanguardDuelRefreshResponse>> VanguardManager::RefreshDuelAsync(
    std::string duelId) {
    engine::Ref<ServerManager> server = GetManager<ServerManager>();
    if (!server) co_return std::nullopt;
    ServerReply<VanguardDuelRefreshResponse> reply =
        co_await server->VanguardDuelRefreshAsync(VanguardDuelIdRequest{duelId});
    if (!Succeeded(reply)) {
        ShowVanguardErrorToast(CodeOf(reply));
        co_return std::nullopt;
    }
    const VanguardDuelRefreshResponse offer = *reply->data;
    VanguardAnalytics::DuelRefresh(duelId);
    co_await PersistPendingDuelAsync(offer.duelId, offer.refreshLeft, offer.candidates);
    co_return offer;
}

engine::Task<std::optional<VanguardActiveMatch>> VanguardManager::ConfirmDuelAsync(std::string duelId,
                                                                                   std::string candidateId,
                                                                                   int32_t winPointsPreview) {
    engine::Ref<ServerManager> server = GetManager<ServerManager>();
    if (!server) co_return std::nullopt;
    ServerReply<VanguardDuelConfirmResponse> reply =
        co_await server->VanguardDuelConfirmAsync(VanguardDuelConfirmRequest{duelId, candidateId});
    if (!Succeeded(reply)) {
        // The pending offer is left in place on failure, since it is cleared only after a
        // confirmed reply.
        ShowVanguardErrorToast(CodeOf(reply));
        // A stale offer: the server's state is taken again, quietly.
        if (reply && reply->code == kStaleOfferCode) co_await EnterSeasonAsync(true);
        co_return std::nullopt;
    }
    ClearPendingDuel();
    const VanguardDuelConfirmResponse& confirmed = *reply->data;
    _currentMatch = BuildActiveMatch(EVanguardMode::Duel, confirmed.battleId, confirmed.matchSeed,
                                     confirmed.opponent, candidateId);
    // The win points come from the caller's preview, not from the confirm reply, and overwrite
    // what the built match holds.
    _currentMatch->opponent.winPoint = winPointsPreview;
    const int32_t myTier = _rankService ? static_cast<int32_t>(_rankService->Tier()) : 0;
    // When the reply names no opponent, the player's own tier is logged in its place.
    VanguardAnalytics::DuelSelect(duelId, myTier, confirmed.opponent ? confirmed.opponent->tier : myTier,
                                  winPointsPreview);
    co_return _currentMatch;
}

engine::Task<bool> VanguardManager::AbandonDuelAsync(std::string duelId) {
    engine::Ref<ServerManager> server = GetManager<ServerManager>();
    if (!server) co_return false;
    ServerReply<VanguardEmptyResponse> reply =
        co_await server->VanguardDuelAbandonAsync(VanguardDuelIdRequest{duelId});
    // Succeeded is not used here because it also asks for data, and this call counts as done
    // without any.
    if (!reply || reply->hasError) {
        ShowVanguardErrorToast(CodeOf(reply));
        co_return false;
    }
    VanguardAnalytics::DuelAbandon(duelId);
    const VanguardPendingDuelData* stored = PendingDuel();
    // Clears only when the abandoned id is the current or the stored one, so giving up an older
    // duel leaves a newer offer alone.
    if (_currentDuelId == duelId || (stored && stored->duelId == duelId)) ClearPendingDuel();
    co_return true;
}

engine::Task<bool> VanguardManager::AbandonCurrentDuelAsync() {
    // Having no current duel counts as success, and the server is not asked.
    if (_currentDuelId.empty()) co_return true;
    // The id is copied into the callee's parameter, so clearing _currentDuelId in there does not
    // change the id it works with.
    co_return co_await AbandonDuelAsync(_currentDuelId);
}

engine::Task<> VanguardManager::PersistPendingDuelAsync(std::string duelId, int32_t refreshLeft,
                                                        std::vector<VanguardDuelCandidate> candidates) {
    // The current id is set even without a save record; storing the offer and sending the event
    // both need one. The event goes out after the save has been awaited.
    _currentDuelId = duelId;
    if (!_saveData) co_return;
    _saveData->pendingDuel =
        VanguardPendingDuelData{duelId, refreshLeft, VanguardPendingDuelCandidate::FromServer(candidates)};
    co_await SaveDataAsync();
    EventManager::Dispatch(GameEventType::VanguardDuelStateChanged);
}

void VanguardManager::ClearPendingDuel() {
    _currentDuelId.clear();
    // With nothing stored there is no save and no event, so repeated calls cost nothing. The
    // current id is emptied either way.
    if (!_saveData || !_saveData->pendingDuel) return;
    _saveData->pendingDuel.reset();
    Save();
    EventManager::Dispatch(GameEventType::VanguardDuelStateChanged);
}

engine::Task<> VanguardManager::ReconcilePendingDuelAsync(std::optional<VanguardPendingDuelDto> serverPending,
                                                          std::string serverDuelState) {
    // The server's own offer wins and overwrites the stored one. Without an offer, a waiting state
    // keeps the stored duel and takes the current id from it, or empties the id if none is stored.
    // Any other state drops the stored duel.
    if (serverPending && !serverPending->duelId.empty()) {
        co_await PersistPendingDuelAsync(serverPending->duelId, serverPending->refreshLeft,
                                         serverPending->candidates);
    } else if (engine::EqualsIgnoreCase(serverDuelState, "WAITING")) {
        const VanguardPendingDuelData* stored = PendingDuel();
        _currentDuelId = stored ? stored->duelId : std::string();
    } else {
        ClearPendingDuel();
    }
}

}  // namespace cb
