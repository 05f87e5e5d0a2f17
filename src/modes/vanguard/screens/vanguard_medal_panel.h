// How far the player has climbed inside a tier, as a row of stars (the tier's medal slots, the
// earned ones filled); in the top tier the count of chaos medals instead. Animated, the stars
// earned since the last showing pop in one after another.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "server/services/vanguard_tier.h"

namespace engine {
class Node;
class Sequence;
class UiText;
}  // namespace engine

namespace cb {

class VanguardMedalSlot : public engine::Component {
public:
    engine::Ref<engine::Node> _emptyStar, _filledStar;
    FIELDS(_emptyStar, _filledStar)

    void SetFilled(bool filled);
    void PlayFillPop();
};

class VanguardMedalPanel : public engine::Component {
public:
    std::vector<engine::Ref<VanguardMedalSlot>> _slots;
    engine::Ref<engine::Node> _chaosGroup;
    engine::Ref<engine::UiText> _chaosCountText;
    float _fillStagger = 0.12f;
    FIELDS(_slots, _chaosGroup, _chaosCountText, _fillStagger)

    void Apply(EVanguardTier tier, int32_t points, bool animate);
    void Refresh(EVanguardTier tier, int32_t points) { Apply(tier, points, false); }
    void RefreshAnimated(EVanguardTier tier, int32_t points) { Apply(tier, points, true); }
    int32_t ShownFilled() const { return _shownFilled; }

private:
    void OnDisable() override;
    void StopFill();

    engine::Ref<engine::Sequence> _fillAnim;
    int32_t _shownFilled = 0;
};

}  // namespace cb
