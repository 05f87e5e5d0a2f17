// Read-only queries over the card table and the battle's card state: the chain of parent cards
// around a card and its shape, a unit's combo cards, the five slots, and a unit's cards.
#include "battle/cards/card_links.h"
#include "battle/cards/card_manager.h"
#include "core/text/localization_manager.h"
#include "engine/values/stable_sort.h"
#include "meta/upgrades/card_visual_config.h"

namespace cb {

namespace {
// The sort order of card types in card lists.
int32_t TypeSortOrder(ECardType type) { return CardVisualConfig::GetCardTypeSortOrder(type); }
bool ListsParent(const CardDataSO& card, int32_t parentId) {
    return std::find(card.parentCardIDs.begin(), card.parentCardIDs.end(), parentId) !=
           card.parentCardIDs.end();
}
}  // namespace

std::string CombineCardInfo::GetAcquisitionStatusText() const {
    return LocalizationManager::GetLocalizedText(IsAcquired ? "card_select_claim" : "nothave");
}

std::string CombineCardInfo::GetUnlockStatusText() const {
    // Empty text means there is nothing to unlock, or no card to speak of.
    if (IsUnlocked || !CombineCard) return {};
    return LocalizationManager::GetLocalizedTextFormat("unlock_level_format", CombineCard->unitLevelLimit);
}

// ---- Chains ----

std::vector<const CardDataSO*> CardManager::ChildrenOf(int32_t cardId) const {
    // Links are stored on the child only, so finding children takes a pass over the whole table.
    // They come back in table order, which decides the "first child" wherever one is picked.
    std::vector<const CardDataSO*> children;
    for (const auto& row : _allCardData)
        if (row && ListsParent(*row, cardId)) children.push_back(row.get());
    return children;
}

int32_t CardManager::ChildCount(int32_t cardId) const {
    return static_cast<int32_t>(ChildrenOf(cardId).size());
}

const CardDataSO* CardManager::ChildOf(const CardDataSO* parent) const {
    if (!parent) return nullptr;
    std::vector<const CardDataSO*> children = ChildrenOf(parent->cardID);
    return children.empty() ? nullptr : children.front();
}

// Walks the links in both directions, depth first: the card, then its parents, then its children.
// With root 1 and children 2 and 3, a start at 2 gives 2, 1, 3. Parent ids without a row are
// skipped.
void CardManager::CollectChainRecursive(const CardDataSO* card, std::vector<const CardDataSO*>& fullChain,
                                        std::set<int32_t>& visited) const {
    if (!card || visited.contains(card->cardID)) return;
    // Marked before the recursion: a child lists this card as its parent and would lead straight
    // back here without end.
    visited.insert(card->cardID);
    fullChain.push_back(card);
    for (int32_t parentId : card->parentCardIDs)
        if (const CardDataSO* parent = GetCardData(parentId))
            CollectChainRecursive(parent, fullChain, visited);
    for (const CardDataSO* child : ChildrenOf(card->cardID)) CollectChainRecursive(child, fullChain, visited);
}

std::vector<const CardDataSO*> CardManager::GetFullChainCards(const CardDataSO* mainCard) const {
    std::vector<const CardDataSO*> chain;
    if (!mainCard || _allCardData.empty()) return chain;
    std::set<int32_t> visited;
    CollectChainRecursive(mainCard, chain, visited);
    return chain;
}

// Takes the first parentless card in walk order, so in a chain with several roots the answer
// depends on the card the walk began at. Null when every card names a parent, as in a loop or when
// the top parent has no row.
const CardDataSO* CardManager::RootOf(const std::vector<const CardDataSO*>& chain) const {
    for (const CardDataSO* card : chain)
        if (card->parentCardIDs.empty()) return card;
    return nullptr;
}

// Judges the shape from the root down, not from mainCard, so the cards of a chain with one root
// get the same answer. A missing root reads as Single.
EChainCardPattern CardManager::DetectChainPattern(const CardDataSO* mainCard) const {
    if (!mainCard || _allCardData.empty()) return EChainCardPattern::Single;
    const std::vector<const CardDataSO*> chain = GetFullChainCards(mainCard);
    const CardDataSO* root = RootOf(chain);
    if (!root) return EChainCardPattern::Single;
    const std::vector<const CardDataSO*> rootChildren = ChildrenOf(root->cardID);
    // Two or more branches are a BranchMerge if some card is a child of all of them, else a
    // Double. Root 1 with branches 2 and 3: if card 4 lists both, the sets {4} and {4} share 4 and
    // the branches merge; if it lists only 2, {4} and {} share nothing.
    if (rootChildren.size() >= 2) {
        std::optional<std::set<int32_t>> shared;
        for (const CardDataSO* child : rootChildren) {
            std::set<int32_t> grandchildren;
            for (const CardDataSO* grandchild : ChildrenOf(child->cardID))
                grandchildren.insert(grandchild->cardID);
            // The optional tells "no branch seen yet" from "nothing in common". With a plain set,
            // an intersection that had become empty would be refilled by the next branch and
            // report a false merge.
            if (!shared) {
                shared = std::move(grandchildren);
                continue;
            }
            std::erase_if(*shared, [&](int32_t id) { return !grandchildren.contains(id); });
        }
        return shared && !shared->empty() ? EChainCardPattern::BranchMerge : EChainCardPattern::Double;
    }
    // Exactly root, middle and leaf. A line of two or four cards falls through to Single.
    if (chain.size() == 3 && rootChildren.size() == 1 && ChildCount(rootChildren.front()->cardID) == 1)
        return EChainCardPattern::LinearThree;
    return EChainCardPattern::Single;
}

std::vector<const CardDataSO*> CardManager::GetChainDisplayCards(const CardDataSO* mainCard,
                                                                 EChainCardPattern pattern) const {
    if (!mainCard || _allCardData.empty()) return {};
    const CardList chain = GetFullChainCards(mainCard);
    // The pattern comes from the caller and is not checked against the chain, so the functions
    // below look up the root again and cope with a shape that does not match. An undefined value
    // shows the main card alone.
    if (chain.empty() || !engine::IsDefined(pattern)) return {mainCard};
    switch (pattern) {
        case EChainCardPattern::Double:
            return GetDoubleChainCards(mainCard, chain);
        case EChainCardPattern::LinearThree:
            return GetLinearThreeChainCards(mainCard, chain);
        case EChainCardPattern::BranchMerge:
            return GetBranchMergeChainCards(mainCard, chain);
        default:
            return GetSingleChainCards(mainCard, chain);
    }
}

CardManager::CardList CardManager::GetSingleChainCards(const CardDataSO* mainCard,
                                                       const CardList& fullChain) const {
    const CardDataSO* root = RootOf(fullChain);
    if (!root) return {mainCard};
    for (const CardDataSO* card : fullChain)
        if (ListsParent(*card, root->cardID)) return {root, card};
    return {root};
}

CardManager::CardList CardManager::GetDoubleChainCards(const CardDataSO* mainCard,
                                                       const CardList& fullChain) const {
    const CardDataSO* root = RootOf(fullChain);
    if (!root) return {mainCard};
    CardList shown{root};
    const CardList branches = ChildrenOf(root->cardID);
    // Room for two branches: a third child of the root is left out, even if it is mainCard.
    for (size_t i = 0; i < branches.size() && i < 2; ++i) shown.push_back(branches[i]);
    return shown;
}

CardManager::CardList CardManager::GetLinearThreeChainCards(const CardDataSO* mainCard,
                                                            const CardList& fullChain) const {
    const CardDataSO* root = RootOf(fullChain);
    if (!root) return {mainCard};
    CardList shown{root};
    // Follows the first child at each step, so a shorter chain gives a shorter list instead of
    // failing.
    if (const CardDataSO* middle = ChildOf(root)) {
        shown.push_back(middle);
        if (const CardDataSO* leaf = ChildOf(middle)) shown.push_back(leaf);
    }
    return shown;
}

CardManager::CardList CardManager::GetBranchMergeChainCards(const CardDataSO* mainCard,
                                                            const CardList& fullChain) const {
    const CardDataSO* root = RootOf(fullChain);
    if (!root) return {mainCard};
    const CardList branches = ChildrenOf(root->cardID);
    // Also keeps the search below meaningful: with no branches, all_of would be true for any row
    // with two parents.
    if (branches.size() < 2) return {root};
    CardList shown{root};
    shown.insert(shown.end(), branches.begin(), branches.end());
    for (const auto& row : _allCardData) {
        // There are at least two branches here, so a row with fewer than two parents cannot list
        // them all.
        if (!row || row->parentCardIDs.size() < 2) continue;
        // The same test DetectChainPattern uses for a merge, a card that is a child of every
        // branch. If several qualify, the first in table order is shown.
        if (std::all_of(branches.begin(), branches.end(),
                        [&](const CardDataSO* branch) { return ListsParent(*row, branch->cardID); })) {
            shown.push_back(row.get());
            break;
        }
    }
    return shown;
}

bool CardManager::IsPromotionChainCard(const CardDataSO* card) const {
    return card && card->cardType == ECardType::Promotion && !card->parentCardIDs.empty();
}

// Direct neighbours only, parents before children and without mainCard itself, where
// GetFullChainCards follows the links to their ends.
std::vector<const CardDataSO*> CardManager::GetChainRelatedCards(const CardDataSO* mainCard) const {
    std::vector<const CardDataSO*> related;
    if (!mainCard || _allCardData.empty()) return related;
    for (int32_t id : mainCard->parentCardIDs)
        if (const CardDataSO* parent = GetCardData(id)) related.push_back(parent);
    for (const CardDataSO* child : ChildrenOf(mainCard->cardID)) related.push_back(child);
    return related;
}

// ---- Unit queries ----

std::vector<CombineCardInfo> CardManager::GetCombineCardsForUnit(EUnitType unitType) const {
    std::vector<CombineCardInfo> infos;
    for (const auto& row : _allCardData) {
        if (!row || row->cardType != ECardType::Combo || row->targetUnit != unitType) continue;
        auto [conditionUnit, conditionRank] = ParseCombineCondition(row->combineCondition);
        CombineCardInfo info;
        info.CombineCard = row.get();
        info.MainUnitType = row->targetUnit;
        info.MainRequiredRank = row->cardRank;
        info.ConditionUnitType = conditionUnit;
        // A condition that names no unit reports rank 0, whatever rank the parse returned.
        info.ConditionRequiredRank = conditionUnit ? conditionRank : 0;
        info.IsAcquired = _acquiredCardIDs.contains(row->cardID);
        info.IsUnlocked = IsCardUnlocked(row.get(), row->targetUnit);
        infos.push_back(info);
    }
    return infos;
}

std::array<std::optional<UnitSlotInfo>, 5> CardManager::GetUnitsInfoBySlot() const {
    // The index is the slot number. Empty slots stay without a value, and without a spawn service
    // all five do.
    std::array<std::optional<UnitSlotInfo>, 5> slots;
    if (!CardLinks::Current().HasSpawnService()) return slots;
    for (int32_t slot = 0; slot < 5; ++slot) {
        FieldUnit unit = CardLinks::Current().UnitInSlot(slot);
        if (!unit) continue;
        const EUnitType type = unit.type;
        // Rank and selection count are looked up by type, so two slots holding the same type show
        // the same figures.
        slots[static_cast<size_t>(slot)] =
            UnitSlotInfo{slot, type, GetInGameUnitRank(type), GetUnitSelectionCount(type)};
    }
    return slots;
}

std::vector<const CardDataSO*> CardManager::GetUnitAppliedCards(EUnitType unitType) const {
    std::vector<const CardDataSO*> cards;
    if (!CardLinks::Current().HasSpawnService() || !IsSpawned(unitType) || _allCardData.empty()) return cards;
    for (const auto& row : _allCardData) {
        if (!row || row->targetUnit != unitType || row->cardType == ECardType::Spawn) continue;
        if (!_acquiredCardIDs.contains(row->cardID)) continue;
        // A card taken three times is listed three times. The floor of 1 keeps a card that is in
        // the acquired set but has no count from vanishing.
        const int32_t times = std::max(GetCardAcquiredCount(row->cardID), 1);
        for (int32_t i = 0; i < times; ++i) cards.push_back(row.get());
    }
    // Orders by type, then rank. Being stable, the sort leaves ties in table order, so the copies
    // of one card stay side by side.
    engine::StableSort(cards, [](const CardDataSO* a, const CardDataSO* b) {
        if (TypeSortOrder(a->cardType) != TypeSortOrder(b->cardType))
            return TypeSortOrder(a->cardType) < TypeSortOrder(b->cardType);
        return a->cardRank < b->cardRank;
    });
    return cards;
}

std::vector<const CardDataSO*> CardManager::GetUnitUnlockableCards(EUnitType unitType) const {
    std::vector<const CardDataSO*> cards;
    for (const auto& row : _allCardData)
        if (row && row->targetUnit == unitType && row->cardType != ECardType::Spawn &&
            row->unitLevelLimit > 1)
            cards.push_back(row.get());
    // Lowest level requirement first, so the list reads in the order the cards open; type only
    // breaks ties. Cards already unlocked are not filtered out.
    engine::StableSort(cards, [](const CardDataSO* a, const CardDataSO* b) {
        if (a->unitLevelLimit != b->unitLevelLimit) return a->unitLevelLimit < b->unitLevelLimit;
        return TypeSortOrder(a->cardType) < TypeSortOrder(b->cardType);
    });
    return cards;
}

// Unfiltered, so Spawn cards are included, unlike in the two lists above.
std::vector<const CardDataSO*> CardManager::GetUnitCards(EUnitType unitType) const {
    std::vector<const CardDataSO*> cards;
    for (const auto& row : _allCardData)
        if (row && row->targetUnit == unitType) cards.push_back(row.get());
    return cards;
}

std::vector<const CardDataSO*> CardManager::GetSpawnedUnitCards() const {
    std::vector<const CardDataSO*> cards;
    if (!CardLinks::Current().HasSpawnService() || _allCardData.empty()) return cards;
    const std::set<EUnitType> spawned = SpawnedTypes();
    const std::set<EUnitType> eligible = GetPromotionEligibleUnits();
    const bool ark = IsArkMode();
    for (const auto& row : _allCardData) {
        const CardDataSO* card = row.get();
        if (!card) continue;
        // The ban list is asked by the enum's member name, so renaming a unit type would change
        // what it matches.
        if (ark && CardLinks::Current().IsArkUnitBanned(engine::EnumName(card->targetUnit))) continue;
        if (card->cardType == ECardType::Spawn || !spawned.contains(card->targetUnit)) continue;
        // Both sides must agree: a unit due for promotion offers only its Promotion cards, and any
        // other unit offers everything but those. An eligible unit's normal card gives true !=
        // false and is skipped.
        if (eligible.contains(card->targetUnit) != (card->cardType == ECardType::Promotion)) continue;
        // Runs last because it looks up ranks, parents and counts for each card, while the tests
        // above are cheap.
        if (!IsCardAvailableForElite(card, spawned)) continue;
        cards.push_back(card);
    }
    return cards;
}

}  // namespace cb
