// The face-down selections: the elite offer, the lucky and lucky-dungeon offers that draw each card
// only when it is turned, their advert-paid extra picks, and the two chest special cases.
#include "battle/cards/card_links.h"
#include "battle/cards/card_manager.h"
#include "battle/flow/level/level_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/managers/managers.h"
#include "engine/tasks/waits.h"
#include "player/profile/player_data_manager.h"

namespace cb {

namespace {
// Opens rows of face-down cards and supplies the card behind each one when it is turned. The
// Process functions look up the settings for the level and start a row, or queue an ordinary
// selection when there are no settings. ShowFaceDownSelectionAsync resets the shared selection
// state and shows the row without any cards, and the Select functions then draw one card per call.
// Lucky draws remember the row in CurrentChoices, lucky-dungeon draws get it from the caller, and
// elite draws keep no record. A taken card is applied to the battle separately, by
// ApplyTakenCardAsync.
constexpr int32_t kHideSettleMs = 100;
constexpr int32_t kLuckyDungeonFirstStage = 5000;
constexpr int32_t kLuckyDungeonLastStage = 5999;
}  // namespace

// Both ends of a level range count, and the first match in table order wins. A level outside all
// ranges gets the first active row: with rows for 1 to 10 and 11 to 20, level 25 uses the row for
// 1 to 10. Null means no row is active.
const EliteRewardDataSO* CardManager::GetEliteRewardSettings(int32_t playerLevel) const {
    const EliteRewardDataSO* firstActive = nullptr;
    for (const auto& row : _eliteRewardData) {
        if (!row || !row->isActive) continue;
        if (!firstActive) firstActive = row.get();
        if (row->minLevel <= playerLevel && row->maxLevel >= playerLevel) return row.get();
    }
    return firstActive;
}

bool CardManager::IsCardAvailableForElite(const CardDataSO* card, const std::set<EUnitType>& spawned) const {
    if (!card || !spawned.contains(card->targetUnit)) return false;
    const bool ark = IsArkMode();
    const auto [enhancements, enhancementRank] = GetUnitEnhancementInfo(card->targetUnit);
    // A unit at the highest rank takes no more cards outside ark mode, whatever their own limits
    // say.
    if (!ark && card->cardType != ECardType::Spawn && enhancementRank >= MAX_UNIT_RANK) return false;
    // One acquired parent is enough here, where a batch draw asks for all of them.
    if (!card->parentCardIDs.empty() &&
        std::none_of(card->parentCardIDs.begin(), card->parentCardIDs.end(),
                     [this](int32_t id) { return _acquiredCardIDs.contains(id); }))
        return false;
    if (card->cardType == ECardType::Combo && card->combineCondition != EUnitRankType::None &&
        !CheckCombineCondition(card->combineCondition, nullptr, nullptr))
        return false;
    if (card->unitLevelLimit > 0 && !ark && GetOutgameLevel(card->targetUnit) < card->unitLevelLimit)
        return false;
    if (card->cardRank > 0 && enhancementRank < card->cardRank) return false;
    if (card->maxCount > 0 && GetCardAcquiredCount(card->cardID) >= card->maxCount) return false;
    return true;
}

std::vector<const CardDataSO*> CardManager::EliteCandidates() const { return GetSpawnedUnitCards(); }

void CardManager::ProcessEliteCardSelectionInternal(int32_t playerLevel, bool isBossKill) {
    const EliteRewardDataSO* settings = GetEliteRewardSettings(playerLevel);
    if (!settings) {
        EnqueueCardSelectionRequest(playerLevel, isBossKill);
        return;
    }
    // With nothing to draw the request ends without a screen, rather than opening a row whose
    // cards would turn up empty.
    if (EliteCandidates().empty()) return;
    // The task is not awaited, so this returns while the row may still be waiting to open.
    ShowEliteCardSelection(settings, isBossKill).Forget();
}

void CardManager::ProcessLuckyCardSelectionInternal(int32_t playerLevel, bool isBossKill,
                                                    int32_t forceCardCount) {
    const EliteRewardDataSO* settings = GetEliteRewardSettings(playerLevel);
    if (!settings) {
        EnqueueCardSelectionRequest(playerLevel, isBossKill);
        return;
    }
    if (EliteCandidates().empty()) return;
    ShowLuckyCardSelection(settings, isBossKill, forceCardCount).Forget();
}

engine::Task<> CardManager::ShowFaceDownSelectionAsync(std::shared_ptr<const EliteRewardDataSO> settings,
                                                       bool isBossKill, bool lucky, int32_t forceCardCount) {
    if (!Managers::Instance()) co_return;
    const bool open = lucky ? CardLinks::Current().IsLuckyDungeonSelectionOpen()
                            : CardLinks::Current().IsCardSelectionOpen();
    if (open) {
        if (lucky)
            CardLinks::Current().ForceHideLuckyDungeonSelection();
        else
            CardLinks::Current().ForceHideCardSelection();
        // Gives the screen just hidden time to close before the same one is shown again.
        co_await engine::RealDelayMs(kHideSettleMs);
    }
    // The state is set before the show call because the screen is handed this event data. Emptying
    // CurrentChoices also matters to SelectLuckyCardAtSelection, which would otherwise count the
    // previous row's cards against this one.
    CurrentChoices.clear();
    IsCardSelectionActive = true;
    _cardChoicesEventData.Choices.clear();
    // A bare pointer that stays in the event data after this task has ended; it relies on the
    // setting rows keeping their address.
    _cardChoicesEventData.EliteSettings = settings.get();
    _cardChoicesEventData.ChoiceCount = settings ? settings->cardChoiceCount : 0;
    _cardChoicesEventData.IsEliteSelection = true;
    _cardChoicesEventData.IsBossKill = isBossKill;
    if (lucky) _cardChoicesEventData.ForceCardCount = forceCardCount;
    _cardChoicesEventData.UpdateTimestamp();
    const bool shown = lucky ? CardLinks::Current().ShowLuckyDungeonSelection(_cardChoicesEventData)
                             : CardLinks::Current().ShowCardSelection(_cardChoicesEventData);
    // Without this undo, a screen that failed to open would leave the battle marked as being in a
    // selection.
    if (!shown) {
        IsCardSelectionActive = false;
        CurrentChoices.clear();
    }
}

const CardDataSO* CardManager::SelectEliteCardAtSelection(int32_t) {
    // While an epic chest runs, its card is the only source: a null from it is returned as it is,
    // with no fallback to the weighted pool.
    if (CardLinks::Current().IsEpicChestRunning()) return CardLinks::Current().TryTakeEpicCard();
    std::vector<const CardDataSO*> pool = EliteCandidates();
    return pool.empty() ? nullptr : SelectSingleCardByWeight(pool);
}

namespace {
// What the cards turned or taken so far in one face-down row use up.
struct TakenInRow {
    std::set<int32_t> ids;
    std::set<EUnitType> promoted;
    std::map<EUnitType, int32_t> perUnit;
    int32_t spawns = 0;

    explicit TakenInRow(const std::vector<const CardDataSO*>& cards) {
        for (const CardDataSO* card : cards) {
            if (!card) continue;
            ids.insert(card->cardID);
            // A Spawn card uses up a field slot and not one of its unit's picks, so it is kept out
            // of perUnit.
            if (card->cardType == ECardType::Spawn) {
                spawns += 1;
                continue;
            }
            perUnit[card->targetUnit] += 1;
            if (card->cardType == ECardType::Promotion) promoted.insert(card->targetUnit);
        }
    }
};

int32_t FreeSlots() {
    // Without a spawn service there are no slots, which rules out Spawn cards in both lucky draws.
    return CardLinks::Current().HasSpawnService() ? CardLinks::Current().AvailableSlotCount() : 0;
}
}  // namespace

const CardDataSO* CardManager::SelectLuckyCardAtSelection(int32_t) {
    std::vector<const CardDataSO*> candidates = GetAvailableCards(GetPromotionEligibleUnits());
    const TakenInRow taken(CurrentChoices);
    std::erase_if(candidates, [&](const CardDataSO* card) {
        if (taken.ids.contains(card->cardID)) return true;
        if (card->cardType == ECardType::Promotion && taken.promoted.contains(card->targetUnit)) return true;
        // Spawn cards already turned hold their slots though nothing stands there yet: with 2 free
        // slots and 1 turned, 2 - 1 = 1 leaves room for another; with 2 turned it does not.
        if (card->cardType == ECardType::Spawn) return FreeSlots() - taken.spawns < 1;
        // A row may take a unit only up to its next promotion, and the promotion itself once.
        const int32_t step = GetUnitSelectionCount(card->targetUnit) % CARDS_FOR_PROMOTION;
        // On the last step before a promotion the unit may take one Promotion and nothing else. At
        // step 0 it may take CARDS_FOR_PROMOTION - 1 normal cards and no Promotion.
        const int32_t allowance = card->cardType == ECardType::Promotion
                                      ? (step == CARDS_FOR_PROMOTION - 1 ? 1 : 0)
                                      : CARDS_FOR_PROMOTION - 1 - step;
        auto found = taken.perUnit.find(card->targetUnit);
        const int32_t used = found == taken.perUnit.end() ? 0 : found->second;
        return used >= allowance;
    });
    if (candidates.empty()) return nullptr;
    const CardDataSO* card = SelectSingleCardByWeight(candidates);
    // Recorded at the draw, so the next turned card sees this one as used.
    CurrentChoices.push_back(card);
    return card;
}

const CardDataSO* CardManager::SelectLuckyDungeonCardAtSelection(
    int32_t, const std::vector<const CardDataSO*>& taken) {
    const TakenInRow row(taken);
    // Cards taken in this row move a unit towards its promotion, so the pool is rebuilt from the
    // shifted counts at each pick. SelectLuckyCardAtSelection instead keeps the live counts and
    // caps the row.
    std::vector<const CardDataSO*> candidates =
        GetAvailableCards(GetPromotionEligibleUnitsForLuckyDungeon(&row.perUnit));
    if (candidates.empty()) return nullptr;
    std::erase_if(candidates, [&](const CardDataSO* card) {
        if (row.ids.contains(card->cardID)) return true;
        if (card->cardType == ECardType::Promotion && row.promoted.contains(card->targetUnit)) return true;
        return card->cardType == ECardType::Spawn && FreeSlots() - row.spawns < 1;
    });
    return candidates.empty() ? nullptr : SelectSingleCardByWeight(candidates);
}

std::set<EUnitType> CardManager::GetPromotionEligibleUnitsForLuckyDungeon(
    const std::map<EUnitType, int32_t>* delta) const {
    std::set<EUnitType> eligible;
    if (!CardLinks::Current().HasSpawnService()) return eligible;
    const bool ark = IsArkMode();
    for (EUnitType type : SpawnedTypes()) {
        int32_t count = GetUnitSelectionCount(type);
        // The delta is added to the live count before the step is tested: a live count of
        // CARDS_FOR_PROMOTION - 2 plus one card from the row makes the unit eligible. A null delta
        // leaves the live counts alone.
        if (delta)
            if (auto found = delta->find(type); found != delta->end()) count += found->second;
        if (count % CARDS_FOR_PROMOTION != CARDS_FOR_PROMOTION - 1) continue;
        if (!ark && GetUnitEnhancementInfo(type).second >= MAX_UNIT_RANK) continue;
        eligible.insert(type);
    }
    return eligible;
}

// The task holds its own shared pointer, since the bare card pointer is used again after the spawn
// has been awaited.
engine::Task<> CardManager::ApplyTakenCardAsync(std::shared_ptr<const CardDataSO> held,
                                                int32_t targetSlotIndex) {
    const CardDataSO* card = held.get();
    if (!card) co_return;
    // A Spawn card with a chosen slot is booked here, because the slot has to reach the spawn. The
    // selection is published last, once the spawn has been awaited. A negative index means no slot
    // was chosen and takes the common path.
    if (card->cardType == ECardType::Spawn && targetSlotIndex >= 0) {
        _acquiredCardIDs.insert(card->cardID);
        UpdateCardSelectionCount(card->cardID);
        LogCardSelectionAnalytics();
        co_await SpawnFromCardAsync(held, targetSlotIndex);
        ApplyBunkerHealOnCardSelection();
        ApplyMechaDroneCountOnCardSelection();
        PublishCardSelected(card, targetSlotIndex);
        co_return;
    }
    co_await AcquireCardAsync(held);
}

bool CardManager::HasAvailableEliteCards() const {
    // A running epic chest counts as available without looking at the ordinary pool, matching the
    // source SelectEliteCardAtSelection uses.
    return CardLinks::Current().IsEpicChestRunning() || !EliteCandidates().empty();
}

bool CardManager::CanUseAdForEliteSelection() const {
    if (!HasAvailableEliteCards()) return false;
    auto levels = Managers::Find<LevelManager>();
    if (!levels) return false;
    const EliteRewardDataSO* settings = GetEliteRewardSettings(levels->CurrentLevel());
    // The limit comes from the settings for the current level, so it can change as the level
    // rises. A limit of 2 allows a use at counts 0 and 1.
    return settings && _currentStageAdUsageCount < settings->adSelectionPerStage;
}

bool CardManager::UseAdForEliteSelection() {
    const bool allowed = CanUseAdForEliteSelection();
    // Checking and counting happen together, so each call that returns true spends one use; to ask
    // without spending, call CanUseAdForEliteSelection.
    if (allowed) _currentStageAdUsageCount += 1;
    return allowed;
}

void CardManager::ShowRouletteChestRewardUI(int32_t playerLevel) {
    if (Managers::Instance()) CardLinks::Current().ShowSlotMachine(playerLevel);
}

void CardManager::EnqueueRouletteChestCards(int32_t playerLevel, int32_t cardCount) {
    EnqueueEliteCardSelectionRequest(playerLevel, false, cardCount);
}

bool CardManager::IsFirstGreedDungeonAttempt() const {
    auto stages = Managers::Find<StageManager>();
    if (!stages || !stages->IsStageActive || !stages->CurrentStageData) return false;
    const int32_t id = stages->CurrentStageData->stageID;
    // Both ends belong to the range; outside it the answer is false, whatever has been played.
    if (id < kLuckyDungeonFirstStage || id > kLuckyDungeonLastStage) return false;
    auto player = Managers::Find<PlayerDataManager>();
    if (!player) return false;
    // Playing any one stage of the range ends the first attempt for all of them, so the whole
    // range is searched and not just the current stage.
    for (int32_t stage = kLuckyDungeonFirstStage; stage <= kLuckyDungeonLastStage; ++stage)
        if (player->IsStagePlayed(stage)) return false;
    return true;
}

}  // namespace cb
