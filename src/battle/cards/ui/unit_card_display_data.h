// One card as a card list shows it, and the contract of a screen that opens a card's detail.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "battle/cards/card_types.h"

namespace cb {

struct CardDataSO;

struct UnitCardDisplayData {
    const CardDataSO* CardData = nullptr;
    bool IsUnlocked = false;
    int32_t RequiredLevel = 0;
    ECardType CardType = ECardType::Common;
    int32_t Rank = 0;
    std::vector<const CardDataSO*> RelatedCards;  // filled by callers for chain and combo cards
    bool HasChainRelation = false;
    bool HasCombineRelation = false;

    static UnitCardDisplayData CreateFromCardData(const CardDataSO* cardData, bool isUnlocked,
                                                  int32_t currentLevel);
    // Empty for an unlocked card; else the level it needs.
    std::string GetUnlockStatusText() const;
};

class ICardDetailDisplay {
public:
    virtual ~ICardDetailDisplay() = default;
    virtual void ShowCardDetail(const UnitCardDisplayData& card) = 0;
};

}  // namespace cb
