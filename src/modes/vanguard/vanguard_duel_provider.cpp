/*
 * Fetches duel candidates through the manager and turns them into the opponents a selection shows.
 * RequestChoicesAsync chooses by the shared state: no duel id starts or resumes an offer, an id
 * with redraws left asks for a redraw, and otherwise there is no list. The coroutines take the
 * manager reference and the state pointer by value, so a request in flight can still write its
 * result after the provider is gone. A challenge needs the duel id that an earlier request stored.
 */
#include "modes/vanguard/vanguard_duel_provider.h"

#include <cmath>

#include "modes/vanguard/vanguard_manager.h"

namespace cb {

namespace {

using Choices = std::optional<std::vector<VanguardDuelOpponent>>;
using State = VanguardDuelServerProvider::State;

// A saved offer with candidates comes back without the server and without a token.
engine::Task<Choices> StartOrResumeAsync(engine::Ref<VanguardManager> manager, std::shared_ptr<State> state) {
    if (!manager) co_return std::nullopt;
    if (const VanguardPendingDuelData* stored = manager->PendingDuel();
        stored && !stored->candidates.empty()) {
        *state = {stored->duelId, stored->refreshLeft};
        co_return VanguardDuelServerProvider::Map(VanguardPendingDuelCandidate::ToServer(stored->candidates));
    }
    std::optional<VanguardDuelStartResponse> started = co_await manager->StartDuelAsync();
    if (!started) co_return std::nullopt;
    *state = {started->duelId, started->refreshLeft};
    co_return VanguardDuelServerProvider::Map(started->candidates);
}

engine::Task<Choices> RedrawAsync(engine::Ref<VanguardManager> manager, std::shared_ptr<State> state) {
    if (!manager) co_return std::nullopt;
    std::optional<VanguardDuelRefreshResponse> redrawn = co_await manager->RefreshDuelAsync(state->duelId);
    // A failed redraw leaves the state as it was, so the count of redraws is not lowered and the
    // request can be repeated.
    if (!redrawn) co_return std::nullopt;
    state->refreshLeft = redrawn->refreshLeft;
    co_return VanguardDuelServerProvider::Map(redrawn->candidates);
}

engine::Task<bool> ConfirmAsync(engine::Ref<VanguardManager> manager, std::string duelId,
                                VanguardDuelOpponent chosen) {
    if (!manager) co_return false;
    std::optional<VanguardActiveMatch> match =
        co_await manager->ConfirmDuelAsync(duelId, chosen.candidateId, chosen.winPoint);
    co_return match.has_value();
}

}  // namespace

int32_t VanguardDuelServerProvider::MyAttack() const {
    const VanguardStatService* stats = _manager ? _manager->StatService() : nullptr;
    // Under the default rounding mode halves go to the even number: 10.5 gives 10 and 11.5 gives
    // 12. MyAtk rounds the same way for the server.
    return stats ? static_cast<int32_t>(std::nearbyint(stats->AttackPower())) : 0;
}

int32_t VanguardDuelServerProvider::MyChipCount() const {
    const VanguardSaveData* save = _manager ? _manager->SaveData() : nullptr;
    return save ? static_cast<int32_t>(save->vanguardOwnedChips.size()) : 0;
}

std::vector<VanguardDuelOpponent> VanguardDuelServerProvider::Map(
    const std::vector<VanguardDuelCandidate>& candidates) {
    std::vector<VanguardDuelOpponent> opponents;
    for (const VanguardDuelCandidate& c : candidates) {
        VanguardDuelOpponent o;
        o.candidateId = c.candidateId;
        // The candidate id is the seed, so a disguised candidate keeps its name each time the
        // offer is mapped.
        o.nickName =
            VanguardManager::DisguiseOwnLiveCloneNickname(c.displayNickname, c.cloneType, c.candidateId);
        o.profileIcon = c.profileIcon;
        o.profileFrame = c.profileBorder;
        o.tier = c.tier;
        o.attack = c.atk;
        o.chipCount = c.chipCount;
        o.winPoint = c.winPointsPreview;
        opponents.push_back(std::move(o));
    }
    return opponents;
}

engine::Task<Choices> VanguardDuelServerProvider::RequestChoicesAsync() {
    if (!_manager) return engine::Task<Choices>::FromResult(std::nullopt);
    if (_state->duelId.empty()) return StartOrResumeAsync(_manager, _state);
    // Once the redraws are used up the answer is empty without asking the manager.
    if (_state->refreshLeft > 0) return RedrawAsync(_manager, _state);
    return engine::Task<Choices>::FromResult(std::nullopt);
}

engine::Task<bool> VanguardDuelServerProvider::ChallengeAsync(VanguardDuelOpponent opponent) {
    if (!_manager || _state->duelId.empty()) return engine::Task<bool>::FromResult(false);
    return ConfirmAsync(_manager, _state->duelId, std::move(opponent));
}

}  // namespace cb
