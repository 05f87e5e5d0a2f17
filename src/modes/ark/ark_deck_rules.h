// The rules over one unit's Ark deck: tiers of four slots, one a rank (three normal slots, then the
// promotion slot), filled from the bottom up, with chain and combo cards backed by their
// precondition. The manager judges decks before a battle and the unit edit popup while editing by
// the same tier rule; they differ on purpose in which cards the parent rule covers.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "battle/cards/card_data_so.h"
#include "core/data/shared_enums.h"

namespace cb {

class CardManager;
struct ArkSaveDataType;
struct ArkUnitConfiguration;

namespace ArkDeck {

inline constexpr int32_t kSlotsPerTier = 4;
inline constexpr int32_t kPromotionPosition = 3;

enum class ParentRule {
    ChainOnly,             // the manager's start check
    EveryCardWithParents,  // the edit popup
};

// What one check reads: the unit's deck, its Ark rank, the card table and the record (for the
// units standing in the slots).
struct Context {
    ArkUnitConfiguration* config = nullptr;
    int32_t rank = 0;
    const CardManager* cards = nullptr;
    const ArkSaveDataType* save = nullptr;
    ParentRule parentRule = ParentRule::ChainOnly;
};

// The unit and rank a combo condition names ("Thor3": Thor at rank 3); (Marine, 1) for None and for
// a name that is not a unit's.
std::pair<EUnitType, int32_t> ParseCombineCondition(EUnitRankType condition);
// Appends free slots until the deck holds `requiredSlotCount`; never shortens it.
void EnsureSlotCapacity(ArkUnitConfiguration& config, int32_t requiredSlotCount);
const CardDataSO* CardAt(const Context& context, int32_t slot);
bool DeckHolds(const ArkUnitConfiguration& config, int32_t cardId);
int32_t CountInDeck(const ArkUnitConfiguration& config, int32_t cardId);
bool IsUnitEquipped(const ArkSaveDataType& save, EUnitType unitType);
// A card whose effects are all zero, or that has none: no Ark screen lists it.
bool IsCardEffectZero(const CardDataSO& card);

// The parent rule alone: no parents listed, or one of them anywhere in the deck.
bool HasParentInDeck(const ArkUnitConfiguration& config, const CardDataSO& card);
// The combo rule alone: the unit the condition names stands in a slot at the rank it asks.
bool IsComboPartnerReady(const ArkSaveDataType* save, const CardDataSO& card);
// Both rules as the context's parent rule applies them. `reasonKey` gets the text key of the rule
// that failed ("ARK_CARD_DESC_4" the parent, "ARK_CARD_DESC_6" the partner).
bool IsChainOrComboSatisfied(const Context& context, const CardDataSO* card, std::string* reasonKey);

// One tier (counted from 1), every tier below it full; with `requireFull` this one too. `reason`
// names the first slot that fails, for diagnosis.
bool IsTierComplete(const Context& context, int32_t rankLevel, bool requireFull, std::string* reason);
// Every tier below the last used one full, the last used one valid as far as it goes. An empty
// deck is complete.
bool IsDeckComplete(const Context& context, std::string* reason);

}  // namespace ArkDeck
}  // namespace cb
