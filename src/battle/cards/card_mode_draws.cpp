// The draws of the seasonal Ark deck and gacha and of the duel mode's catch-up bonus cards. The
// duel's draws use the match's seeded generator over candidates sorted by card id, so both devices
// draw the same card from the same field.
#include "battle/cards/card_links.h"
#include "battle/cards/card_manager.h"
#include "engine/values/stable_sort.h"

namespace cb {

namespace {
// Card ids give both devices one candidate order whatever order their tables were loaded in; a
// weighted draw walks the list, so order decides which card a given number hits.
void SortById(std::vector<const CardDataSO*>& cards) {
    engine::StableSort(cards, [](const CardDataSO* a, const CardDataSO* b) { return a->cardID < b->cardID; });
}

// The unit kinds on one side's field; the marine always stands.
std::set<EUnitType> DeployedKinds(bool forOpponent) {
    // Seeding the set with the marine means it is never empty, even with no spawn service or
    // before a unit has been placed.
    std::set<EUnitType> deployed{EUnitType::Marine};
    if (CardLinks::Current().HasSpawnService())
        for (const FieldUnit& unit :
             forOpponent ? CardLinks::Current().OpponentUnits() : CardLinks::Current().SpawnedUnits())
            if (unit) deployed.insert(unit.type);
    return deployed;
}

bool IsUpgrade(const CardDataSO& card) {
    return card.cardType == ECardType::Common || card.cardType == ECardType::Chain ||
           card.cardType == ECardType::Combo;
}

// What a bonus is drawn from: the upgrades the season has not given the player, else all of them;
// with the cards granted earlier in the match left out first, while that leaves any.
std::vector<const CardDataSO*> BonusPool(const std::vector<const CardDataSO*>& full,
                                         const std::vector<const CardDataSO*>& fresh,
                                         const std::optional<std::set<int32_t>>& granted) {
    // Reads through `granted` without a check, so it may run only inside the branch that has
    // tested the optional.
    auto withoutGranted = [&](const std::vector<const CardDataSO*>& list) {
        std::vector<const CardDataSO*> kept;
        for (const CardDataSO* card : list)
            if (!granted->contains(card->cardID)) kept.push_back(card);
        return kept;
    };
    std::vector<const CardDataSO*> chosen;
    if (granted) {
        chosen = withoutGranted(fresh);
        if (chosen.empty()) chosen = withoutGranted(full);
    }
    // Reached with no granted set, or when that set covers every candidate. Repeats are then
    // allowed, so the result is empty only if `full` is empty too.
    if (chosen.empty()) chosen = !fresh.empty() ? fresh : full;
    return chosen;
}
}  // namespace

// Returns a list of one card, or an empty list for no candidates. Each card owns a stretch of the
// total as long as its weight: with weights 10, 30 and 60 the draw is 0 to 99, where 0-9 takes the
// first card, 10-39 the second and 40-99 the third. A null `seeded` falls back to the manager's
// own generator.
std::vector<const CardDataSO*> CardManager::DrawByRawWeight(const std::vector<const CardDataSO*>& candidates,
                                                            engine::Random* seeded) {
    if (candidates.empty()) return {};
    engine::Random& source = seeded ? *seeded : Rng();
    int64_t total = 0;
    for (const CardDataSO* card : candidates) total += card->weight;
    // With no positive total there are no stretches to land in, so all candidates get an equal
    // chance.
    if (total < 1) return {candidates[source.Below(static_cast<uint32_t>(candidates.size()))]};
    // The sum is kept in 64 bits but `Below` takes a 32-bit bound, so the total is capped instead
    // of wrapping round to a small number.
    const int64_t draw = source.Below(static_cast<uint32_t>(std::min<int64_t>(total, UINT32_MAX)));
    int64_t running = 0;
    for (const CardDataSO* card : candidates) {
        running += card->weight;
        if (running > draw) return {card};
    }
    return {candidates.back()};
}

std::vector<const CardDataSO*> CardManager::GetArkUnitCards(EUnitType unitType) const {
    return GetUnitCards(unitType);
}

const CardDataSO* CardManager::GetRandomArkCard(ECardType cardType) {
    return GetRandomArkCardFiltered(cardType, {});
}

// Uses the manager's own generator and leaves the cards in table order, so this overload does not
// suit draws that two devices must agree on. An empty filter accepts every card of the type.
const CardDataSO* CardManager::GetRandomArkCardFiltered(ECardType cardType, const CardFilter& filter) {
    std::vector<const CardDataSO*> candidates;
    for (const CardDataSO* card : AllCards())
        if (card->cardType == cardType && (!filter || filter(*card))) candidates.push_back(card);
    std::vector<const CardDataSO*> drawn = DrawByRawWeight(candidates, nullptr);
    return drawn.empty() ? nullptr : drawn.front();
}

const CardDataSO* CardManager::GetRandomArkCardFiltered(ECardType cardType, const CardFilter& filter,
                                                        engine::Random* seeded) {
    // A missing generator ends the draw here; passed on, it would make `DrawByRawWeight` use the
    // local generator and the devices could disagree.
    if (!seeded || _allCardData.empty()) return nullptr;
    std::vector<const CardDataSO*> candidates;
    for (const CardDataSO* card : AllCards())
        if (card->cardType == cardType && (!filter || filter(*card))) candidates.push_back(card);
    SortById(candidates);
    std::vector<const CardDataSO*> drawn = DrawByRawWeight(candidates, seeded);
    return drawn.empty() ? nullptr : drawn.front();
}

// Draws across all card types, so the filter is the only restriction and an empty one yields null,
// unlike in the overloads that take a type.
const CardDataSO* CardManager::GetRandomArkCardFiltered(const CardFilter& filter, engine::Random* seeded) {
    if (!seeded || !filter || _allCardData.empty()) return nullptr;
    std::vector<const CardDataSO*> candidates;
    for (const CardDataSO* card : AllCards())
        if (filter(*card)) candidates.push_back(card);
    SortById(candidates);
    std::vector<const CardDataSO*> drawn = DrawByRawWeight(candidates, seeded);
    return drawn.empty() ? nullptr : drawn.front();
}

// Narrows the cards available to one side down to upgrades for its deployed units, then makes one
// seeded draw. The early null returns take no number from the generator.
const CardDataSO* CardManager::GetVanguardBonusCard(bool forOpponent, engine::Random* seeded,
                                                    const std::vector<int32_t>* granted) {
    if (!seeded) return nullptr;
    const std::set<int32_t> season = CardLinks::Current().VanguardSeasonCardIds();
    std::optional<std::set<int32_t>> grantedSet;
    // An empty list counts as no list, so `BonusPool` goes straight to its unfiltered choice.
    if (granted && !granted->empty()) grantedSet.emplace(granted->begin(), granted->end());

    std::set<EUnitType> deployed = DeployedKinds(forOpponent);
    std::map<EUnitType, int32_t> ranks;
    std::set<int32_t> acquired;
    std::vector<const CardDataSO*> available;
    if (forOpponent) {
        // The opponent's ranks and acquired cards are rebuilt from season cards and passed as
        // overrides, so this manager's own battle state does not stand in for them.
        BuildFactionSeasonState(deployed, ranks, acquired);
        available = GetAvailableCards({}, &deployed, &ranks, &acquired);
    } else {
        available = GetAvailableCards({});
    }
    if (available.empty()) return nullptr;

    std::vector<const CardDataSO*> full, fresh;
    for (const CardDataSO* card : available) {
        if (!IsUpgrade(*card) || !deployed.contains(card->targetUnit)) continue;
        // Granted chain and combo cards drop out for good, while granted common cards stay as a
        // last resort. If common 1 and chain 2 are the only candidates and both were granted,
        // `full` holds just 1, and `BonusPool` offers it again.
        if (card->cardType != ECardType::Common && grantedSet && grantedSet->contains(card->cardID)) continue;
        full.push_back(card);
        if (!season.contains(card->cardID)) fresh.push_back(card);
    }
    std::vector<const CardDataSO*> chosen = BonusPool(full, fresh, grantedSet);
    if (chosen.empty()) return nullptr;
    SortById(chosen);
    std::vector<const CardDataSO*> drawn = DrawByRawWeight(chosen, seeded);
    return drawn.empty() ? nullptr : drawn.front();
}

// Both outputs are cleared first, so an early return leaves them empty. A deployed unit with no
// counted season card gets no entry in `ranks`.
void CardManager::BuildFactionSeasonState(const std::set<EUnitType>& deployed,
                                          std::map<EUnitType, int32_t>& ranks,
                                          std::set<int32_t>& acquired) const {
    ranks.clear();
    acquired.clear();
    std::optional<std::vector<CardLinks::OwnedSeasonCard>> owned = CardLinks::Current().VanguardOwnedCards();
    if (deployed.empty() || !owned) return;
    std::map<EUnitType, int32_t> counts;
    for (const CardLinks::OwnedSeasonCard& entry : *owned) {
        // Each card id counts once however many copies are owned, because `count` is only tested
        // for being positive: three copies of one card add 1 to the unit's tally.
        if (entry.count <= 0 || acquired.contains(entry.cardId)) continue;
        const CardDataSO* card = GetCardData(entry.cardId);
        if (!card || card->cardType == ECardType::Spawn || !deployed.contains(card->targetUnit)) continue;
        acquired.insert(entry.cardId);
        counts[card->targetUnit] += 1;
    }
    // Integer division gives a rank step per four different cards: 3 cards make 3 / 4 + 1 = 1, 4
    // make 2, and 9 make 3.
    for (const auto& [unit, count] : counts) ranks[unit] = count / RANK_UP_REQUIREMENT + 1;
}

// The effect goes to every opposing unit of the card's target type, and nothing happens if none is
// on the field. Spawn cards are refused, as this path only acts on units already there.
void CardManager::ApplyVanguardBonusCardToOpponent(const CardDataSO* card) {
    if (!card || card->cardType == ECardType::Spawn || !CardLinks::Current().HasSpawnService()) return;
    for (const FieldUnit& unit : CardLinks::Current().OpponentUnits())
        if (unit && unit.type == card->targetUnit) ApplyCardEffect(card, unit);
}

}  // namespace cb
