// The before and after of a relic's upgrade: levels for a level-up, rank stars for an unlock or a
// rank-up.
#pragma once
#include <cstdint>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
class UiText;
}  // namespace engine

namespace cb {

class StarRatingComponent;

class RelicLevelBox : public engine::Component {
public:
    static constexpr const char* maxLevelKey = "max_level";
    static constexpr const char* levelupHeaderKey = "minion_levelup";
    static constexpr const char* rankupHeaderKey = "minion_upgrade";
    static constexpr const char* kNextColour = "FDE64A";
    static constexpr const char* kMaxColour = "B72425";

    engine::Ref<engine::UiText> _levelBoxHeader;
    engine::Ref<engine::Node> _levelUpRoot, _rankUpRoot;
    engine::Ref<engine::UiText> _curLevelText, _nextLevelText;
    engine::Ref<StarRatingComponent> _curStarRating, _nextStarRating;
    FIELDS(_levelBoxHeader, _levelUpRoot, _rankUpRoot, _curLevelText, _nextLevelText, _curStarRating,
           _nextStarRating)

    void SetLevel(int32_t currentLevel, int32_t nextLevel, bool isMax);
    void SetRank(int32_t currentRank, int32_t nextRank, bool isMax);
};

}  // namespace cb
