// How card lists colour and order cards by kind, where a unit's card icon lies, and the rank badge.
#pragma once
#include <optional>
#include <string>

#include "battle/cards/card_types.h"
#include "core/assets/sprite.h"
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
    static std::string GetRankIconPath(int rank);
    // A rank's badge; a rank above 3 without one takes the nearest lower badge (from rank 4 down).
    static std::optional<Sprite> LoadRankIcon(int rank);
    // The badge of a rank into the image, shown; hidden when no badge is found.
    static void SetRankIcon(engine::UiImage* image, int rank);
};

}  // namespace cb
