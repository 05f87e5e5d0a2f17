/*
 * Picks the cards a season hands out and writes them to the save record. Build files the rule rows
 * by version; PickSeasonCards then follows the rules if the current version has some and the
 * legacy pick otherwise. Both ways sort the candidates by id and shuffle them with a seed holding
 * the season id and the unit's name, so the same card data, rules and bans give the same cards.
 * The grant replaces the owned cards once a season, and the top-up repeats the pick later to add
 * what is missing. Build must run before either, or the legacy pick answers.
 */
#include "modes/vanguard/vanguard_season_cards.h"

#include <algorithm>
#include <set>

#include "battle/cards/card_manager.h"
#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "engine/app/reset_registry.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "engine/values/stable_sort.h"
#include "modes/vanguard/vanguard_manager.h"

namespace cb {

namespace {

engine::Resettable<std::map<int32_t, std::vector<VanguardCardGrantRuleTable::Entry>>> g_rules(
    "vanguard.grantRules");

// Runs during static initialization, so the row type and the folder's alias are registered before
// main code asks for the table.
const bool kRegistered = [] {
    RegisterRowAsset<VanguardCardGrantRuleDataSO>("Vanguard card grant rule row");
    ResourceManager::RegisterAlias(std::string(VanguardCardGrantRuleTable::kFolder),
                                   "tables/vanguard/card_grant_rules");
    return true;
}();

// These two constants and the seed texts below decide each shuffle; changing one changes the cards
// drawn for a season already running, and the top-up would then add cards from a different set.
constexpr uint32_t kLcgMultiplier = 1664525u;
constexpr uint32_t kLcgIncrement = 1013904223u;
constexpr int32_t kPromotionKeyUnitFactor = 100;

// A rank of 0 or less counts as 1, so a card without a rank still fits the rank 1 rules.
int32_t EffectiveCardRank(const CardDataSO& card) { return std::max(1, card.cardRank); }

// Unit value 3 with rank 2 gives 302; keys of different units stay apart while ranks are below
// 100.
int32_t PromotionKey(EUnitType unit, int32_t rank) {
    return static_cast<int32_t>(unit) * kPromotionKeyUnitFactor + rank;
}

// The shuffle works on positions, so the pool needs an order that does not depend on how the card
// manager lists its cards.
std::vector<const CardDataSO*> SortedById(std::vector<const CardDataSO*> pool) {
    engine::StableSortBy(pool, [](const CardDataSO* card) { return card->cardID; });
    return pool;
}

// What one grant has chosen so far, across all units.
struct Picks {
    // Shared by the units, so a parent picked for an earlier unit also satisfies a later unit's
    // card.
    std::set<int32_t> ids;
    // Holds one key per unit and rank, which limits a unit to one promotion card at each rank.
    std::set<int32_t> promotionKeys;
    std::vector<const CardDataSO*> cards;

    // Records a pick in all the sets at once; the filters of the next pick read them, so a card
    // must not be appended to the list by hand.
    void Take(const CardDataSO& card, EUnitType unit) {
        ids.insert(card.cardID);
        if (card.cardType == ECardType::Promotion)
            promotionKeys.insert(PromotionKey(unit, EffectiveCardRank(card)));
        cards.push_back(&card);
    }
};

}  // namespace

// ---- the rule table ----

void VanguardCardGrantRuleTable::Build(const std::vector<VanguardCardGrantRuleDataSO>* rows) {
    // Clearing first makes a rebuild replace the old rules. Null rows leave the table empty, which
    // sends PickSeasonCards to the legacy pick.
    auto& byVersion = *g_rules;
    byVersion.clear();
    if (rows)
        for (const VanguardCardGrantRuleDataSO& row : *rows)
            if (row.id >= 1)
                byVersion[row.id / 100].push_back(
                    {row.id, row.cardRank, row.cardType, row.pickCount, row.fixedCardIDs});
    // Rule order affects the result, since an earlier rule's card can be the parent a later rule's
    // card needs.
    for (auto& [version, entries] : byVersion)
        engine::StableSortBy(entries, [](const Entry& e) { return e.id; });
}

bool VanguardCardGrantRuleTable::HasRule(int32_t version) { return !GetBuckets(version).empty(); }

const std::vector<VanguardCardGrantRuleTable::Entry>& VanguardCardGrantRuleTable::GetBuckets(
    int32_t version) {
    // Static because a reference is returned. A reference to a found list lasts until the next
    // Build clears the table.
    static const std::vector<Entry> kEmpty;
    auto found = g_rules->find(version);
    return found == g_rules->end() ? kEmpty : found->second;
}

// ---- the manager's picks ----

std::vector<const CardDataSO*> VanguardManager::PickDeterministic(const std::vector<const CardDataSO*>& pool,
                                                                  size_t count, std::string_view seed) {
    // A Fisher-Yates shuffle of indices, run from the end. With two cards there is one step: an
    // even h swaps them and pool[1] comes first, an odd h leaves pool[0] first. An empty pool
    // gives an empty result, and a count above the pool's size gives the whole pool.
    const size_t n = pool.size();
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    uint32_t h = StableHash(seed);
    for (size_t i = n; i >= 2; --i) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on each platform.
        h = h * kLcgMultiplier + kLcgIncrement;
        std::swap(order[i - 1], order[h % static_cast<uint32_t>(i)]);
    }
    std::vector<const CardDataSO*> picked;
    for (size_t i = 0; i < std::min(count, n); ++i) picked.push_back(pool[order[i]]);
    return picked;
}

// A card without parents passes, as all_of is true for an empty range.
bool VanguardManager::HasAllParentsPicked(const CardDataSO& card, const std::set<int32_t>& picked) {
    return std::all_of(card.parentCardIDs.begin(), card.parentCardIDs.end(),
                       [&](int32_t parent) { return picked.count(parent) > 0; });
}

std::vector<EUnitType> VanguardManager::GetSeasonCardGrantUnits() {
    std::vector<EUnitType> units{EUnitType::Marine};
    for (EUnitType unit : GetVanguardUnitPool()) units.push_back(unit);
    return units;
}

bool VanguardManager::IsSeasonCardUnitAllowed(EUnitType unit) {
    // The ban is tested first, so it also applies to the Marine, who otherwise needs no place in
    // the pool.
    if (IsUnitBanned(unit)) return false;
    if (unit == EUnitType::Marine) return true;
    const auto& pool = GetVanguardUnitPool();
    return std::find(pool.begin(), pool.end(), unit) != pool.end();
}

std::vector<const CardDataSO*> VanguardManager::PickSeasonCardsByRule(const CardManager& cards,
                                                                      const std::string& seasonId) {
    const auto& rules = VanguardCardGrantRuleTable::GetBuckets(VanguardCardGrantRuleTable::kVersion);
    // The number of cards each unit should end up with. Rules of a card type skipped further down
    // still count here, so their share is left to the fill.
    int32_t quota = 0;
    for (const auto& rule : rules)
        if (rule.cardRank == 1 || rule.cardRank == 2) quota += rule.pickCount;
    Picks picks;
    for (EUnitType unit : GetSeasonCardGrantUnits()) {
        if (IsUnitBanned(unit)) continue;
        const std::vector<const CardDataSO*> unitCards = cards.GetArkUnitCards(unit);
        if (unitCards.empty()) continue;
        const std::string unitName(engine::EnumName(unit));
        int32_t count = 0;
        for (const auto& rule : rules) {
            const bool kind = rule.cardType == ECardType::Common || rule.cardType == ECardType::Chain ||
                              rule.cardType == ECardType::Promotion;
            if (!kind || (rule.cardRank != 1 && rule.cardRank != 2)) continue;
            int32_t remaining = rule.pickCount;
            // Fixed cards use up the rule's picks before the draw: with a pickCount of 2 and one
            // accepted card, one is left to draw. The list is read once in order, so a child
            // placed before its parent is passed over.
            for (int32_t id : rule.fixedCardIDs) {
                if (remaining < 1) break;
                const CardDataSO* card = cards.GetCardData(id);
                if (!card || card->targetUnit != unit || card->cardType == ECardType::Spawn ||
                    card->cardType == ECardType::Combo || EffectiveCardRank(*card) > MAX_GRANT_CARD_RANK ||
                    (card->cardType == ECardType::Promotion &&
                     picks.promotionKeys.count(PromotionKey(unit, EffectiveCardRank(*card)))) ||
                    !HasAllParentsPicked(*card, picks.ids) || picks.ids.count(id))
                    continue;
                picks.Take(*card, unit);
                ++count;
                --remaining;
            }
            for (int32_t k = 0; k < remaining; ++k) {
                // Rebuilt for each draw, because the last pick may have unlocked a child card or
                // used up the unit's promotion at this rank.
                std::vector<const CardDataSO*> pool;
                for (const CardDataSO* card : unitCards)
                    if (card && !picks.ids.count(card->cardID) && card->cardType == rule.cardType &&
                        EffectiveCardRank(*card) == rule.cardRank && card->cardID != HIDDEN_CARD_ID &&
                        !(rule.cardType == ECardType::Promotion &&
                          picks.promotionKeys.count(PromotionKey(unit, rule.cardRank))) &&
                        HasAllParentsPicked(*card, picks.ids))
                        pool.push_back(card);
                // The draw number k gives each draw its own shuffle, and the unit's name keeps the
                // seed independent of which other units are banned.
                const std::string seed =
                    engine::Compose("{0}|{1}|{2}|{3}|{4}|{5}", seasonId, VanguardCardGrantRuleTable::kVersion,
                                    unitName, rule.cardRank, engine::EnumName(rule.cardType), k);
                const auto chosen = PickDeterministic(SortedById(std::move(pool)), 1, seed);
                // The pool depends on the picks alone, so a further draw would find it empty too;
                // the shortfall passes to the fill.
                if (chosen.empty()) break;
                picks.Take(*chosen.front(), unit);
                ++count;
            }
        }
        // Makes up for rules that ran out of cards: a quota of 4 with 3 taken leaves 1. The fill
        // ignores the rules' exact ranks and leaves promotions out.
        if (const int32_t need = quota - count; need > 0) {
            // Built once for the whole fill, so a card whose parent is drawn by this same fill is
            // not a candidate.
            std::vector<const CardDataSO*> pool;
            for (const CardDataSO* card : unitCards)
                if (card && !picks.ids.count(card->cardID) &&
                    (card->cardType == ECardType::Common || card->cardType == ECardType::Chain) &&
                    EffectiveCardRank(*card) <= MAX_GRANT_CARD_RANK && card->cardID != HIDDEN_CARD_ID &&
                    HasAllParentsPicked(*card, picks.ids))
                    pool.push_back(card);
            const std::string seed =
                engine::Compose("{0}|{1}|{2}|fill", seasonId, VanguardCardGrantRuleTable::kVersion, unitName);
            // A unit gets fewer than its quota when this pool is too small. The id test keeps a
            // card listed twice from being taken twice.
            for (const CardDataSO* card :
                 PickDeterministic(SortedById(std::move(pool)), static_cast<size_t>(need), seed))
                if (!picks.ids.count(card->cardID)) picks.Take(*card, unit);
        }
    }
    return picks.cards;
}

// Draws for each unit on its own, without parent checks or picks shared between units.
std::vector<const CardDataSO*> VanguardManager::PickSeasonCardsLegacy(const CardManager& cards,
                                                                      const std::string& seasonId) {
    std::vector<const CardDataSO*> picked;
    for (EUnitType unit : GetSeasonCardGrantUnits()) {
        if (IsUnitBanned(unit)) continue;
        std::vector<const CardDataSO*> pool;
        for (const CardDataSO* card : cards.GetArkUnitCards(unit))
            if (card && (card->cardType == ECardType::Common || card->cardType == ECardType::Chain) &&
                EffectiveCardRank(*card) <= MAX_GRANT_CARD_RANK && card->cardID != HIDDEN_CARD_ID)
                pool.push_back(card);
        const std::string seed = engine::Compose("{0}|{1}", seasonId, engine::EnumName(unit));
        for (const CardDataSO* card :
             PickDeterministic(SortedById(std::move(pool)), SEASON_CARD_GRANT_COUNT, seed))
            picked.push_back(card);
    }
    return picked;
}

std::vector<const CardDataSO*> VanguardManager::PickSeasonCards(const CardManager& cards,
                                                                const std::string& seasonId) {
    return VanguardCardGrantRuleTable::HasRule(VanguardCardGrantRuleTable::kVersion)
               ? PickSeasonCardsByRule(cards, seasonId)
               : PickSeasonCardsLegacy(cards, seasonId);
}

engine::Task<> VanguardManager::GrantSeasonCardsIfNeededAsync(std::string seasonId) {
    engine::Ref<CardManager> cards = GetManager<CardManager>();
    // A stored id equal to this season's means the cards were already granted, so repeated calls
    // change nothing.
    if (!_saveData || seasonId.empty() || _saveData->lastCardGrantSeasonId == seasonId || !cards) co_return;
    const std::vector<const CardDataSO*> picked = PickSeasonCards(*cards, seasonId);
    // Leaves before the clear: the old cards stay and the season is not marked, so a later call
    // can try again.
    if (picked.empty()) co_return;
    _saveData->ownedCards.clear();
    for (const CardDataSO* card : picked) _saveData->AddVanguardCard(card->cardID, 1);
    // Set before the save, so that the cards and the mark are written together.
    _saveData->lastCardGrantSeasonId = seasonId;
    co_await SaveDataAsync();
}

engine::Task<> VanguardManager::TopUpUnbannedSeasonCardsAsync(std::string seasonId) {
    engine::Ref<CardManager> cards = GetManager<CardManager>();
    // The reverse of the grant's test: a top-up applies only after this season's grant.
    if (!_saveData || seasonId.empty() || _saveData->lastCardGrantSeasonId != seasonId || !cards) co_return;
    bool added = false;
    // A unit that was banned at the grant now contributes its picks. Cards already owned keep
    // their count, and nothing is removed.
    for (const CardDataSO* card : PickSeasonCards(*cards, seasonId))
        if (_saveData->GetVanguardCardCount(card->cardID) == 0) {
            _saveData->AddVanguardCard(card->cardID, 1);
            added = true;
        }
    if (added) co_await SaveDataAsync();
}

}  // namespace cb
