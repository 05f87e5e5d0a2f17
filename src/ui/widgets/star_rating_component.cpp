/*
 * Sets the pictures of a row of star images, either from a rank or from a filled count. SetRank
 * takes each star's picture from GetSprite and leaves visibility alone, so stars that SetStars hid
 * stay hidden.
 */
#include "ui/widgets/star_rating_component.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"

namespace cb {

REGISTER_COMPONENT(StarRatingComponent);

const std::string& StarRatingComponent::GetSprite(int index, int rank) const {
    // Rank 3 gives three yellow, then grey; rank 7 gives 7 - 5 = 2 red, then yellow.
    if (rank <= StarCount) return index < rank ? _yellowStar : _grayStar;
    return index < rank - StarCount ? _redStar : _yellowStar;
}

void StarRatingComponent::SetRank(int rank) {
    for (size_t i = 0; i < _starImages.size(); ++i)
        if (_starImages[i]) _starImages[i]->SetSprite(GetSprite(static_cast<int>(i), rank));
}

void StarRatingComponent::SetStars(int filled, int max) {
    max = std::clamp(max, 0, static_cast<int>(_starImages.size()));
    // Clamped after max: with five images, 9 of 7 becomes 5 of 5.
    filled = std::clamp(filled, 0, max);
    for (int i = 0; i < static_cast<int>(_starImages.size()); ++i) {
        engine::UiImage* star = _starImages[i].Get();
        if (!star) continue;
        star->GetNode()->SetActive(i < max);
        if (i < max) star->SetSprite(i < filled ? _yellowStar : _grayStar);
    }
}

void StarRatingComponent::SetActive(bool active) { GetNode()->SetActive(active); }

}  // namespace cb
