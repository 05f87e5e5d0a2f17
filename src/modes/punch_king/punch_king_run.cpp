// The punch king run from the manager's side: its start, the damage dealt to the boss, the enrage,
// the level-up card limit, the initial rounds' choices and the end that records the bests, reports
// the damage and pays its rewards.
#include <algorithm>

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_controller.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "modes/clear_profile.h"
#include "modes/punch_king/punch_king_dungeon_manager.h"
#include "modes/punch_king/punch_king_game_result.h"
#include "player/currency/currency_manager.h"
#include "server/server_manager.h"
#include "server/services/punch_king_records.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/boss_notification_ui.h"

namespace cb {

void PunchKingDungeonManager::StartGame(int32_t) {
    _currentStageID = GetTodayStageID();
    _currentBossID = GetTodayBossID();
    _currentSessionDamage = 0;
    _isInGame = true;
    _isBossEnraged = false;
    _gameStartTime = engine::Time::GameTime();
    _levelUpCardSelectionCount = 0;
    _enrageTimeSeconds = DEFAULT_ENRAGE_TIME_SECONDS;
}

// One payload serves every damage event: listeners copy what they keep.
void PunchKingDungeonManager::AddDamage(int64_t damage) {
    if (!_isInGame) return;
    _currentSessionDamage += damage;
    _cachedDamageEvent.TotalDamage = _currentSessionDamage;
    EventManager::Dispatch(GameEventType::PunchKingDamageUpdated, _cachedDamageEvent);
}

void PunchKingDungeonManager::SetEnrageTime(float seconds) {
    _enrageTimeSeconds = seconds > 0 ? seconds : DEFAULT_ENRAGE_TIME_SECONDS;
}

void PunchKingDungeonManager::CheckEnrageCondition() {
    if (!_isInGame || _isBossEnraged) return;
    if (engine::Time::GameTime() - _gameStartTime >= _enrageTimeSeconds) SetBossEnraged();
}

void PunchKingDungeonManager::SetBossEnraged() {
    if (!_isInGame || _isBossEnraged) return;
    _isBossEnraged = true;
    if (auto screens = UIManager::Find()) screens->Show<BossNotificationUI>();
    EventManager::Dispatch(GameEventType::PunchKingBossEnraged);
}

bool PunchKingDungeonManager::CanSelectLevelUpCard() const {
    return _isInGame && _levelUpCardSelectionCount < LevelUpCardMaxCount();
}

void PunchKingDungeonManager::UseLevelUpCardSelection() {
    if (_isInGame) ++_levelUpCardSelectionCount;
}

engine::Task<std::optional<PunchKingGameResult>> PunchKingDungeonManager::EndGameAsync(
    bool isTimeOut, bool isBunkerDestroyed) {
    if (!_isInGame) co_return std::nullopt;
    _isInGame = false;
    const int64_t damage = _currentSessionDamage;
    PunchKingGameResult result;
    result.TotalDamage = damage;
    result.IsTimeOut = isTimeOut;
    result.IsBunkerDestroyed = isBunkerDestroyed;
    if (_saveData) {
        // The device's weekly best decides the mark, even when the server knows a higher one.
        result.IsNewDailyBest = _saveData->todayBestDamage < damage;
        result.IsNewWeeklyBest = _saveData->weeklyBestDamage < damage;
        if (result.IsNewDailyBest) _saveData->todayBestDamage = damage;
        if (result.IsNewWeeklyBest) _saveData->weeklyBestDamage = damage;
    }
    co_await SaveDataAsync();
    co_await SubmitClearResultToServerAsync();
    const std::map<ECurrencyType, int32_t> rewards = GetRewardsForDamageAsDictionary(damage);
    if (auto wallet = Managers::Find<CurrencyManager>())
        for (const auto& [type, amount] : rewards) wallet->ModifyCurrency(type, amount, false, true);
    auto statistics = Managers::Find<GameStatisticsManager>();
    const float elapsed = statistics ? statistics->GetGameElapsedTime() : 0;
    result.UnitStats = std::make_shared<GameResultData::UnitStatsMap>(
        statistics ? statistics->UnitDamageStatsMap() : GameResultData::UnitStatsMap{});
    result.MinionStats = std::make_shared<GameResultData::MinionStatsMap>(
        statistics ? statistics->MinionDamageStatsMap() : GameResultData::MinionStatsMap{});
    for (auto& [unit, stats] : *result.UnitStats)
        if (stats) stats->CalculateDPS(elapsed);
    for (auto& [minion, stats] : *result.MinionStats)
        if (stats) stats->CalculateDPS(elapsed);
    if (!rewards.empty()) {
        result.Rewards = std::make_shared<GameResultData::ItemMap>();
        for (const auto& [type, amount] : rewards) (*result.Rewards)[type] = amount;
    }
    PunchKingGameOverEventData over;
    over.Reason =
        isBunkerDestroyed ? EPunchKingGameOverReason::BunkerDestroyed : EPunchKingGameOverReason::TimeOver;
    over.TotalDamage = damage;
    EventManager::Dispatch(GameEventType::PunchKingGameOver, over);
    co_return result;
}

engine::Task<> PunchKingDungeonManager::SubmitClearResultToServerAsync() {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    PunchKingClearRequest request;
    ClearProfile::Current().CopyTo(request);
    request.damage = _currentSessionDamage;
    try {
        co_await server->ClearPunchKingAsync(request);
    } catch (const std::exception&) {
    }
}

// ---- The initial rounds' choices

namespace {

struct CardPicking {
    CardManager& cards;
    UnitSpawnManager& slots;
    std::vector<EUnitType> onField;
    bool slotFree = false;

    bool OnField(EUnitType unit) const {
        return std::find(onField.begin(), onField.end(), unit) != onField.end();
    }

    bool Acquirable(const CardDataSO& card) const {
        if (card.maxCount > 0 && cards.GetCardAcquiredCount(card.cardID) >= card.maxCount) return false;
        return !cards.IsCardAcquired(card.cardID);
    }
    bool FitsType(const CardDataSO& card) const {
        const bool here = OnField(card.targetUnit);
        switch (card.cardType) {
            case ECardType::Spawn:
                return slotFree && !here;
            case ECardType::Common:
            case ECardType::Chain:
            case ECardType::Combo:
                return here;
            case ECardType::Promotion:
                return here && cards.GetRemainingCardsToPromotion(card.targetUnit) == 1;
            default:
                return false;
        }
    }
    bool Qualifies(const CardDataSO& card) const {
        if (!Acquirable(card) || !FitsType(card)) return false;
        if (card.unitLevelLimit >= 1 && cards.GetUnitOutgameLevel(card.targetUnit) < card.unitLevelLimit)
            return false;
        if (!card.parentCardIDs.empty() && std::none_of(card.parentCardIDs.begin(), card.parentCardIDs.end(),
                                                        [&](int32_t id) { return cards.IsCardAcquired(id); }))
            return false;
        if (card.cardType == ECardType::Combo && card.combineCondition != EUnitRankType::None &&
            !cards.IsCombineConditionMet(card.combineCondition))
            return false;
        if (card.cardRank >= 1 && cards.GetUnitEnhancementInfo(card.targetUnit).second < card.cardRank)
            return false;
        return card.cardType == ECardType::Spawn || !cards.IsUnitAtMaxSelections(card.targetUnit);
    }
};

constexpr auto kNoUnit = static_cast<EUnitType>(9999);

std::vector<EUnitType> CardUnits() {
    std::vector<EUnitType> units;
    for (EUnitType unit : engine::EnumValues<EUnitType>())
        if (unit != EUnitType::Bunker && unit != kNoUnit) units.push_back(unit);
    return units;
}

// Fewer than four qualify: the plain cards of what can be placed or is placed, untested.
std::vector<const CardDataSO*> FallbackCards(const CardPicking& pick, int32_t target) {
    std::vector<const CardDataSO*> result;
    for (EUnitType unit : CardUnits())
        for (const CardDataSO* card : pick.cards.GetArkUnitCards(unit)) {
            if (static_cast<int32_t>(result.size()) >= target) return result;
            const bool here = pick.OnField(unit);
            const bool spawn = card->cardType == ECardType::Spawn && pick.slots.HasAvailableSlot() && !here;
            const bool upgrade = (card->cardType == ECardType::Common || card->cardType == ECardType::Chain ||
                                  card->cardType == ECardType::Combo) &&
                                 here;
            if (spawn || upgrade) result.push_back(card);
        }
    return result;
}

// A shuffled pick within each placed unit's limits of normal and promotion cards and the free slots.
std::vector<const CardDataSO*> PickWithConstraints(const CardPicking& pick,
                                                   std::vector<const CardDataSO*> pool, int32_t target) {
    const int32_t freeSlots = pick.slots.GetAvailableSlotCount();
    std::map<EUnitType, std::pair<int32_t, int32_t>> limits;  // normal, promotion
    for (EUnitType unit : pick.onField) limits[unit] = pick.cards.GetCardConstraints(unit);
    for (size_t n = pool.size(); n > 1;) {
        const auto k = static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(n)));
        --n;
        std::swap(pool[n], pool[k]);
    }
    std::vector<const CardDataSO*> result;
    std::map<EUnitType, int32_t> normal, promotion;
    int32_t spawns = 0;
    for (const CardDataSO* card : pool) {
        if (static_cast<int32_t>(result.size()) >= target) break;
        if (card->cardType == ECardType::Spawn) {
            if (spawns >= freeSlots) continue;
            ++spawns;
        } else {
            auto limit = limits.find(card->targetUnit);
            if (limit == limits.end()) continue;
            const bool isPromotion = card->cardType == ECardType::Promotion;
            int32_t& count = isPromotion ? promotion[card->targetUnit] : normal[card->targetUnit];
            if (count >= (isPromotion ? limit->second.second : limit->second.first)) continue;
            ++count;
        }
        result.push_back(card);
    }
    return result;
}

}  // namespace

std::vector<const CardDataSO*> PunchKingDungeonManager::GenerateCardChoices() const {
    auto cards = CardManager::Find();
    auto slots = Managers::Find<UnitSpawnManager>();
    if (!cards || !slots) return {};
    CardPicking pick{*cards, *slots, {}, slots->HasAvailableSlot()};
    for (UnitController* unit : slots->GetAllSpawnedUnits())
        if (unit) pick.onField.push_back(unit->UnitType());
    std::vector<const CardDataSO*> candidates;
    for (EUnitType unit : CardUnits())
        for (const CardDataSO* card : cards->GetArkUnitCards(unit))
            if (card && pick.Qualifies(*card)) candidates.push_back(card);
    if (static_cast<int32_t>(candidates.size()) < kCardChoiceCount)
        return FallbackCards(pick, kCardChoiceCount);
    return PickWithConstraints(pick, std::move(candidates), kCardChoiceCount);
}

}  // namespace cb
