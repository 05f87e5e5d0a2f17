/*
 * Picks the tint, list position and sprite paths of cards and puts rank badges into images. It
 * holds no state: the answers depend on the arguments and, for badges, on which sprites load.
 * SetRankIcon relies on LoadRankIcon, which tries lower badges when a high rank has none of its
 * own.
 */
#include "meta/upgrades/card_visual_config.h"

#include <algorithm>

#include "core/assets/resource_utility.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_image.h"

namespace cb {

namespace {
// Ranks up to this one get their own badge or none; the search for a lower badge starts above it.
constexpr int kHighestOwnRank = 3;
constexpr int kHighestFallbackRank = 5;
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
        // An unlisted kind stays white even when locked.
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
            // Far above the listed orders, so unlisted kinds sort last in an ascending list.
            return 999;
    }
}

std::string CardVisualConfig::GetUnitIconPath(EUnitType unitType) {
    return "Sprites/Units/" + engine::EnumName(unitType);
}

std::string CardVisualConfig::GetRankIconPath(int rank) {
    return "Sprites/RankIcons/icon_rank" + std::to_string(rank);
}

std::optional<Sprite> CardVisualConfig::LoadRankIcon(int rank) {
    if (rank < 0) return std::nullopt;
    std::optional<Sprite> icon = ResourceUtility::LoadSprite(GetRankIconPath(rank));
    if (icon || rank <= kHighestOwnRank) return icon;
    // Rank 7 without a badge tries 4, 3, 2, 1, and rank 4 tries 3, 2, 1. Rank 0 is never used as a
    // substitute.
    for (int lower = std::min(rank, kHighestFallbackRank) - 1; lower >= 1; --lower)
        if ((icon = ResourceUtility::LoadSprite(GetRankIconPath(lower)))) return icon;
    return std::nullopt;
}

void CardVisualConfig::SetRankIcon(engine::UiImage* image, int rank) {
    if (!image) return;
    const std::optional<Sprite> icon = LoadRankIcon(rank);
    // Without a badge the old sprite stays in the image, but the node is hidden. A later call that
    // finds one shows the node again.
    if (icon) image->SetSprite(icon->path);
    image->GetNode()->SetActive(icon.has_value());
}

}  // namespace cb
