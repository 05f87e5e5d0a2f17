/*
 * Judges a unit's deck by its slots, which are grouped into tiers with the promotion slot after
 * the normal ones. IsDeckComplete finds the highest filled slot and runs IsTierComplete on each
 * tier up to it; that in turn checks the tiers below, the promotion slot and the backing of chain
 * and combo cards. The functions keep no state, but the tier and deck checks may lengthen the
 * deck's slot list. The first failure ends a check and leaves its text in the optional reason.
 */
#include "modes/ark/ark_deck_rules.h"

#include <algorithm>

#include "battle/cards/card_manager.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "modes/ark/ark_save_data.h"

namespace cb::ArkDeck {

namespace {

// These are text keys, which IsChainOrComboSatisfied hands back untranslated; the tier and deck
// checks write plain diagnostic strings instead.
constexpr const char* kParentUnmet = "ARK_CARD_DESC_4";
constexpr const char* kPartnerUnmet = "ARK_CARD_DESC_6";

// Returns false in every case so that a check can fail in a single return statement; a null reason
// drops the text.
bool Fail(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
    return false;
}

// A slot outside the list reads as 0, the same as an empty one. Use Inside where the two must be
// told apart.
int32_t SlotId(const ArkUnitConfiguration& config, int32_t slot) {
    return slot >= 0 && slot < static_cast<int32_t>(config.equippedCardIds.size())
               ? config.equippedCardIds[static_cast<size_t>(slot)]
               : 0;
}

bool Inside(const ArkUnitConfiguration& config, int32_t slot) {
    return slot >= 0 && slot < static_cast<int32_t>(config.equippedCardIds.size());
}

// The promotion slot stands above three normal cards.
bool CheckPromotionSlot(const Context& context, const CardDataSO& card, int32_t tierStart, int32_t rankLevel,
                        std::string* reason) {
    // With tierStart 4, the normal slots are 4, 5 and 6 and the promotion slot is 7.
    const int32_t slot = tierStart + kPromotionPosition;
    if (card.cardType != ECardType::Promotion)
        return Fail(reason, engine::Compose("promo slot not promotion idx={0}", slot));
    // Applies even when the tier need not be full: gaps are then allowed among normal cards, but
    // not beneath a promotion card.
    for (int32_t position = 0; position < kPromotionPosition; ++position) {
        const int32_t normal = tierStart + position;
        if (SlotId(*context.config, normal) < 1)
            return Fail(reason, engine::Compose("normal slot empty idx={0}", normal));
        const CardDataSO* below = CardAt(context, normal);
        if (!below || below->cardType == ECardType::Promotion)
            return Fail(reason, engine::Compose("normal slot invalid idx={0}", normal));
    }
    // The card's rank may be below the tier's but not above it.
    if (card.cardRank > rankLevel)
        return Fail(reason, engine::Compose("promo rank too high idx={0} rank={1}", slot, card.cardRank));
    return true;
}

}  // namespace

// Splits the enum's name into a unit and one final digit: a name of Marine2 would give Marine and
// 2. Anything it cannot split becomes Marine at rank 1, which is still a requirement, so callers
// test for None beforehand if None should mean no condition.
std::pair<EUnitType, int32_t> ParseCombineCondition(EUnitRankType condition) {
    constexpr std::pair<EUnitType, int32_t> kFallback{EUnitType::Marine, 1};
    if (condition == EUnitRankType::None) return kFallback;
    const std::string name = engine::EnumName(condition);
    // At least two characters are needed, so that a unit name is left once the digit is cut off.
    if (name.size() < 2 || name.back() < '0' || name.back() > '9') return kFallback;
    std::optional<EUnitType> unit = engine::ParseEnum<EUnitType>(name.substr(0, name.size() - 1), false);
    if (!unit) return kFallback;
    return {*unit, name.back() - '0'};
}

// Adds empty slots at the end and does not shrink the list, so cards already placed keep their
// slots.
void EnsureSlotCapacity(ArkUnitConfiguration& config, int32_t requiredSlotCount) {
    if (static_cast<int32_t>(config.equippedCardIds.size()) < requiredSlotCount)
        config.equippedCardIds.resize(static_cast<size_t>(requiredSlotCount), 0);
}

// Null covers an empty slot, a slot outside the list and a missing context pointer alike.
const CardDataSO* CardAt(const Context& context, int32_t slot) {
    if (!context.config || !context.cards) return nullptr;
    const int32_t id = SlotId(*context.config, slot);
    return id >= 1 ? context.cards->GetCardData(id) : nullptr;
}

bool DeckHolds(const ArkUnitConfiguration& config, int32_t cardId) { return CountInDeck(config, cardId) > 0; }

// Empty slots are stored as 0 and would be counted for id 0, so pass a real card id.
int32_t CountInDeck(const ArkUnitConfiguration& config, int32_t cardId) {
    return static_cast<int32_t>(
        std::count(config.equippedCardIds.begin(), config.equippedCardIds.end(), cardId));
}

bool IsUnitEquipped(const ArkSaveDataType& save, EUnitType unitType) {
    const int32_t type = static_cast<int32_t>(unitType);
    return std::any_of(save.equippedUnits.begin(), save.equippedUnits.end(),
                       [&](const ArkUnitSlotData& slot) { return slot.unitType == type; });
}

// Also true for a card with no effect values, since all_of accepts an empty list.
bool IsCardEffectZero(const CardDataSO& card) {
    return std::all_of(card.effectValues.begin(), card.effectValues.end(),
                       [](float value) { return value == 0; });
}

// One parent in the deck is enough, however many the card lists.
bool HasParentInDeck(const ArkUnitConfiguration& config, const CardDataSO& card) {
    if (card.parentCardIDs.empty()) return true;
    return std::any_of(card.parentCardIDs.begin(), card.parentCardIDs.end(),
                       [&](int32_t parent) { return DeckHolds(config, parent); });
}

// The partner must be placed as well as ranked. For Marine at rank 2, a placed Marine of rank 3
// passes, while a placed one of rank 1 or an unplaced one of rank 3 fails. Without a save, any
// condition other than None fails.
bool IsComboPartnerReady(const ArkSaveDataType* save, const CardDataSO& card) {
    if (card.combineCondition == EUnitRankType::None) return true;
    const auto [unit, rank] = ParseCombineCondition(card.combineCondition);
    return save && IsUnitEquipped(*save, unit) && save->GetUnitRank(unit) >= rank;
}

// A null card passes, so a caller that needs the card data to exist must test that itself, as
// IsTierComplete does.
bool IsChainOrComboSatisfied(const Context& context, const CardDataSO* card, std::string* reasonKey) {
    if (!card) return true;
    const bool parentRuleApplies = context.parentRule == ParentRule::EveryCardWithParents
                                       ? !card->parentCardIDs.empty()
                                       : card->cardType == ECardType::Chain;
    // The parent test comes first, so a combo card that fails both tests reports the parent key.
    if (parentRuleApplies && (!context.config || !HasParentInDeck(*context.config, *card)))
        return Fail(reasonKey, kParentUnmet);
    if (card->cardType == ECardType::Combo && !IsComboPartnerReady(context.save, *card))
        return Fail(reasonKey, kPartnerUnmet);
    return true;
}

// rankLevel counts from 1. With requireFull each slot must hold a card; without it empty slots are
// passed over, but the cards present must still obey the rules.
bool IsTierComplete(const Context& context, int32_t rankLevel, bool requireFull, std::string* reason) {
    if (reason) reason->clear();
    if (!context.config) return Fail(reason, "config or equippedCardIds null");
    if (!context.cards) return Fail(reason, "cardManager null");
    // Done before any slot is read, so that the slots of unlocked tiers count as empty rather than
    // out of range.
    EnsureSlotCapacity(*context.config, kSlotsPerTier * context.rank);
    // Lower tiers must be full whatever requireFull says here. The reasons nest: asking for tier 3
    // with slot 0 empty gives "lowerTierIncomplete(rank 2): lowerTierIncomplete(rank 1): empty
    // slot idx=0".
    if (rankLevel >= 2) {
        std::string lower;
        if (!IsTierComplete(context, rankLevel - 1, true, &lower))
            return Fail(reason, engine::Compose("lowerTierIncomplete(rank {0}): {1}", rankLevel - 1, lower));
    }
    const ArkUnitConfiguration& config = *context.config;
    const int32_t tierStart = kSlotsPerTier * (rankLevel - 1);
    for (int32_t position = 0; position < kSlotsPerTier; ++position) {
        const int32_t slot = tierStart + position;
        if (!Inside(config, slot)) {
            // The list ends inside this tier, so the remaining positions hold no cards that could
            // break a rule.
            if (!requireFull) return true;
            return Fail(reason, engine::Compose("slot out of range idx={0}", slot));
        }
        const int32_t id = SlotId(config, slot);
        if (id < 1) {
            if (requireFull) return Fail(reason, engine::Compose("empty slot idx={0}", slot));
            continue;
        }
        const CardDataSO* card = context.cards->GetCardData(id);
        if (!card) return Fail(reason, engine::Compose("card data null id={0}", id));
        if (position == kPromotionPosition) {
            if (!CheckPromotionSlot(context, *card, tierStart, rankLevel, reason)) return false;
        } else if (card->cardType == ECardType::Promotion) {
            return Fail(reason, engine::Compose("promotion in normal slot idx={0}", slot));
        }
        // Other card types skip the backing test here, even under the rule that covers every card
        // with parents.
        const bool needsBacking = card->cardType == ECardType::Chain || card->cardType == ECardType::Combo;
        if (needsBacking && !IsChainOrComboSatisfied(context, card, nullptr))
            return Fail(reason, engine::Compose("chain/combo unmet idx={0}", slot));
    }
    return true;
}

// An empty deck counts as complete. Otherwise the tiers below the highest filled slot's tier must
// be full, and that tier itself may have gaps.
bool IsDeckComplete(const Context& context, std::string* reason) {
    if (reason) reason->clear();
    if (!context.config) return Fail(reason, "config or equippedCardIds null");
    if (!context.cards) return Fail(reason, "cardManager null");
    EnsureSlotCapacity(*context.config, kSlotsPerTier * context.rank);
    const std::vector<int32_t>& ids = context.config->equippedCardIds;
    // Searches from the top and stops at the first filled slot; -1 means that none was found.
    int32_t last = -1;
    for (int32_t slot = static_cast<int32_t>(ids.size()) - 1; slot >= 0 && last < 0; --slot)
        if (ids[static_cast<size_t>(slot)] >= 1) last = slot;
    if (last < 0) return true;
    // This index counts from 0 while tiers count from 1. If a tier had four slots, a last card in
    // slot 5 would give 1: tier 1 is then checked as full, and tier 2 with gaps allowed.
    const int32_t lastTier = last / kSlotsPerTier;
    for (int32_t tier = 1; tier <= lastTier + 1; ++tier)
        if (!IsTierComplete(context, tier, tier <= lastTier, reason)) return false;
    return true;
}

}  // namespace cb::ArkDeck
