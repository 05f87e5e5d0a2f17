// The choices of one opening round: every unit's cards that it can take now, or the plain ones when
// fewer than four qualify, picked within the free slots and each placed unit's limits.
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_controller.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/values/enum_names.h"
#include "modes/punch_king/punch_king_stage_play_service.h"

namespace cb {

namespace {

// A snapshot of the field, taken once per offer, with the tests a card must pass against it. It
// borrows both managers by reference, so it must not outlive the handles GenerateCardChoices
// holds.
struct CardPicking {
    CardManager& cards;
    UnitSpawnManager& slots;
    std::vector<EUnitType> onField;
    bool slotFree = false;

    bool OnField(EUnitType unit) const {
        return std::find(onField.begin(), onField.end(), unit) != onField.end();
    }

    bool Acquirable(const CardDataSO& card) const {
        // A maxCount of 0 sets no cap. A card reported as acquired is refused even when its count
        // is below the cap.
        if (card.maxCount > 0 && cards.GetCardAcquiredCount(card.cardID) >= card.maxCount) return false;
        return !cards.IsCardAcquired(card.cardID);
    }
    bool FitsType(const CardDataSO& card) const {
        const bool here = OnField(card.targetUnit);
        switch (card.cardType) {
            case ECardType::Spawn:
                // A unit already placed gets no second spawn card, and a full field gets none at
                // all.
                return slotFree && !here;
            case ECardType::Common:
            case ECardType::Chain:
            case ECardType::Combo:
                return here;
            case ECardType::Promotion:
                // Promotion qualifies when exactly one card is still needed; at 0 or 2 it is held
                // back.
                return here && cards.GetRemainingCardsToPromotion(card.targetUnit) == 1;
            default:
                return false;
        }
    }
    bool Qualifies(const CardDataSO& card) const {
        if (!Acquirable(card) || !FitsType(card)) return false;
        // A limit below 1, here and for cardRank further down, counts as no limit.
        if (card.unitLevelLimit >= 1 && cards.GetUnitOutgameLevel(card.targetUnit) < card.unitLevelLimit)
            return false;
        // One acquired parent out of the list is enough, and an empty list asks for none.
        if (!card.parentCardIDs.empty() && std::none_of(card.parentCardIDs.begin(), card.parentCardIDs.end(),
                                                        [&](int32_t id) { return cards.IsCardAcquired(id); }))
            return false;
        if (card.cardType == ECardType::Combo && card.combineCondition != EUnitRankType::None &&
            !cards.IsCombineConditionMet(card.combineCondition))
            return false;
        if (card.cardRank >= 1 && cards.GetUnitEnhancementInfo(card.targetUnit).second < card.cardRank)
            return false;
        // Spawn cards bypass the selection cap; other types are refused once their unit has
        // reached it.
        return card.cardType == ECardType::Spawn || !cards.IsUnitAtMaxSelections(card.targetUnit);
    }
};

constexpr auto kNoUnit = static_cast<EUnitType>(9999);

std::vector<EUnitType> CardUnits() {
    std::vector<EUnitType> units;
    // The order of the enum values is the order in which units offer their cards, and so decides
    // who fills the fallback first.
    for (EUnitType unit : engine::EnumValues<EUnitType>())
        if (unit != EUnitType::Bunker && unit != kNoUnit) units.push_back(unit);
    return units;
}

// Fewer than four qualify: the plain cards of what can be placed or is placed, untested.
std::vector<const CardDataSO*> GetFallbackCards(const CardPicking& pick, int32_t target) {
    std::vector<const CardDataSO*> result;
    // Cards are taken in unit order, without a shuffle or per-unit limits, until target is
    // reached. Promotion cards match neither test below, so the fallback never offers one, and the
    // list can end up shorter than target or empty.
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

// Each placed unit's most normal and promotion cards in one offer, by how near its promotion is.
std::map<EUnitType, std::pair<int32_t, int32_t>> GetPromotionConstraints(const CardPicking& pick) {
    std::map<EUnitType, std::pair<int32_t, int32_t>> limits;  // normal, promotion
    for (EUnitType unit : pick.onField) limits[unit] = pick.cards.GetCardConstraints(unit);
    return limits;
}

// A shuffled pick within each placed unit's limits of normal and promotion cards and the free slots.
std::vector<const CardDataSO*> SelectCardsWithConstraints(const CardPicking& pick,
                                                          std::vector<const CardDataSO*> pool,
                                                          int32_t target) {
    const int32_t freeSlots = pick.slots.GetAvailableSlotCount();
    const std::map<EUnitType, std::pair<int32_t, int32_t>> limits = GetPromotionConstraints(pick);
    // Shuffles from the back: with five cards, the first step swaps one of places 0 to 4 into
    // place 4, the next one of 0 to 3 into place 3. The pool arrives grouped by unit, so without
    // this the early units would fill the offer before later ones are looked at.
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
            // Skips rather than stops: with one free slot the second spawn card is passed over,
            // and upgrade cards behind it can still be chosen.
            if (spawns >= freeSlots) continue;
            ++spawns;
        } else {
            auto limit = limits.find(card->targetUnit);
            if (limit == limits.end()) continue;
            const bool isPromotion = card->cardType == ECardType::Promotion;
            // A missing key starts at 0. With limits of 2 normal and 1 promotion, a unit's third
            // normal card is skipped while its promotion card still fits.
            int32_t& count = isPromotion ? promotion[card->targetUnit] : normal[card->targetUnit];
            if (count >= (isPromotion ? limit->second.second : limit->second.first)) continue;
            ++count;
        }
        result.push_back(card);
    }
    // The limits can exhaust the pool early, so fewer than target cards may come back.
    return result;
}

}  // namespace

std::vector<const CardDataSO*> PunchKingStagePlayService::GenerateCardChoices() const {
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
    // Too few candidates are dropped, not topped up: three qualifying cards give way entirely to
    // the fallback list.
    if (static_cast<int32_t>(candidates.size()) < CARD_CHOICE_COUNT)
        return GetFallbackCards(pick, CARD_CHOICE_COUNT);
    return SelectCardsWithConstraints(pick, std::move(candidates), CARD_CHOICE_COUNT);
}

}  // namespace cb
