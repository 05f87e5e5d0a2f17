#include "meta/upgrades/card_visual_config.h"

#include <algorithm>

#include "core/assets/resource_utility.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_image.h"

namespace cb {

namespace {
constexpr int kHighestOwnRank = 3;
constexpr int kHighestFallbackRank = 5;

std::optional<std::string> FindRankIcon(int rank) {
    if (rank < 0) return std::nullopt;
    if (ResourceUtility::LoadSprite(CardVisualConfig::RankIconPath(rank)))
        return CardVisualConfig::RankIconPath(rank);
    if (rank <= kHighestOwnRank) return std::nullopt;
    for (int lower = std::min(rank, kHighestFallbackRank) - 1; lower >= 1; --lower)
        if (ResourceUtility::LoadSprite(CardVisualConfig::RankIconPath(lower)))
            return CardVisualConfig::RankIconPath(lower);
    return std::nullopt;
}
}  // namespace

engine::Color CardVisualConfig::GetCardColor(ECardType cardType, bool isLocked) {
    if (!isLocked) return {1, 1, 1, 1};
    switch (cardType) {
        case ECardType::Spawn:
            return {0.3f, 0.5f, 0.3f, 0.7f};
        case ECardType::Common:
            return {0.5f, 0.5f, 0.5f, 0.7f};
        case ECardType::Chain:
            return {0.1f, 0.3f, 0.5f, 0.7f};
        case ECardType::Promotion:
            return {0.4f, 0.2f, 0.5f, 0.7f};
        case ECardType::Combo:
            return {0.5f, 0.3f, 0.1f, 0.7f};
        default:
            return {1, 1, 1, 1};
    }
}

int CardVisualConfig::GetCardTypeSortOrder(ECardType cardType) {
    switch (cardType) {
        case ECardType::Spawn:
            return 0;
        case ECardType::Common:
            return 1;
        case ECardType::Chain:
            return 2;
        case ECardType::Promotion:
            return 3;
        case ECardType::Combo:
            return 4;
        default:
            return 999;
    }
}

std::string CardVisualConfig::GetUnitIconPath(EUnitType unitType) {
    return "Sprites/Units/" + engine::EnumName(unitType);
}

std::string CardVisualConfig::RankIconPath(int rank) {
    return "Sprites/RankIcons/icon_rank" + std::to_string(rank);
}

void CardVisualConfig::SetRankIcon(engine::UiImage* image, int rank) {
    if (!image) return;
    std::optional<std::string> path = FindRankIcon(rank);
    if (path) image->SetSprite(*path);
    image->GetNode()->SetActive(path.has_value());
}

}  // namespace cb
