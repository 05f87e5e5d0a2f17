// Card selections as a queue: level-ups and elite, boss and chest kills become requests that are
// shown one at a time, never over the pause screen, the revive offer or the result.
#include "battle/cards/card_links.h"
#include "battle/cards/card_manager.h"
#include "battle/enemies/enemy_types.h"
#include "battle/flow/field/game_speed_constants.h"
#include "battle/flow/level/level_manager.h"
#include "battle/mode/battle_modes.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"

namespace cb {

namespace {
constexpr int32_t kPollMs = 50;
constexpr int32_t kSelectionPollMs = 100;
constexpr int32_t kScreenCloseSteps = 30;  // 3 s in steps of 100 ms
constexpr int32_t kQuietAfterOfferMs = 100;
constexpr int32_t kLuckyChestForcedCards = 5;
constexpr int32_t kFirstAttemptForcedChest = 3;
// The horde buff that holds card offers back up to a level.
constexpr int32_t kCardSelectionRestrictionBuff = 36;

// Puts up the offer that a request asks for: the lucky mode's, an elite's, or a level-up's.
void OpenOffer(CardManager& cards, const CardSelectionRequest& request) {
    if (request.GameMode == GameModeType::Lucky)
        cards.ProcessLuckyCardSelectionInternal(request.PlayerLevel, request.IsBossKill,
                                                request.ForceCardCount);
    else if (request.IsEliteRequest)
        cards.ProcessEliteCardSelectionInternal(request.PlayerLevel, request.IsBossKill);
    else
        cards.GenerateCardChoices(request.PlayerLevel, request.IsBossLevelUp);
}

// An offer that failed is taken down, so nothing waits on its answer.
void DropOffer(CardManager& cards) {
    cards.CurrentChoices.clear();
    cards.IsCardSelectionActive = false;
}
}  // namespace

CardSelectionRequest::CardSelectionRequest(int32_t playerLevel, bool isBossLevelUp)
    : CardSelectionRequest(playerLevel, isBossLevelUp, false, false, 0) {}

CardSelectionRequest::CardSelectionRequest(int32_t playerLevel, bool isBossLevelUp, bool isEliteRequest,
                                           bool isBossKill, int32_t forceCardCount)
    : PlayerLevel(playerLevel),
      IsBossLevelUp(isBossLevelUp),
      IsEliteRequest(isEliteRequest),
      IsBossKill(isBossKill),
      RequestTime(engine::DateTime::SystemUtcNow()),
      ForceCardCount(forceCardCount) {}

void CardManager::OnLevelUp(const LevelUpEventData& data) {
    if (!IsGameActive() || IsArkMode() || IsVanguardMode() || IsPunchKingMode()) return;
    if (IsRaceTowerMode()) {
        EnqueueCardSelectionRequest(data.NewLevel, false);
        return;
    }
    if (IsHordeMode()) {
        if (BattleModes::Of(GameModeType::Horde).IsPresent()) {
            std::optional<int32_t> restriction =
                CardLinks::Current().HordeBuffValue(kCardSelectionRestrictionBuff);
            if (restriction && *restriction >= data.NewLevel) return;
        }
        EnqueueCardSelectionRequest(data.NewLevel, false);
        return;
    }
    CardLinks::Current().ArmScriptedChest(data.SnakeBodyType);
    switch (data.SnakeBodyType) {
        case ESnakeBodyType::Chest:
            EnqueueCardSelectionRequest(data.NewLevel, false);
            break;
        case ESnakeBodyType::LuckyChest: {
            auto levels = Managers::Find<LevelManager>();
            const bool forced = levels && levels->LuckyChestKillCount() == kFirstAttemptForcedChest &&
                                IsFirstGreedDungeonAttempt();
            EnqueueEliteCardSelectionRequest(data.NewLevel, false, forced ? kLuckyChestForcedCards : 0);
            break;
        }
        case ESnakeBodyType::RouletteChest:
            ShowRouletteChestRewardUI(data.NewLevel);
            break;
        default:
            EnqueueEliteCardSelectionRequest(data.NewLevel, false, 0);
            break;
    }
}

void CardManager::OnCardSelectionRequired(const CardSelectionEventData& data) {
    if (!IsGameActive() || IsVanguardMode()) return;
    if (IsArkMode())
        EnqueueCardSelectionRequest(data.TriggerLevel, false);
    else
        EnqueueEliteCardSelectionRequest(data.TriggerLevel, data.IsBossLevelUp, 0);
}

void CardManager::EnqueueCardSelectionRequest(int32_t playerLevel, bool isBossLevelUp) {
    CardSelectionRequest request(playerLevel, isBossLevelUp);
    request.GameMode = GetGameMode();
    _cardSelectionQueue.push_back(request);
    StartQueueIfIdle();
}

void CardManager::EnqueueEliteCardSelectionRequest(int32_t playerLevel, bool isBossKill,
                                                   int32_t forceCardCount) {
    CardSelectionRequest request(playerLevel, false, true, isBossKill, forceCardCount);
    request.GameMode = GetGameMode();
    _cardSelectionQueue.push_back(request);
    StartQueueIfIdle();
}

engine::CancelToken CardManager::SelectionToken() const {
    return _cardSelectionProcessCts ? _cardSelectionProcessCts->Token() : engine::CancelToken{};
}

void CardManager::StartQueueIfIdle() {
    if (_isProcessingCardSelection) return;
    // A task runs at once up to its first wait, so the flag is set before this returns.
    ProcessCardSelectionQueueAsync(++_queueRunId, SelectionToken()).Forget();
}

void CardManager::EndQueueRun(uint64_t runId) {
    // Only the current run clears the flag: a run that a stage start replaced has no say.
    if (runId != _queueRunId) return;
    _isProcessingCardSelection = false;
    if (_resumeWhenQueueEnds) {
        _resumeWhenQueueEnds = false;
        // Nothing the queue held could be offered, so no card screen is there to resume the battle.
        if (!_offerShownInRun && !IsCardSelectionActive) GameSpeedConstants::RestoreTimeScale();
    }
}

engine::Task<> CardManager::ProcessCardSelectionQueueAsync(uint64_t runId, engine::CancelToken token) {
    if (_isProcessingCardSelection) co_return;
    _isProcessingCardSelection = true;
    _offerShownInRun = false;
    try {
        while (!_cardSelectionQueue.empty()) {
            if (token.IsCancelled() || runId != _queueRunId) break;
            if (!IsGameActive()) {
                _cardSelectionQueue.clear();
                break;
            }
            CardSelectionRequest request = _cardSelectionQueue.front();
            _cardSelectionQueue.pop_front();
            if (CardLinks::Current().IsPauseShown()) {
                _cardSelectionQueue.push_back(request);
                co_await engine::Until([] { return !CardLinks::Current().IsPauseShown(); }, token);
                continue;
            }
            if (request.GameMode == GameModeType::Lucky)
                co_await WaitForExistingLuckyUIToComplete(token);
            else
                co_await WaitForExistingUIToComplete(token);
            if (token.IsCancelled() || !IsGameActive()) continue;
            co_await ShowQueuedOfferAsync(request, token);
            co_await engine::RealDelayMs(kQuietAfterOfferMs, token);
        }
    } catch (const engine::TaskCanceled&) {
    } catch (const std::exception& e) {
        engine::Log::Warn("card queue stopped: {}", e.what());
        DropOffer(*this);
        _cardSelectionQueue.clear();
    }
    EndQueueRun(runId);
}

// One offer of the queue, opened and waited out; an offer that fails is dropped, and the queue goes on.
engine::Task<> CardManager::ShowQueuedOfferAsync(CardSelectionRequest request, engine::CancelToken token) {
    try {
        OpenOffer(*this, request);
        if (IsCardSelectionActive) _offerShownInRun = true;
        co_await WaitForCardSelectionComplete(token);
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& e) {
        engine::Log::Warn("card offer failed: {}", e.what());
        DropOffer(*this);
    }
}

engine::Task<> CardManager::WaitForExistingLuckyUIToComplete(engine::CancelToken token) {
    co_await WaitForExistingUIToComplete(token);
}

engine::Task<> CardManager::WaitForExistingUIToComplete(engine::CancelToken token) {
    // A roulette chest opens its slot machine at once, also while these waits run (two chests
    // killed in one frame): the offer is shown only once no slot machine lies under it.
    do {
        while (CardLinks::Current().IsSlotMachineOpen()) {
            if (token.IsCancelled()) co_return;
            co_await engine::RealDelayMs(kPollMs, token);
        }
        while (!token.IsCancelled()) {
            if (!CardLinks::Current().IsCardSelectionOpen()) break;
            if (!CardLinks::Current().IsCardSelectionBusy()) {
                // A finished screen still showing: the next offer takes its place.
                CardLinks::Current().ForceHideCardSelection();
                co_await engine::RealDelayMs(kSelectionPollMs, token);
                break;
            }
            co_await engine::RealDelayMs(kPollMs, token);
        }
        co_await engine::RealDelayMs(kPollMs, token);
    } while (!token.IsCancelled() && CardLinks::Current().IsSlotMachineOpen());
}

engine::Task<> CardManager::WaitForCardSelectionComplete(engine::CancelToken token) {
    while (IsCardSelectionActive) {
        if (token.IsCancelled()) co_return;
        co_await engine::RealDelayMs(kSelectionPollMs, token);
    }
    for (int32_t step = 0; step < kScreenCloseSteps; ++step) {
        if (token.IsCancelled()) co_return;
        if (!CardLinks::Current().IsCardSelectionOpen()) break;
        co_await engine::RealDelayMs(kSelectionPollMs, token);
    }
    co_await engine::RealDelayMs(kPollMs, token);
}

void CardManager::NotifyCardSelectionComplete() {
    CurrentChoices.clear();
    IsCardSelectionActive = false;
    if (_pendingPunchKingCardSelectionCount > 0 && IsPunchKingMode()) {
        _pendingPunchKingCardSelectionCount -= 1;
        TriggerPunchKingCardSelection();
    }
}

void CardManager::NotifyLuckyCardSelectionComplete() {
    CurrentChoices.clear();
    IsCardSelectionActive = false;
}

std::vector<const CardDataSO*> CardManager::GetCardChoicesArray(int32_t count) {
    std::vector<const CardDataSO*> available = GetAvailableCards(GetPromotionEligibleUnits());
    if (IsRaceTowerMode())
        std::erase_if(available, [](const CardDataSO* card) { return card->cardType == ECardType::Spawn; });
    if (available.empty()) return {};
    return SelectCardsByWeight(available, count);
}

}  // namespace cb
