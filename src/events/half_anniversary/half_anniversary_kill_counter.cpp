// The kill count shared by every player: each enemy killed in battle while the event runs counts at
// the rate of its kind of battle, whole kills wait in the record and go to the server in batches at
// a battle's end; tiers along the community's total are claimed by each player, the final one also
// on the server.
#include <cmath>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/snake/snake_messages.h"
#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "events/half_anniversary/half_anniversary_manager.h"
#include "events/kit/busy_flag.h"
#include "events/kit/event_records.h"
#include "player/currency/currency_manager.h"
#include "server/server_manager.h"

namespace cb {

namespace {

// A battle of no group (endless, gold) counts each kill once.
std::optional<EStageGroupType> TryMapToStageGroup(GameModeType mode) {
    switch (mode) {
        case GameModeType::Standard:
            return EStageGroupType::Normal;
        case GameModeType::Elite:
            return EStageGroupType::Elite;
        case GameModeType::Horde:
            return EStageGroupType::Swarm;
        case GameModeType::Lucky:
            return EStageGroupType::Luck;
        case GameModeType::Ark:
            return EStageGroupType::Ark;
        case GameModeType::RaceTower:
            return EStageGroupType::RaceTower;
        case GameModeType::Vanguard:
            return EStageGroupType::Vanguard;
        case GameModeType::GuildRaid:
            return EStageGroupType::GuildRaid;
        default:
            return std::nullopt;
    }
}

}  // namespace

template <bool Add>
void HalfAnniversaryManager::WireBattleEvents() {
    using E = GameEventType;
    using M = HalfAnniversaryManager;
    auto typed = [this]<typename T>(E key, void (M::*method)(const T&)) {
        if constexpr (Add)
            EventManager::Subscribe<T>(key, this, method);
        else
            EventManager::Unsubscribe<T>(key, this, method);
    };
    typed(E::EnemyDied, &M::OnEnemyDied);
    typed(E::StageCompleted, &M::OnStageCompleted);
    typed(E::GameOver, &M::OnGameOver);
    typed(E::VanguardRoundDecided, &M::OnVanguardRoundDecided);
    if constexpr (Add)
        EventManager::Subscribe(E::StageStopped, this, &M::OnStageStopped);
    else
        EventManager::Unsubscribe(E::StageStopped, this, &M::OnStageStopped);
}
template void HalfAnniversaryManager::WireBattleEvents<true>();
template void HalfAnniversaryManager::WireBattleEvents<false>();

void HalfAnniversaryManager::OnStageCompleted(const StageEventData& /*data*/) {
    FlushKillCountAsync().Forget();
}
void HalfAnniversaryManager::OnStageStopped() { FlushKillCountAsync().Forget(); }
void HalfAnniversaryManager::OnGameOver(const GameOverEventData& /*data*/) { FlushKillCountAsync().Forget(); }
void HalfAnniversaryManager::OnVanguardRoundDecided(const VanguardRoundDecidedEventData& /*data*/) {
    FlushKillCountAsync().Forget();
}

// A duel opponent's enemies and punch-king battles count nothing; the record saves with the flush.
void HalfAnniversaryManager::OnEnemyDied(const EnemyEventData& data) {
    if (!IsEventActive()) return;
    if (data.EnemyController && data.EnemyController->IsOpponent) return;
    _killAccumulator += GetCurrentKillRate();
    if (_killAccumulator < 1) return;
    const float whole = std::trunc(_killAccumulator);
    _killAccumulator -= whole;
    _saveData->haPendingKillCount += static_cast<int32_t>(whole);
}

float HalfAnniversaryManager::GetCurrentKillRate() const {
    auto scenes = Managers::Find<SceneManager>();
    const GameModeType mode = scenes ? scenes->CurrentGameMode : GameModeType::Standard;
    if (mode == GameModeType::PunchKing) return 0;
    const std::optional<EStageGroupType> group = TryMapToStageGroup(mode);
    if (!group) return 1;
    auto rate = _tables.killRates.find(*group);
    return rate == _tables.killRates.end() ? 1.0f : rate->second;
}

int64_t HalfAnniversaryManager::TotalKillCount() const {
    if (!_findData) return 0;
    if (_findData->goalKillCount < 1) return _findData->totalKillCount;
    return std::min(_findData->totalKillCount, _findData->goalKillCount);
}

const HalfAnniversaryDataData* HalfAnniversaryManager::FinalKillReward() const {
    for (const HalfAnniversaryDataData& row : _tables.killRewards)
        if (row.isFinalReward) return &row;
    return _tables.killRewards.empty() ? nullptr : &_tables.killRewards.back();
}

bool HalfAnniversaryManager::IsFinalKillReward(const HalfAnniversaryDataData* row) const {
    const HalfAnniversaryDataData* final = FinalKillReward();
    return row && final && row->id == final->id;
}

HalfAnniversaryManager::ERewardState HalfAnniversaryManager::GetKillRewardState(
    const HalfAnniversaryDataData& row) const {
    if (event_kit::Contains(_saveData->haKillRewardClaimedIds, row.id)) return ERewardState::Claimed;
    return TotalKillCount() >= row.killEnemyCount ? ERewardState::Claimable : ERewardState::Locked;
}

bool HalfAnniversaryManager::HasClaimableKillReward() const {
    if (!IsEventActive()) return false;
    return std::any_of(_tables.killRewards.begin(), _tables.killRewards.end(),
                       [this](const HalfAnniversaryDataData& row) {
                           return GetKillRewardState(row) == ERewardState::Claimable;
                       });
}

// Kills counted while a batch is in flight stay pending: only the amount sent is taken off. A
// refused batch stays pending, saved, for the next battle's end. Past the goal nothing is sent.
engine::Task<> HalfAnniversaryManager::FlushKillCountAsync() {
    if (_isFlushingKills || !_findData || _saveData->haPendingKillCount < 1 || !_findData->active ||
        IsExpired())
        co_return;
    if (_findData->goalKillCount >= 1 && _findData->totalKillCount >= _findData->goalKillCount) co_return;
    const event_kit::BusyFlag busy(_isFlushingKills);
    const int32_t sent = _saveData->haPendingKillCount;
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    engine::Ref<HalfAnniversaryManager> self(this);
    auto reply = co_await server->AddGlobalKillCountAsync(sent);
    if (!self) co_return;
    if (reply && !reply->hasError && reply->data) {
        _saveData->haPendingKillCount -= sent;
        if (_findData) {
            _findData->totalKillCount = reply->data->totalKillCount;
            _findData->myKillCount = reply->data->myKillCount;
        }
        OnProgressChanged.Emit();
    }
    co_await SaveDataAsync();
}

engine::Task<HalfAnniversaryManager::Rewards> HalfAnniversaryManager::ClaimAllKillRewardsAsync() {
    Rewards granted;
    auto wallet = Managers::Find<CurrencyManager>();
    if (!IsEventActive() || !wallet) co_return granted;
    bool finalClaimed = false;
    for (const HalfAnniversaryDataData& row : _tables.killRewards) {
        if (GetKillRewardState(row) != ERewardState::Claimable) continue;
        // A tier the wallet refused stays claimable rather than counted as paid.
        if (!wallet->ModifyCurrency(row.rewardType, row.rewardAmount, false, true)) continue;
        _saveData->haKillRewardClaimedIds.push_back(row.id);
        if (IsFinalKillReward(&row)) {
            _saveData->haFinalRewardClaimed = true;
            finalClaimed = true;
        }
        granted[row.rewardType] += row.rewardAmount;
    }
    if (!granted.empty()) NotifyAndSave();
    auto server = Managers::Find<ServerManager>();
    if (finalClaimed && server) {
        engine::Ref<HalfAnniversaryManager> self(this);
        auto reply = co_await server->ClaimGlobalKillCountRewardAsync();
        if (self && reply && !reply->hasError && _findData) _findData->myReceivedReward = true;
    }
    co_return granted;
}

// A final reward the server already recorded turns claimed here too, without a grant.
bool HalfAnniversaryManager::SeedFinalRewardClaimedFromServer() {
    const HalfAnniversaryDataData* final = FinalKillReward();
    if (!_findData || !_findData->myReceivedReward || !final) return false;
    const bool added = event_kit::AddOnce(_saveData->haKillRewardClaimedIds, final->id);
    if (_saveData->haFinalRewardClaimed) return added;
    _saveData->haFinalRewardClaimed = true;
    return true;
}

}  // namespace cb
