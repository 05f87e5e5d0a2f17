// The edit popup's rules over its unit's deck. The tier and deck verdicts are the manager's rule
// with the parent rule applied to every card that lists parents; the rest decides which card may go
// where.
#include "battle/cards/card_manager.h"
#include "core/managers/managers.h"
#include "modes/ark/ark_deck_rules.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ui/lobby/ark_unit_edit_popup.h"
#include "ui/framework/ui_text.h"

namespace cb {

namespace {

// The deck is one flat list, tier after tier: with four slots to a tier, tier index 1 starts at
// slot 4. Positions below kPromotion are the normal slots, and the slot at kPromotion takes a
// Promotion card.
constexpr int32_t kPerTier = ArkDeck::kSlotsPerTier;
constexpr int32_t kPromotion = ArkDeck::kPromotionPosition;

ArkDeck::Context EditContext(ArkUnitConfiguration* config, int32_t rank, const CardManager* cards,
                             const ArkManager* ark) {
    return {config, rank, cards, ark ? ark->SaveData() : nullptr, ArkDeck::ParentRule::EveryCardWithParents};
}

// An empty slot holds 0, so a slot past the end must read as something else. The searches below
// test for 0 and would otherwise offer a slot the list does not have.
int32_t IdAt(const ArkUnitConfiguration& config, int32_t slot) {
    return slot >= 0 && slot < static_cast<int32_t>(config.equippedCardIds.size())
               ? config.equippedCardIds[static_cast<size_t>(slot)]
               : -1;  // outside the list
}

}  // namespace

void ArkUnitEditPopup::EnsureSlotCapacity(int32_t requiredSlotCount) {
    if (_unitConfig) ArkDeck::EnsureSlotCapacity(*_unitConfig, requiredSlotCount);
}

std::pair<EUnitType, int32_t> ArkUnitEditPopup::ParseCombineCondition(EUnitRankType combineCondition) {
    return ArkDeck::ParseCombineCondition(combineCondition);
}

// The deck rule reports a text key, which is turned into display text only when the condition
// fails. A met condition leaves reason empty.
bool ArkUnitEditPopup::IsChainOrComboSatisfied(const CardDataSO* card, std::string& reason) const {
    reason.clear();
    std::string key;
    const bool met = ArkDeck::IsChainOrComboSatisfied(
        EditContext(_unitConfig, _currentRank, CardManager::Find().Get(), _arkManager.Get()), card, &key);
    if (!met) reason = UIText::Get(key);
    return met;
}

// rankIndex counts from 0, while IsRankFullyEquipped and HasPromotionCardForRank count ranks from
// 1. The promotion slots open on this result, so one missing normal card keeps the tier's
// promotion slot shut.
bool ArkUnitEditPopup::AreNormalSlotsFilled(int32_t rankIndex) {
    if (!_unitConfig) return false;
    EnsureSlotCapacity(GetMaxSlotCount());
    auto cards = CardManager::Find();
    for (int32_t position = 0; position < kPromotion; ++position) {
        const int32_t id = IdAt(*_unitConfig, rankIndex * kPerTier + position);
        if (id < 1) return false;
        // A card the table does not know counts as filling its slot.
        const CardDataSO* card = cards ? cards->GetCardData(id) : nullptr;
        // A Promotion card sitting in a normal position does not help to fill the tier.
        if (card && card->cardType == ECardType::Promotion) return false;
    }
    return true;
}

bool ArkUnitEditPopup::IsTierCompleteInternal(int32_t rankLevel, const CardManager* cardManager,
                                              bool requireFull) {
    return ArkDeck::IsTierComplete(EditContext(_unitConfig, _currentRank, cardManager, _arkManager.Get()),
                                   rankLevel, requireFull, nullptr);
}

bool ArkUnitEditPopup::IsTierComplete(int32_t rankLevel, const CardManager* cardManager) {
    return IsTierCompleteInternal(rankLevel, cardManager, false);
}

bool ArkUnitEditPopup::IsDeckComplete() {
    return ArkDeck::IsDeckComplete(
        EditContext(_unitConfig, _currentRank, CardManager::Find().Get(), _arkManager.Get()), nullptr);
}

// The checks run in a fixed order and the first that fails supplies the reason, so a card that is
// both above the rank and not owned reports the rank. A null card or a missing unit is refused
// with an empty reason.
bool ArkUnitEditPopup::IsEquippable(const CardDataSO* card, std::string& reason) {
    reason.clear();
    if (!card || !_unitConfig) return false;
    if (_currentRank < card->cardRank) {
        reason = UIText::Get("ARK_CARD_DESC_2");
        return false;
    }
    // Copies already in the deck use up owned copies: with two owned and two equipped, 2 >= 2
    // refuses a third. Without save data the ownership check is skipped.
    if (_arkManager && _arkManager->SaveData() &&
        ArkDeck::CountInDeck(*_unitConfig, card->cardID) >= _arkManager->GetCardOwnedCount(card->cardID)) {
        reason = UIText::Get("ark_card_list_not_owned");
        return false;
    }
    if (!ArkDeck::HasParentInDeck(*_unitConfig, *card)) {
        reason = UIText::Get("ARK_CARD_DESC_4");
        return false;
    }
    // IsChainOrComboSatisfied has already written the reason when this returns.
    if ((card->cardType == ECardType::Chain || card->cardType == ECardType::Combo) &&
        !IsChainOrComboSatisfied(card, reason))
        return false;
    // Promotion cards leave here because they never use a normal slot; a deck with its normal
    // slots full can still take one.
    if (card->cardType == ECardType::Promotion) return HasEligiblePromotionSlot(reason);
    if (!HasEmptyNormalSlot()) {
        reason = UIText::Get("ARK_CARD_DESC_3");
        return false;
    }
    return true;
}

bool ArkUnitEditPopup::HasEmptyNormalSlot() {
    if (!_unitConfig) return false;
    // _currentRank counts the open tiers from 1 and tier counts from 0, so rank 2 searches tiers 0
    // and 1 and leaves later tiers out.
    for (int32_t tier = 0; tier < _currentRank; ++tier)
        for (int32_t position = 0; position < kPromotion; ++position)
            if (IdAt(*_unitConfig, tier * kPerTier + position) == 0) return true;
    return false;
}

// A promotion slot is open once its own tier's normal slots are filled and it is still empty
// itself. Tiers are judged separately, so a gap in the first tier does not close the promotion
// slot of the second.
bool ArkUnitEditPopup::HasEligiblePromotionSlot(std::string& reason) {
    reason.clear();
    if (!_unitConfig) return false;
    bool anyTierFilled = false;
    for (int32_t tier = 0; tier < _currentRank; ++tier) {
        if (!AreNormalSlotsFilled(tier)) continue;
        anyTierFilled = true;
        if (IdAt(*_unitConfig, tier * kPerTier + kPromotion) == 0) return true;
    }
    // If some tier was filled, its promotion slot was taken, which gives the same text as having
    // no empty normal slot. Otherwise no tier has its normal slots filled yet, and the other text
    // says so.
    reason = UIText::Get(anyTierFilled ? "ARK_CARD_DESC_3" : "ARK_CARD_DESC_5");
    return false;
}

// Takes the lowest suitable slot in the open tiers and leaves slotIndex at -1 when there is none.
// It looks at card type, rank and space; ownership, parents and combos are IsEquippable's part.
bool ArkUnitEditPopup::TryFindEmptySlotIndex(const CardDataSO* cardData, int32_t& slotIndex) {
    slotIndex = -1;
    if (!cardData || !_unitConfig) return false;
    for (int32_t tier = 0; tier < _currentRank; ++tier) {
        if (cardData->cardType == ECardType::Promotion) {
            const int32_t slot = tier * kPerTier + kPromotion;
            // The tier must reach the card's rank: a Promotion card of rank 2 passes over tier
            // index 0, since 0 + 1 < 2, and may go into tier index 1.
            if (AreNormalSlotsFilled(tier) && tier + 1 >= cardData->cardRank &&
                IdAt(*_unitConfig, slot) == 0) {
                slotIndex = slot;
                return true;
            }
            continue;
        }
        for (int32_t position = 0; position < kPromotion; ++position)
            if (IdAt(*_unitConfig, tier * kPerTier + position) == 0) {
                slotIndex = tier * kPerTier + position;
                return true;
            }
    }
    return false;
}

// Normal slots of all open tiers come before any promotion slot. At rank 2, with slots 0 to 2 and
// 4 filled, the answer is slot 5 even though promotion slot 3 is open.
int32_t ArkUnitEditPopup::SuggestedNextSlot() {
    if (!_unitConfig) return -1;
    for (int32_t tier = 0; tier < _currentRank; ++tier)
        for (int32_t position = 0; position < kPromotion; ++position)
            if (IdAt(*_unitConfig, tier * kPerTier + position) == 0) return tier * kPerTier + position;
    for (int32_t tier = 0; tier < _currentRank; ++tier)
        if (AreNormalSlotsFilled(tier) && IdAt(*_unitConfig, tier * kPerTier + kPromotion) == 0)
            return tier * kPerTier + kPromotion;
    return -1;
}

// Stricter than AreNormalSlotsFilled: the promotion slot counts too, and a card the table does not
// know fails the rank. rankLevel counts from 1, so rank 2 covers slots 4 to 7.
bool ArkUnitEditPopup::IsRankFullyEquipped(int32_t rankLevel, const CardManager* cardManager) {
    if (!_unitConfig || !cardManager) return false;
    EnsureSlotCapacity(GetMaxSlotCount());
    const int32_t start = (rankLevel - 1) * kPerTier;
    if (static_cast<int32_t>(_unitConfig->equippedCardIds.size()) < start + kPerTier) return false;
    for (int32_t position = 0; position < kPerTier; ++position) {
        const int32_t id = IdAt(*_unitConfig, start + position);
        const CardDataSO* card = id >= 1 ? cardManager->GetCardData(id) : nullptr;
        if (!card) return false;
        // One comparison covers both mistakes: a Promotion card in a normal position, and another
        // card in the promotion position.
        if ((card->cardType == ECardType::Promotion) != (position == kPromotion)) return false;
    }
    return true;
}

// The promotion slot is the last of its tier, so rank 1 reads slot 3 and rank 2 reads slot 7. A
// list too short for that slot gives -1 and the answer is false.
bool ArkUnitEditPopup::HasPromotionCardForRank(int32_t rank, const CardManager* cardManager) {
    if (!_unitConfig || !cardManager) return false;
    const int32_t id = IdAt(*_unitConfig, rank * kPerTier - 1);
    const CardDataSO* card = id >= 1 ? cardManager->GetCardData(id) : nullptr;
    return card && card->cardType == ECardType::Promotion && card->cardRank <= rank;
}

}  // namespace cb
