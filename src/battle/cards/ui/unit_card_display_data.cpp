/*
 * Builds the plain data a card list shows from a card asset, and words the level needed by a
 * locked card.
 */
#include "battle/cards/ui/unit_card_display_data.h"

#include "battle/cards/card_data_so.h"
#include "core/text/localization_manager.h"

namespace cb {

UnitCardDisplayData UnitCardDisplayData::CreateFromCardData(const CardDataSO* cardData, bool isUnlocked,
                                                            int32_t) {
    UnitCardDisplayData data;
    data.CardData = cardData;
    data.IsUnlocked = isUnlocked;
    // A null card yields the default values, with only the unlock flag taken from the caller.
    if (!cardData) return data;
    data.RequiredLevel = cardData->unitLevelLimit;
    data.CardType = cardData->cardType;
    data.Rank = cardData->cardRank;
    // Both flags follow from the card type alone; RelatedCards stays empty here.
    data.HasChainRelation = cardData->cardType == ECardType::Chain;
    data.HasCombineRelation = cardData->cardType == ECardType::Combo;
    return data;
}

std::string UnitCardDisplayData::GetUnlockStatusText() const {
    if (IsUnlocked) return {};
    return LocalizationManager::GetLocalizedTextFormat("toast_leveln", RequiredLevel);
}

}  // namespace cb
