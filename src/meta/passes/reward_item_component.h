// The reward cell of a pass track: one level's reward on one track, with its claimable, claimed,
// locked and unavailable looks.
#pragma once
#include <cstdint>
#include <string>

#include "core/managers/unbuilt.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

#include "engine/ui/rect_transform.h"

namespace cb {

enum class ECurrencyType : int32_t;
struct BattlePassProgressSaveData;

class RewardItemComponent : public engine::Component {
public:
    engine::Ref<engine::RectTransform> iconRect;
    FIELDS(iconRect)

    // UNBUILT("pass reward cell"): shows the reward of one pass level and track.
    void SetupRewardItem(const std::string& /*passTypeId*/, int32_t /*level*/, int32_t /*trackIndex*/,
                         int32_t /*rewardIndex*/, ECurrencyType /*type*/, int32_t /*value*/) {
        UNBUILT("pass reward cell");
    }
    // UNBUILT("pass reward cell"): sets the claimable, claimed, locked and unavailable overlays.
    void UpdateRewardStatus(const BattlePassProgressSaveData& /*progress*/) { UNBUILT("pass reward cell"); }
    engine::RectTransform* IconRectTransform() const;
};

}  // namespace cb
