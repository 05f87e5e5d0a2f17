// How card lists colour and order cards by kind, where a unit's card icon lies, and the rank badge.
#pragma once
#include <string>

#include "battle/cards/card_types.h"
#include "engine/math/color.h"

namespace engine {
class UiImage;
}

namespace cb {

class CardVisualConfig {
public:
    static engine::Color GetCardColor(ECardType cardType, bool isLocked);
    static int GetCardTypeSortOrder(ECardType cardType);
    static std::string GetUnitIconPath(EUnitType unitType);
    // The badge of a rank into the image, shown; hidden when no badge (nor a lower one for ranks
    // above 3) exists.
    static void SetRankIcon(engine::UiImage* image, int rank);
    static std::string RankIconPath(int rank);
};

}  // namespace cb
