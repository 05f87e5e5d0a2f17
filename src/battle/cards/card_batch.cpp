// Several cards granted at once (the card slot machine): the request is spread over the units on
// the field within what each may still take, and each unit's cards are drawn against a scratch copy
// of its state, so the later draws of a batch see the earlier ones. The live state is not touched.
#include "battle/cards/card_links.h"
#include "battle/cards/card_manager.h"

namespace cb {

// A batch goes through three stages: the room each unit type has left, a random split of the count
// over those types, and a run of single draws per type. The draws share one BatchVirtualState,
// seeded from the live counts and ranks, and a drawn card is booked into it before the next draw,
// so a batch can cross a promotion or open a child card through its parent. The result may hold
// fewer cards than asked for, or none, when room or candidates run out.
std::vector<const CardDataSO*> CardManager::GetBatchGrantCards(int32_t count) {
    if (!CardLinks::Current().HasSpawnService()) return {};
    const std::set<EUnitType> spawned = SpawnedTypes();
    if (spawned.empty()) return {};
    const bool ark = IsArkMode();
    std::vector<std::pair<EUnitType, int32_t>> capacities;
    int32_t totalCapacity = 0;
    for (const FieldUnit& unit : CardLinks::Current().SpawnedUnits()) {
        if (!unit) continue;
        const EUnitType type = unit.type;
        // Units of one type share a selection count, so a type standing on the field twice is
        // entered once; a second entry would count the same room again.
        if (std::any_of(capacities.begin(), capacities.end(),
                        [type](const auto& c) { return c.first == type; }))
            continue;
        // In ark mode each type can take the whole request. Otherwise a type already at
        // MAX_SELECTION_COUNT gets 0 and drops out.
        const int32_t capacity = ark ? count : MAX_SELECTION_COUNT - GetUnitSelectionCount(type);
        if (capacity < 1) continue;
        capacities.emplace_back(type, capacity);
        totalCapacity += capacity;
    }
    if (capacities.empty()) return {};
    // DistributeCardsAmongUnits relies on this cap: with a count above the total room its lower
    // bound could pass its upper one.
    count = std::min(count, totalCapacity);
    if (count <= 0) return {};
    const std::vector<std::pair<EUnitType, int32_t>> shares = DistributeCardsAmongUnits(count, capacities);
    BatchVirtualState state;
    // Only counts and ranks are seeded. Card ids and card counts start empty because they describe
    // this batch alone; the filters add the live counts themselves.
    for (EUnitType type : spawned) {
        state.UnitSelectionCounts[type] = GetUnitSelectionCount(type);
        state.UnitRanks[type] = GetUnitEnhancementInfo(type).second;
    }
    std::vector<const CardDataSO*> cards;
    for (const auto& [type, share] : shares) {
        if (share <= 0) continue;
        for (const CardDataSO* card : SelectCardsForUnitWithVirtualState(type, share, state))
            cards.push_back(card);
    }
    // Draws arrive grouped by unit, parents ahead of children. After the shuffle a child may stand
    // before its parent, so the result's order says nothing about the order of drawing.
    ShuffleList(cards);
    return cards;
}

// Each unit but the last gets a random share between what the later units cannot absorb and what
// it can take itself. Count 5 over capacities 3 and 4: the first has low = 5 - 4 = 1 and high = 3,
// so it takes 1 to 3 and the last takes the remaining 4 to 2. A share may be 0, and units after
// the count is used up are absent from the result.
std::vector<std::pair<EUnitType, int32_t>> CardManager::DistributeCardsAmongUnits(
    int32_t count, const std::vector<std::pair<EUnitType, int32_t>>& capacities) {
    std::vector<std::pair<EUnitType, int32_t>> order = capacities;
    ShuffleList(order);
    std::vector<std::pair<EUnitType, int32_t>> shares;
    for (size_t i = 0; i < order.size() && count >= 1; ++i) {
        const int32_t capacity = order[i].second;
        int32_t share;
        if (i + 1 < order.size()) {
            int32_t rest = 0;
            for (size_t j = i + 1; j < order.size(); ++j) rest += order[j].second;
            // The lower bound leaves the later units no more than they can take.
            const int32_t low = std::max(0, count - rest);
            const int32_t high = std::min(count, capacity);
            share = low + static_cast<int32_t>(RandomBelow(static_cast<size_t>(high - low + 1)));
        } else {
            share = std::min(count, capacity);
        }
        shares.emplace_back(order[i].first, share);
        count -= share;
    }
    return shares;
}

std::vector<const CardDataSO*> CardManager::SelectCardsForUnitWithVirtualState(EUnitType unitType,
                                                                               int32_t count,
                                                                               BatchVirtualState& state) {
    std::vector<const CardDataSO*> drawn;
    const bool ark = IsArkMode();
    for (int32_t i = 0; i < count; ++i) {
        auto selections = state.UnitSelectionCounts.find(unitType);
        const int32_t chosen = selections == state.UnitSelectionCounts.end() ? 0 : selections->second;
        auto ranks = state.UnitRanks.find(unitType);
        const int32_t rank = ranks == state.UnitRanks.end() ? 1 : ranks->second;
        const CardDataSO* card = nullptr;
        // The pick that completes a group of CARDS_FOR_PROMOTION is tried as a promotion first, as
        // long as the virtual rank is below the maximum. Ark mode skips this and draws normal
        // cards throughout.
        if (chosen % CARDS_FOR_PROMOTION == CARDS_FOR_PROMOTION - 1 && rank <= MAX_UNIT_RANK - 1 && !ark)
            card = FindPromotionCardForUnitAtVirtualRank(unitType, rank, state);
        // A due promotion with no matching row falls back to a normal card, which still raises the
        // count, so the next attempt comes a full group later.
        if (!card) {
            std::vector<const CardDataSO*> candidates =
                GetNormalCardsForUnitAtVirtualState(unitType, rank, state);
            ApplyCard201111And201114ExclusiveLogic(candidates);
            card = candidates.empty() ? nullptr : SelectSingleCardByWeight(candidates);
        }
        // A failed turn leaves the state as it was, so further turns would face the same one. The
        // unused part of the share is not passed to other units.
        if (!card) break;
        drawn.push_back(card);
        ApplyVirtualAcquisition(state, card);
    }
    return drawn;
}

namespace {
int32_t CountIn(const std::map<int32_t, int32_t>& counts, int32_t id) {
    auto found = counts.find(id);
    return found == counts.end() ? 0 : found->second;
}
}  // namespace

const CardDataSO* CardManager::FindPromotionCardForUnitAtVirtualRank(EUnitType unitType, int32_t virtualRank,
                                                                     const BatchVirtualState& state) const {
    for (const auto& row : _allCardData) {
        const CardDataSO* card = row.get();
        if (!card || card->cardType != ECardType::Promotion || card->targetUnit != unitType) continue;
        // Holds a card to one copy per batch, even where maxCount would allow more.
        if (state.SelectedCardIds.contains(card->cardID)) continue;
        // The first fitting row in table order wins, without weights. At virtual rank 2, rows
        // asking for rank 2 or lower fit.
        if (card->cardRank > std::max(virtualRank, 0)) continue;
        if (card->maxCount >= 1 &&
            CountIn(_cardSelectionCounts, card->cardID) + CountIn(state.CardCounts, card->cardID) >=
                card->maxCount)
            continue;
        return card;
    }
    return nullptr;
}

std::vector<const CardDataSO*> CardManager::GetNormalCardsForUnitAtVirtualState(
    EUnitType unitType, int32_t virtualRank, const BatchVirtualState& state) const {
    std::vector<const CardDataSO*> cards;
    const bool ark = IsArkMode();
    for (const auto& row : _allCardData) {
        const CardDataSO* card = row.get();
        if (!card || card->targetUnit != unitType) continue;
        if (card->cardType == ECardType::Spawn || card->cardType == ECardType::Promotion) continue;
        if (state.SelectedCardIds.contains(card->cardID)) continue;
        if (card->cardRank >= 1 && virtualRank < card->cardRank) continue;
        if (card->maxCount > 0 &&
            CountIn(_cardSelectionCounts, card->cardID) + CountIn(state.CardCounts, card->cardID) >=
                card->maxCount)
            continue;
        // A batch needs every parent, where an offer needs one.
        if (!std::all_of(card->parentCardIDs.begin(), card->parentCardIDs.end(), [&](int32_t id) {
                // A parent counts if it was taken in the battle or drawn earlier in this batch. A
                // card without parents passes, since all_of is true for an empty list.
                return CountIn(_cardSelectionCounts, id) >= 1 || state.SelectedCardIds.contains(id);
            }))
            continue;
        // The combine condition is not given the virtual state, so promotions drawn in this batch
        // are not handed to it.
        if (card->cardType == ECardType::Combo && card->combineCondition != EUnitRankType::None &&
            !CheckCombineCondition(card->combineCondition, nullptr, nullptr))
            continue;
        if (card->unitLevelLimit >= 1 && !ark && GetOutgameLevel(unitType) < card->unitLevelLimit) continue;
        cards.push_back(card);
    }
    return cards;
}

void CardManager::ApplyVirtualAcquisition(BatchVirtualState& state, const CardDataSO* card) {
    if (!card || card->cardType == ECardType::Spawn) return;
    state.SelectedCardIds.insert(card->cardID);
    state.CardCounts[card->cardID] += 1;
    state.UnitSelectionCounts[card->targetUnit] += 1;
    if (card->cardType == ECardType::Promotion) {
        // A type without an entry starts from rank 1, the same default the draw uses, and so ends
        // at 2; an entry at 2 becomes 3.
        auto [entry, inserted] = state.UnitRanks.try_emplace(card->targetUnit, 1);
        entry->second += 1;
    }
}

}  // namespace cb
