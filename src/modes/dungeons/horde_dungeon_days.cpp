// The horde dungeon's days and weeks: the daily challenges and their purchase, the first lobby
// visit of a day, and the daily and weekly resets on the server clock.
#include "core/events/event_manager.h"
#include "core/time/server_time_manager.h"
#include "core/time/time_manager.h"
#include "modes/dungeons/horde_dungeon_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {
// The date part of a stored date, its kind bits aside; 0 reads as the earliest date.
engine::DateTime StoredDay(int64_t binary) {
    return engine::DateTime(engine::DateTime::FromBinary(binary).Ticks()).Date();
}
}  // namespace

bool HordeDungeonManager::ConsumeChallenge() {
    if (_dailyChallenges.currentChallenges <= 0) return false;
    --_dailyChallenges.currentChallenges;
    ++_dailyChallenges.usedChallenges;
    SaveDungeonProgress();
    EventManager::Dispatch(GameEventType::DungeonChallengeChanged);
    return true;
}

int32_t HordeDungeonManager::GetPurchasePrice() const {
    return kFirstChallengePrice + kChallengePriceStep * _dailyChallenges.purchasedChallenges;
}

bool HordeDungeonManager::CanPurchaseAdditionalChallenge(int32_t& requiredGems) {
    requiredGems = GetPurchasePrice();
    auto wallet = Managers::Find<CurrencyManager>();
    return wallet && wallet->CanAfford(ECurrencyType::Gem, requiredGems, false);
}

bool HordeDungeonManager::CanPurchaseAdditionalChallenge() {
    int32_t price = 0;
    return CanPurchaseAdditionalChallenge(price);
}

bool HordeDungeonManager::PurchaseAdditionalChallenge() {
    auto wallet = Managers::Find<CurrencyManager>();
    const int32_t price = GetPurchasePrice();
    if (!wallet || wallet->GetCurrency(ECurrencyType::Gem) < price) return false;
    if (!wallet->ModifyCurrency(ECurrencyType::Gem, -price, false, true)) return false;
    ++_dailyChallenges.currentChallenges;
    ++_dailyChallenges.purchasedChallenges;
    SaveDungeonProgress();
    EventManager::Dispatch(GameEventType::DungeonChallengeChanged);
    return true;
}

bool HordeDungeonManager::IsLobbyVisitedToday() const {
    const std::optional<engine::DateTime> today = Today();
    return !today || StoredDay(_dailyChallenges.lastLobbyVisitDate) >= *today;
}

bool HordeDungeonManager::TryMarkLobbyVisitedToday() {
    if (IsLobbyVisitedToday()) return false;
    _dailyChallenges.lastLobbyVisitDate = Now()->ToBinary();
    SaveDungeonProgress();
    return true;
}

int32_t HordeDungeonManager::GetSecondsUntilNextFriday() const {
    const std::optional<engine::DateTime> now = Now();
    return now ? DateTimeUtils::GetSecondsUntilNextFriday(*now) : 0;
}

void HordeDungeonManager::MarkPlayedThisWeek() {
    if (_weeklyStatus.hasPlayedThisWeek) return;
    _weeklyStatus.hasPlayedThisWeek = true;
    SaveDungeonProgress();
}

// Challenges left over, bought ones too, do not carry over to the next day.
engine::Task<> HordeDungeonManager::ProcessDailyChallengeResetAsync() {
    const std::optional<engine::DateTime> today = Today();
    if (!today || !(StoredDay(_dailyChallenges.lastDailyResetDate) < *today)) co_return;
    _dailyChallenges.usedChallenges = 0;
    _dailyChallenges.purchasedChallenges = 0;
    _dailyChallenges.currentChallenges = _dailyChallenges.maxChallenges;
    _dailyChallenges.lastDailyResetDate = Now()->ToBinary();
    SaveDungeonProgress();
}

// The horde's week turns at Friday 00:00 UTC, not at the time service's Monday.
engine::Task<> HordeDungeonManager::ProcessWeeklyRewardResetAsync() {
    const std::optional<engine::DateTime> now = Now();
    if (!now) co_return;
    const engine::DateTime friday = DateTimeUtils::GetFridayOfWeek(engine::DateTime(now->Ticks()));
    const engine::DateTime stored =
        DateTimeUtils::GetFridayOfWeek(StoredDay(_weeklyStatus.lastWeeklyResetDate));
    if (!(friday > stored)) co_return;
    _weeklyStatus.hasPlayedThisWeek = false;
    _weeklyStatus.lastWeeklyResetDate = friday.WithKind(engine::DateTimeKind::Utc).ToBinary();
    SaveDungeonProgress();
}

}  // namespace cb
