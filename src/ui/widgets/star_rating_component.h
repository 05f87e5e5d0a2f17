// A row of rank stars: yellow up to the rank, grey after; past five the yellow stars turn red from
// the left, so ranks 6 to 10 fit the same five stars.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class UiImage;
}

namespace cb {

class StarRatingComponent : public engine::Component {
public:
    static constexpr int StarCount = 5;

    std::vector<engine::Ref<engine::UiImage>> _starImages;
    std::string _yellowStar;  // the three star pictures are set on the template
    std::string _grayStar;
    std::string _redStar;
    FIELDS(_starImages, _yellowStar, _grayStar, _redStar)

    void SetRank(int rank);
    const std::string& GetSprite(int index, int rank) const;
    void SetStars(int filled, int max);
    void SetActive(bool active);
};

}  // namespace cb
